/*
 * Exercises two ways of having one object per type. The plain kind is built in place when
 * Instance() is first called and must stay single when threads race for it. The other kind is a
 * component in the scene: access finds one there or creates it, Init runs once when it is
 * established, and flags set in the constructor decide whether that happens early and whether a
 * destroyed one may be replaced. The Init counters are statics shared by the tests, so the fixture
 * zeroes them before each one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "foundation/MonoSingleton.h"
#include "foundation/Singleton.h"
#include "harness/Harness.h"

using namespace Engine;
using namespace Engine::Testing;

namespace {

// The constructor is private, so the base can build the object only because it is named as a
// friend. Removing the friend line breaks the build.
class Counter : public Singleton<Counter> {
public:
    // Counts over the whole process, so the expected 1 holds as long as no other test constructs
    // this type.
    static inline int constructed = 0;
    int value = 0;

private:
    friend class Singleton<Counter>;
    Counter() { ++constructed; }
};

}  // namespace

TEST(Singleton, CreatesOnceOnFirstAccess) {
    Counter& a = Counter::Instance();
    // The value written through the first reference must be read back through the second, which
    // shows shared state as well as an equal address.
    a.value = 7;
    Counter& b = Counter::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(b.value, 7);
    EXPECT_EQ(Counter::constructed, 1);
}

namespace Quillhaven::Testing {

// Counts Init calls so establishment can be checked to happen once.
class LazyMgr : public Quillhaven::MonoSingleton<LazyMgr> {
public:
    static inline int inits = 0;
    void Init() override { ++inits; }
};

class EagerMgr : public Quillhaven::MonoSingleton<EagerMgr> {
public:
    // Set in the constructor so that the flag is already in force when the component is added to a
    // node and has to decide whether to establish itself.
    EagerMgr() { LazyInit = false; }
    static inline int inits = 0;
    void Init() override { ++inits; }
};

class SceneMgr : public Quillhaven::MonoSingleton<SceneMgr> {
public:
    // With this off, an instance destroyed with its node is replaced on the next access. LazyMgr
    // keeps the default and gets a null pointer instead.
    SceneMgr() { Persistent = false; }
    static inline int inits = 0;
    void Init() override { ++inits; }
};

}  // namespace Quillhaven::Testing

using Quillhaven::Testing::EagerMgr;
using Quillhaven::Testing::LazyMgr;
using Quillhaven::Testing::SceneMgr;

class MonoSingletonTest : public ::testing::Test {
protected:
    void SetUp() override { LazyMgr::inits = EagerMgr::inits = SceneMgr::inits = 0; }
    Harness h;
};

TEST_F(MonoSingletonTest, NoObjectInSceneCreatesOneNamedAfterTheType) {
    EXPECT_FALSE(LazyMgr::Instantiated());
    LazyMgr* mgr = LazyMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->GetNode()->Name(), "Quillhaven::Testing::LazyMgr");
    EXPECT_EQ(Scene::Current().Find("Quillhaven::Testing::LazyMgr"), mgr->GetNode());
    EXPECT_TRUE(LazyMgr::Instantiated());
    EXPECT_EQ(LazyMgr::Instance(), mgr);
    // Running two frames gives the component's own frame callbacks a chance to establish it again;
    // inits must still be 1 afterwards.
    h.Step(2);
    EXPECT_EQ(LazyMgr::Instance(), mgr);
    EXPECT_EQ(LazyMgr::inits, 1);
}

TEST_F(MonoSingletonTest, LazyObjectInSceneIsFoundOnFirstAccessOnly) {
    auto* placed = Scene::Current().CreateRoot("Managers")->AddComponent<LazyMgr>();
    EXPECT_FALSE(LazyMgr::Instantiated());
    EXPECT_EQ(LazyMgr::inits, 0);
    EXPECT_EQ(LazyMgr::Instance(), placed);
    EXPECT_EQ(LazyMgr::inits, 1);
    // A single root proves that access took over the placed object and did not create a node of
    // its own next to it.
    EXPECT_EQ(Scene::Current().Roots().size(), 1u);
}

TEST_F(MonoSingletonTest, EagerObjectEstablishesWhenCreated) {
    auto* placed = Scene::Current().CreateRoot("Managers")->AddComponent<EagerMgr>();
    EXPECT_TRUE(EagerMgr::Instantiated());
    EXPECT_EQ(EagerMgr::inits, 1);
    EXPECT_EQ(EagerMgr::Instance(), placed);
    EXPECT_EQ(EagerMgr::inits, 1);
}

// Creating an eager component already establishes it, inside the very access that asked for it.
// That access must not then call Init itself, or inits would be 2.
TEST_F(MonoSingletonTest, EagerTypeCreatedOnAccessInitsOnce) {
    EagerMgr* mgr = EagerMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(EagerMgr::inits, 1);
    EXPECT_EQ(Scene::Current().Roots().size(), 1u);
}

TEST_F(MonoSingletonTest, TwoInSceneKeepsTheFirstAndWarnsOnce) {
    auto* first = Scene::Current().CreateRoot("A")->AddComponent<LazyMgr>();
    auto* second = Scene::Current().CreateRoot("B")->AddComponent<LazyMgr>();
    // The node is fetched before Instance() runs, because that call destroys the second object.
    Node* secondNode = second->GetNode();
    EXPECT_EQ(LazyMgr::Instance(), first);
    // The node is marked as destroyed within the call, while its absence from the scene is checked
    // after a frame has passed.
    EXPECT_TRUE(secondNode->IsDestroyed());
    h.Step();
    EXPECT_EQ(Scene::Current().Find("B"), nullptr);
    EXPECT_EQ(LazyMgr::Instance(), first);
    EXPECT_EQ(LazyMgr::inits, 1);
    // Instance() has been called twice by now, so a count of 1 also shows that the later access
    // does not repeat the warning.
    int warnings = 0;
    for (auto& line : h.LogLines())
        if (line.find("There is more than one instance of Singleton of type \"Quillhaven::Testing::LazyMgr\". "
                      "Keeping the first one. Destroying the others.") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
}

// No access happens between adding the late component and the checks, so the duplicate has to
// notice the established instance by itself while it is being added.
TEST_F(MonoSingletonTest, DuplicateCreatedAfterEstablishmentDestroysItself) {
    auto* first = LazyMgr::Instance();
    auto* late = Scene::Current().CreateRoot("Late")->AddComponent<LazyMgr>();
    EXPECT_TRUE(late->GetNode()->IsDestroyed());
    EXPECT_TRUE(h.Logged("There is more than one instance of Singleton"));
    h.Step();
    EXPECT_EQ(LazyMgr::Instance(), first);
    EXPECT_EQ(Scene::Current().Roots().size(), 1u);

    // A duplicate on the kept instance's own node goes alone.
    first->GetNode()->AddComponent<LazyMgr>();
    EXPECT_FALSE(first->GetNode()->IsDestroyed());
    h.Step();
    EXPECT_EQ(LazyMgr::Instance(), first);
    EXPECT_EQ(first->GetNode()->GetComponents<LazyMgr>().size(), 1u);
}

TEST_F(MonoSingletonTest, InactiveObjectsAreNotFound) {
    Node* hidden = Scene::Current().CreateRoot("Hidden");
    // Deactivated before the component is added, so the search on access meets no active LazyMgr
    // and has to create a new node.
    hidden->SetActive(false);
    hidden->AddComponent<LazyMgr>();
    LazyMgr* mgr = LazyMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    EXPECT_NE(mgr->GetNode(), hidden);
}

TEST_F(MonoSingletonTest, NonPersistentDestroyedIsReestablished) {
    SceneMgr* first = SceneMgr::Instance();
    first->GetNode()->Destroy();
    h.Step();
    // For a type that is not persistent, the loss of its node clears the established state, and
    // the next access starts from nothing. Init therefore runs once per object, which gives 2 in
    // total.
    EXPECT_FALSE(SceneMgr::Instantiated());
    SceneMgr* second = SceneMgr::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetNode(), nullptr);
    EXPECT_FALSE(second->GetNode()->IsDestroyed());
    EXPECT_EQ(SceneMgr::inits, 2);
}

TEST_F(MonoSingletonTest, PersistentDestroyedIsGoneForGood) {
    LazyMgr::Instance()->GetNode()->Destroy();
    h.Step();
    // For a persistent type, Instantiated() tells that one was established, not that it still
    // exists. After the destruction it stays true while Instance() returns null, so callers must
    // check the pointer.
    EXPECT_TRUE(LazyMgr::Instantiated());
    EXPECT_EQ(LazyMgr::Instance(), nullptr);
    EXPECT_TRUE(Scene::Current().Roots().empty());
}

TEST_F(MonoSingletonTest, AfterQuitAndDestructionNothingIsCreated) {
    SceneMgr::Instance();
    EXPECT_FALSE(SceneMgr::AppIsQuitting());
    Scene::Current().BroadcastApplicationQuit();
    EXPECT_TRUE(SceneMgr::AppIsQuitting());
    // An instance that exists when the quit is announced is still handed out. Once it is gone,
    // access returns null, although this type would normally be created again.
    SceneMgr::Instance()->GetNode()->Destroy();
    h.Step();
    EXPECT_EQ(SceneMgr::Instance(), nullptr);
    EXPECT_TRUE(Scene::Current().Roots().empty());
}

TEST_F(MonoSingletonTest, ANewSceneStartsOver) {
    LazyMgr::Instance()->GetNode()->Destroy();
    h.Step();
    ASSERT_EQ(LazyMgr::Instance(), nullptr);
    // Resetting the scene forgets the lost instance too, so a persistent type can be established
    // once more.
    Scene::Reset();
    EXPECT_FALSE(LazyMgr::Instantiated());
    EXPECT_NE(LazyMgr::Instance(), nullptr);
}

namespace {

class Raced : public Singleton<Raced> {
public:
    // Atomic because several threads would increment it at once if the single construction failed,
    // and the count must stay reliable in just that case.
    static inline std::atomic<int> constructed{0};

private:
    friend class Singleton<Raced>;
    Raced() {
        ++constructed;
        // Widen the window in which a second creator could slip in.
        std::this_thread::yield();
    }
};

}  // namespace

TEST(Singleton, RacingFirstAccessesCreateOnce) {
    std::vector<std::thread> threads;
    // Sized before the threads start, so the vector does not reallocate under them and each thread
    // writes its own element. Joining them all makes the writes visible to the checks.
    std::vector<Raced*> seen(8);
    for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = &Raced::Instance(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(Raced::constructed.load(), 1);
    for (Raced* p : seen) EXPECT_EQ(p, seen[0]);
}
