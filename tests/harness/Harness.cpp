/*
 * Gives a test a fresh engine and drives it without a real device. The constructor points the
 * engine's global services at a recording device, a temporary data folder and a captured log, and
 * the destructor resets them, so only one Harness should be alive at a time. Input helpers post an
 * event and step the current scene by a fixed STEP so that it is handled, after which the text,
 * sprite and log queries read the outcome.
 */
#include "Harness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "engine/Audio.h"
#include "engine/FileSystem.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/TextMetrics.h"
#include "engine/Time.h"

namespace Engine::Testing {

Harness::Harness() : device(std::make_shared<RecordingDevice>()), logLines(std::make_shared<std::vector<std::string>>()) {
    static std::atomic<int> counter{0};
    // The process id keeps test processes running in parallel apart, and the counter separates
    // harnesses within one process.
    dataDir = (std::filesystem::temp_directory_path() / ("gv-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++)))
                  .string();
    std::filesystem::remove_all(dataDir);
    FileSystem::SetPersistentDataPath(dataDir);
    PlayerPrefs::Unload();
    Scene::Reset();
    Platform::ResetAll();
    Platform::SetDevice(device);
    Audio::SetDevice(nullptr);
    TextMetrics::Set(nullptr);
    Screen::SetSize(REFERENCE_WIDTH, REFERENCE_HEIGHT);
    // The sink captures its own shared pointer and not the Harness, so the lines live as long as
    // either of them.
    auto lines = logLines;
    Log::SetSink([lines](LogLevel level, const std::string& text) {
        lines->push_back(std::string(level == LogLevel::Info      ? "info: "
                                     : level == LogLevel::Warning ? "warning: "
                                                                  : "error: ") +
                         text);
    });
}

Harness::~Harness() {
    // The scene goes first and the log sink is dropped later, so lines logged during the teardown
    // are still captured.
    Scene::Reset();
    Platform::ResetAll();
    Http::SetBackend(nullptr);
    PlayerPrefs::Unload();
    Log::SetSink(nullptr);
    // With an error code remove_all reports failure instead of throwing, which must not happen in
    // a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) Scene::Current().Step(STEP, STEP);
}

void Harness::StepSeconds(float seconds) {
    // The small slack keeps float error from adding a frame: 6.00001 steps become 6, not 7. Zero
    // seconds still runs one frame.
    int frames = static_cast<int>(std::ceil(seconds / STEP - 1e-4f));
    Step(std::max(frames, 1));
}

bool Harness::StepUntil(const std::function<bool()>& predicate, float maxSeconds) {
    // The predicate is tested before each step, so one that already holds costs no frame; the call
    // after the loop covers the last step.
    for (float t = 0; t <= maxSeconds; t += STEP) {
        if (predicate()) return true;
        Step();
    }
    return predicate();
}

Node* Harness::Find(const std::string& p) const {
    if (Node* n = Scene::Current().Find(p)) return n;
    return Scene::Current().FindDeep(p);
}

Node* Harness::Require(const std::string& p) const {
    Node* n = Find(p);
    // A failed EXPECT does not stop the test, so null is returned and callers have to check for
    // it.
    EXPECT_NE(n, nullptr) << "no node " << p;
    return n;
}

Vector2 Harness::CenterOf(const Node* n) { return n->WorldRect().Center(); }

void Harness::Tap(const std::string& p) {
    Node* n = Require(p);
    if (n) Tap(n);
}

void Harness::Tap(Node* n) { TapAt(CenterOf(n)); }

// Press and release each get a frame of their own, so the scene sees them one after the other.
void Harness::TapAt(Vector2 s) {
    Input::PointerDown(s);
    Step();
    Input::PointerUp(s);
    Step();
}

void Harness::Drag(Vector2 from, Vector2 to, int frames) {
    Input::PointerDown(from);
    Step();
    for (int i = 1; i <= frames; ++i) {
        // With 4 frames the pointer moves to 1/4, 2/4, 3/4 and then exactly to the end point,
        // where it is released.
        Input::PointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
        Step();
    }
    Input::PointerUp(to);
    Step();
}

void Harness::PressKey(KeyCode key) {
    Input::PressKey(key);
    Step();
    // No step follows, so a release is first seen by the scene in the next frame a test runs.
    Input::ReleaseKey(key);
}

std::string Harness::TextOf(const std::string& p) const {
    Node* n = Find(p);
    // Marker strings stand for a missing node or text, so a failed comparison shows what was not
    // found.
    if (!n) return "<no node " + p + ">";
    auto* t = n->GetComponent<Text>();
    if (!t) t = n->GetComponentInChildren<Text>(true);
    return t ? t->GetText() : "<no text in " + p + ">";
}

std::string Harness::SpriteOf(const std::string& p) const {
    Node* n = Find(p);
    if (!n) return "<no node " + p + ">";
    auto* img = n->GetComponent<Image>();
    if (!img) return "<no image in " + p + ">";
    // An empty result means that the image exists but shows no sprite, or one without a name.
    return img->ActiveSprite() ? img->ActiveSprite()->name : "";
}

bool Harness::Logged(const std::string& fragment) const {
    // The level prefix is part of each line, so a fragment such as "error: " also matches by
    // level.
    for (auto& l : *logLines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

Node* MakeCanvas(const std::string& name) {
    Node* root = Scene::Current().CreateRoot(name);
    root->AddComponent<Canvas>();
    Layout::RebuildAll();
    return root;
}

Node* MakeRect(Node* parent, const std::string& name, Vector2 size, Vector2 pos) {
    return parent->CreateChild(name, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

}  // namespace Engine::Testing
