/*
 * Pins down when component hooks run as nodes are created, activated, paused and destroyed, and
 * how nodes are found and moved in the tree. Recorder writes each hook into a log owned by the
 * test; where the whole log is compared, an extra hook fails the test as well as a missing one.
 * Adding a component to an active node runs Awake and OnEnable at once, while Start and the
 * updates wait for a Step(). Destroy() only marks the node: it is taken down during the next step,
 * after its updates.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/Scene.h"

using namespace Engine;
using namespace Engine::Testing;

namespace {
// The log is borrowed, so it must outlive every Recorder, including those removed only when the
// scene is torn down. The tag tells several recorders in one log apart.
struct Recorder : Component {
    Recorder(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    std::vector<std::string>* log;
    std::string tag;
    void Awake() override { log->push_back(tag + ":Awake"); }
    void OnEnable() override { log->push_back(tag + ":OnEnable"); }
    void Start() override { log->push_back(tag + ":Start"); }
    void Update() override { log->push_back(tag + ":Update"); }
    void LateUpdate() override { log->push_back(tag + ":LateUpdate"); }
    void OnDisable() override { log->push_back(tag + ":OnDisable"); }
    void OnDestroy() override { log->push_back(tag + ":OnDestroy"); }
    void OnApplicationPause(bool p) override { log->push_back(tag + (p ? ":Pause" : ":Resume")); }
};
}  // namespace

TEST(Lifecycle, HooksRunInOrderAcrossFramesActivationAndDestroy) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still runs hooks
    Harness h;
    Node* root = Scene::Current().CreateRoot("Root");
    root->AddComponent<Recorder>(&log, "r");
    EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    log.clear();
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"r:Start", "r:Update", "r:LateUpdate"}));
    log.clear();
    root->SetActive(false);
    h.Step();
    root->SetActive(true);
    // Both hooks run inside SetActive(), and the step taken while inactive adds nothing. Awake is
    // not repeated on reactivation.
    EXPECT_EQ(log, (std::vector<std::string>{"r:OnDisable", "r:OnEnable"}));
    log.clear();
    Scene::Current().BroadcastApplicationPause(true);
    root->Destroy();
    h.Step();
    // The root still gets a full frame of updates after Destroy(), and OnDisable comes before
    // OnDestroy. Start is absent, so reactivation did not schedule it again.
    EXPECT_EQ(log, (std::vector<std::string>{"r:Pause", "r:Update", "r:LateUpdate", "r:OnDisable", "r:OnDestroy"}));
    EXPECT_EQ(Scene::Current().Find("Root"), nullptr);
}

namespace {
// Destroy hooks that grow the tree they are being destroyed in.
struct Grower : Component {
    int* destroyed = nullptr;
    void OnDestroy() override {
        ++*destroyed;
        // The limits of 4 children here and 3 components below keep the growth finite. Without
        // them each dying Grower would add another and the teardown would never end.
        if (GetNode()->Parent()->Children().size() < 4)
            GetNode()->Parent()->CreateChild("late")->AddComponent<Grower>()->destroyed = destroyed;
        if (GetNode()->Components().size() < 3) GetNode()->AddComponent<Grower>()->destroyed = destroyed;
    }
};
}  // namespace

TEST(Lifecycle, DestroyHooksMayAddChildrenAndComponentsToTheDyingTree) {
    Harness h;
    int destroyed = 0;
    Node* root = Scene::Current().CreateRoot("Root");
    root->CreateChild("A")->AddComponent<Grower>()->destroyed = &destroyed;
    // The root is destroyed rather than A, so the parent that receives the late children is itself
    // dying.
    root->Destroy();
    h.Step();
    EXPECT_EQ(Scene::Current().Find("Root"), nullptr);
    // A lower bound, because the exact count depends on the order in which the tree is taken down.
    EXPECT_GE(destroyed, 4);  // the late arrivals were destroyed with the rest
}

TEST(Lifecycle, ComponentOnInactiveNodeWakesWhenFirstActivated) {
    std::vector<std::string> log;  // outlives the scene, whose teardown still runs hooks
    Harness h;
    Node* root = Scene::Current().CreateRoot("Root");
    Node* child = root->CreateChild("Child");
    child->SetActive(false);
    child->AddComponent<Recorder>(&log, "c");
    h.Step();
    // Even Awake is held back while the node is inactive, though a whole frame has passed.
    EXPECT_TRUE(log.empty());
    child->SetActive(true);
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:LateUpdate"}));
    log.clear();
    // Destroying an inactive, never-woken subtree runs no hooks.
    Node* sleeper = root->CreateChild("Sleeper");
    sleeper->SetActive(false);
    sleeper->AddComponent<Recorder>(&log, "s");
    sleeper->Destroy();
    h.Step();
    // The child is still alive and logs its updates in this step, so the log is not empty; only
    // destroy hooks are counted.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& s) { return s.find("OnDestroy") != std::string::npos; }), 0);
}

TEST(Lifecycle, FindByPathAndReparentKeepsWorldPosition) {
    Harness h;
    Node* canvas = MakeCanvas();
    Node* a = MakeRect(canvas, "A", {100, 100}, {100, 0});
    Node* b = MakeRect(a, "B", {10, 10}, {5, 5});
    Node* other = MakeRect(canvas, "Other", {50, 50}, {-100, -100});
    EXPECT_EQ(Scene::Current().Find("Canvas/A/B"), b);
    // A path given to a node starts below that node, while the scene's path starts with the root's
    // name. A missing part gives null.
    EXPECT_EQ(canvas->Find("A/Missing"), nullptr);
    Vector3 before = b->Position();
    // The second argument asks to keep the world position. A sits at (100, 0) and Other at (-100,
    // -100), so with its old local offset B would land far from where it was.
    b->SetParent(other, true);
    EXPECT_EQ(Scene::Current().Find("Canvas/Other/B"), b);
    EXPECT_NEAR(b->Position().x, before.x, 1e-3);
    EXPECT_NEAR(b->Position().y, before.y, 1e-3);
}
