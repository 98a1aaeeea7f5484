/*
 * Plays the game with pseudo-random taps and back presses and checks that its rules still hold.
 * BeforeFrame is meant to run once per frame: it lets go of what the last call pressed, or starts
 * a new action when one is due. Check reports the first broken rule as text, or an empty string,
 * and uses the frame count that BeforeFrame advances. The seed fixes the random choices, but where
 * they land also depends on what the scene shows.
 */
#include "app/Monkey.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "app/Inspector.h"
#include "engine/FileSystem.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "framework/PopupMgr.h"
#include "framework/ScreenMgr.h"
#include "persistence/EncryptUtils.h"
#include "persistence/SaveData.h"
#include "persistence/SaveMgr.h"
#include "scene/Kit.h"

namespace Gridverse {

using namespace Engine;

// The seed is kept beside the generator so that Summary can name it for a repeat run.
Monkey::Monkey(std::uint32_t s) : seed(s), random(s) {}

void Monkey::BeforeFrame() {
    ++frame;
    if (keyHeld) {
        Input::ReleaseKey(KeyCode::Escape);
        keyHeld = false;
    }
    // Released one frame after the press and at the same spot, so the game sees a tap and not a
    // drag. An action due in this very frame is skipped.
    if (releasePending) {
        Input::PointerUp(releaseAt, 0);
        releasePending = false;
        return;
    }
    if (frame % ACTION_INTERVAL != 0) return;
    int roll = Below(100);
    // Of 100 rolls, 0 to 7 press back, 8 to 77 tap a control and 78 to 99 tap any point: 8, 70 and
    // 22 percent.
    if (roll < 8) {
        Input::PressKey(KeyCode::Escape);
        keyHeld = true;
        ++backs;
        return;
    }
    Vector2 at;
    if (roll < 78) {
        std::vector<Node*> controls = Inspector::TappableControls(nullptr);
        if (controls.empty()) return;
        // The centre is the very point the inspector tested, so the tap should reach this control.
        at = controls[static_cast<std::size_t>(Below(static_cast<int>(controls.size())))]->WorldRect().Center();
        ++controlTaps;
    } else {
        // Anywhere on the screen, in reference units mapped to the screen through the canvas.
        Node* main = Scene::Current().Find("Main");
        Rect area = main ? main->WorldRect() : Rect{0, 0, Quillhaven::Kit::REFERENCE_SIZE.x, Quillhaven::Kit::REFERENCE_SIZE.y};
        // Steps of a thousandth: with a width of 600, a roll of 250 lands 150 from the left. The
        // largest roll is 999, so the far edge is not reached.
        at = {area.x + area.width * static_cast<float>(Below(1000)) / 1000.f,
              area.y + area.height * static_cast<float>(Below(1000)) / 1000.f};
        ++pointTaps;
    }
    Input::PointerMove(at, 0);
    Input::PointerDown(at, 0);
    releasePending = true;
    releaseAt = at;
}

// An empty string means that no rule is broken.
std::string Monkey::Check() {
    screensSeen.insert(Inspector::CurrentScreen());
    if (auto coins = Inspector::Coins(); coins && *coins < 0) return "the coin balance is " + std::to_string(*coins);
    using Quillhaven::GameScreens::ScreenMgr;
    using Quillhaven::Popups::PopupMgr;
    if (ScreenMgr::Instantiated() && ScreenMgr::Instance()->StateMachine()) {
        const auto& active = ScreenMgr::Instance()->StateMachine()->ActiveStates();
        // No current screen is allowed; only two or more break the rule.
        if (active.size() > 1) return std::to_string(active.size()) + " screens are current at once";
    }
    if (PopupMgr::Instantiated() && PopupMgr::Instance()->StateMachine()) {
        // Compares addresses, so two different popups with the same name are not taken for one.
        std::vector<const void*> seen;
        for (auto* popup : PopupMgr::Instance()->StateMachine()->ActiveStates()) {
            if (std::find(seen.begin(), seen.end(), popup) != seen.end()) return "the popup " + popup->Name() + " is open twice";
            seen.push_back(popup);
            if (!popup->GetNode()->ActiveInHierarchy()) return "the open popup " + popup->Name() + " is not shown";
        }
    }
    if (frame % CHECK_FILES_EVERY == 0) return CheckSaveFiles();
    return "";
}

std::string Monkey::CheckSaveFiles() {
    using namespace Quillhaven::Crossword::Save;
    // The last pointers lead to members, so a file's checked text is remembered from one call to
    // the next.
    struct File {
        const char* name;
        std::string* last;
        bool progress;
    } files[] = {{SaveMgr::SAVE_FILE_NAME, &lastSave, false}, {SaveMgr::PROGRESS_FILE_NAME, &lastProgress, true}};
    for (auto& f : files) {
        std::string path = FileSystem::PersistentDataPath() + "/" + f.name;
        // A file that has not been written yet is no fault.
        if (!FileSystem::Exists(path)) continue;
        auto text = FileSystem::ReadAllText(path);
        if (!text) return std::string("cannot read ") + f.name;
        // Text that already passed is not decrypted again. It is stored only after passing, so a
        // broken file is reported at each check.
        if (*text == *f.last) continue;
        try {
            std::string plain = Quillhaven::EncryptUtils::Decrypt(*text);
            bool ok = f.progress ? ProgressStoreFromJson(plain) != nullptr : SaveDataFromJson(plain) != nullptr;
            if (!ok) return std::string(f.name) + " does not decode to a record";
        } catch (const std::exception& e) {
            // A decryption or parsing error becomes a finding with its reason instead of ending
            // the run.
            return std::string(f.name) + " cannot be decrypted: " + e.what();
        }
        *f.last = *text;
    }
    return "";
}

std::string Monkey::Summary() const {
    std::string screens;
    for (const auto& s : screensSeen) screens += (screens.empty() ? "" : " ") + s;
    return "monkey: seed " + std::to_string(seed) + ", " + std::to_string(frame) + " frames, " + std::to_string(controlTaps) +
           " taps on controls, " + std::to_string(pointTaps) + " taps on points, " + std::to_string(backs) + " back presses, " +
           std::to_string(quits) + " quit requests played through; screens seen: " + screens;
}

}  // namespace Gridverse
