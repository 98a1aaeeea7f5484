#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/PhoneToolkit.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"

namespace Engine::Testing {

// Drives a scene headless: fixed 1/60 s frames, taps through the real input routing, key
// presses, and a private persistent-data folder. Nothing sleeps or reads the wall clock.
class Harness {
public:
    static constexpr float STEP = 1.f / 60.f;
    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    void Step(int frames = 1);
    void StepSeconds(float seconds);
    // Steps until the predicate holds; false if it did not within the time.
    bool StepUntil(const std::function<bool()>& predicate, float maxSeconds = 10);

    // A node by path from the roots ("Canvas/Board"), else the first node with that name.
    Node* Find(const std::string& pathOrName) const;
    Node* Require(const std::string& pathOrName) const;  // fails the test when missing
    // Taps the node's on-screen centre: pointer down on one frame, up on the next.
    void Tap(const std::string& pathOrName);
    void Tap(Node* node);
    void TapAt(Vector2 screen);
    void Drag(Vector2 from, Vector2 to, int frames = 10);
    void PressKey(KeyCode key);
    std::string TextOf(const std::string& pathOrName) const;
    // The name of the picture the node's image shows (its override first); "" without one.
    std::string SpriteOf(const std::string& pathOrName) const;
    static Vector2 CenterOf(const Node* node);

    const std::string& DataDir() const { return dataDir; }
    RecordingDevice& Device() { return *device; }
    // Logged lines since the harness started ("warning: ..." / "info: ...").
    const std::vector<std::string>& LogLines() const { return *logLines; }
    bool Logged(const std::string& fragment) const;
    void ClearLog() { logLines->clear(); }

private:
    std::string dataDir;
    std::shared_ptr<RecordingDevice> device;
    std::shared_ptr<std::vector<std::string>> logLines;
};

// A canvas root covering the reference screen (576 x 1024), as the game's scenes use.
Node* MakeCanvas(const std::string& name = "Canvas");
// A child with a rectangle of the given size at an anchored position (centre anchors).
Node* MakeRect(Node* parent, const std::string& name, Vector2 size, Vector2 pos = {0, 0});

}  // namespace Engine::Testing
