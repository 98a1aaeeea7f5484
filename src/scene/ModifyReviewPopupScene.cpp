// The correction report: the stage being solved, and a button to the store review.
#include <cmath>
#include <cstdio>
#include <string>

#include "crossword/PlayScreen.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"
#include "scene/StagesScene.h"

using namespace Engine;
using namespace Quillhaven;
using Quillhaven::Crossword::UI::ModifyReviewPopup;

// Builds the popup inactive, so the texts, both emphasis colours and the button handlers are set
// before it wakes.
void BuildModifyReviewPopup(MainScene& scene) {
    Kit::PopupParts parts = Kit::PopupRoot(scene.popupHolder, "Modify Review Popup", {480, 360}, "수정 요청");
    parts.root->SetActive(false);
    auto* popup = parts.root->AddComponent<ModifyReviewPopup>();
    popup->window = parts.window;
    popup->reviewText = StagesScene::PopupMessage(parts.window, "reviewText", {0, -138}, {424, 96});
    // The red of the message is the danger ink of each mode (a fixed red is unreadable on dark).
    auto hex = [](Color c) {
        auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
        // Room for '#', eight hex digits and the closing zero. This holds for components from 0 to
        // 1: 0.5 gives 127.5, rounded to 128 and printed as 80, while a value above 1 could need a
        // third digit and snprintf would cut the string short.
        char s[10];
        std::snprintf(s, sizeof s, "#%02X%02X%02Xff", byte(c.r), byte(c.g), byte(c.b));
        return std::string(s);
    };
    // Both modes' colours are stored at build time, so the popup needs no palette lookup to have
    // either at hand.
    popup->lightEmphasis = hex(Kit::LIGHT.Of(Kit::Role::DangerInk));
    popup->darkEmphasis = hex(Kit::DARK.Of(Kit::Role::DangerInk));
    Kit::LabelStyle note;
    note.size = Kit::TypeScale::CAPTION;
    note.role = Kit::Role::InkMuted;
    // The message above ends 186 below the window's top and this note starts at 192.
    Kit::LabelAt(parts.window, "Note", "스토어 리뷰로 알려 주시면 고쳐 드릴게요.", {0.5f, 1}, {0, -208}, {424, 32}, note);

    StagesScene::ButtonPair buttons =
        StagesScene::PopupButtons(parts.window, "exitButton", "닫기", "reviewButton", "리뷰 남기기");
    buttons.left->onClick.Add(popup, &ModifyReviewPopup::OnExitButtonClick);
    buttons.right->onClick.Add(popup, &ModifyReviewPopup::OnReviewButtonClick);

    scene.AddPopup(popup);
    Kit::CheckSetInScene("Modify Review Popup", {GV_SCENE_FIELD(popup, window), GV_SCENE_FIELD(popup, reviewText)});
}
