/*
 * Checks the object pools, first with plain shared pointers and then with scene nodes. A pool
 * keeps a stack of idle items and a list of those in use: Pop takes from the stack or asks the
 * factory, and Push puts an item back. The factories count what they make, so the tests can tell a
 * reused item from a new one. Scene pools also switch nodes on and off, park them under a given
 * parent and have to cope with nodes destroyed elsewhere.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "foundation/ObjPoolSample.h"
#include "foundation/ObjectPool.h"
#include "harness/Harness.h"

using namespace Engine;
using namespace Engine::Testing;
using namespace Quillhaven;

namespace {

struct Thing {
    int id = 0;
};
using ThingPtr = std::shared_ptr<Thing>;

// A plain pool whose factory numbers what it makes.
struct CountingPool {
    // The factory captures this and counts up here, so the struct must not be copied or moved. The
    // counter is declared before the pool so that it is initialised first. Ids start at 1.
    int made = 0;
    ObjectPool<ThingPtr> pool{std::make_shared<CustomObjectFactory<ThingPtr>>([this] {
                                  auto t = std::make_shared<Thing>();
                                  t->id = ++made;
                                  return t;
                              }),
                              PoolData(0)};
};

}  // namespace

TEST(ObjectPool, PopReusesIdleItemsLastPushedFirst) {
    CountingPool p;
    ThingPtr a = p.pool.Pop(), b = p.pool.Pop();
    EXPECT_EQ(p.made, 2);
    p.pool.Push(a);
    p.pool.Push(b);
    // b was pushed last and comes out first. The made count stays at 2 because both pops reuse
    // idle items.
    EXPECT_EQ(p.pool.Pop(), b);
    EXPECT_EQ(p.pool.Pop(), a);
    EXPECT_EQ(p.made, 2);
    EXPECT_EQ(p.pool.UsingCount(), 2u);
}

TEST(ObjectPool, ReturnAllPutsTheOldestOnTop) {
    CountingPool p;
    ThingPtr a = p.pool.Pop();
    ThingPtr b = p.pool.Pop();
    // The items go back newest first, so a, taken first, ends on top of the stack.
    p.pool.ReturnAllObjectsToPool();
    EXPECT_EQ(p.pool.UsingCount(), 0u);
    EXPECT_EQ(p.pool.Pop(), a);
    EXPECT_EQ(p.pool.Pop(), b);
}

TEST(ObjectPool, PushOfAStrangerAddsItToTheIdleStack) {
    CountingPool p;
    auto stranger = std::make_shared<Thing>();
    // Push accepts an item the pool never handed out. It becomes idle, the count in use is
    // untouched, and the next Pop returns it without asking the factory.
    p.pool.Push(stranger);
    EXPECT_EQ(p.pool.WaitingCount(), 1u);
    EXPECT_EQ(p.pool.UsingCount(), 0u);
    EXPECT_EQ(p.pool.Pop(), stranger);
    EXPECT_EQ(p.made, 0);
}

TEST(ObjectPool, FailingFactoryLeavesTheListsAlone) {
    ObjectPool<int> pool(std::make_shared<CustomObjectFactory<int>>([]() -> int { throw std::runtime_error("no"); }),
                         PoolData(0));
    // The exception reaches the caller, and nothing may be recorded as in use for an item that was
    // never made.
    EXPECT_THROW(pool.Pop(), std::runtime_error);
    EXPECT_EQ(pool.UsingCount(), 0u);
    EXPECT_EQ(pool.WaitingCount(), 0u);
}

TEST(ObjectPool, DefaultFactoryMakesFreshObjects) {
    // For a shared pointer type the default factory has to make an object, not an empty pointer.
    // For a plain int it gives 0.
    DefaultObjectFactory<ThingPtr> shared;
    ThingPtr x = shared.Create(), y = shared.Create();
    ASSERT_TRUE(x && y);
    EXPECT_NE(x, y);
    DefaultObjectFactory<int> plain;
    EXPECT_EQ(plain.Create(), 0);
}

namespace {

class Coin : public Component {
public:
    // The order of creation, starting at 1, which tells a new coin from a reused one.
    int serial = 0;
};
class Label : public Component {};

class ScenePoolTest : public ::testing::Test {
protected:
    ScenePoolTest() {
        parkRoot = Scene::Current().CreateRoot("Park");
        flyRoot = Scene::Current().CreateRoot("Flying");
        coinTemplate = NodeTemplate([this](Node* parent) {
            // A template may be instantiated without a parent, and the coin then becomes a root
            // node.
            Node* n = parent ? parent->CreateChild("Coin") : Scene::Current().CreateRoot("Coin");
            n->AddComponent<Coin>()->serial = ++made;
            n->AddComponent<Label>();
            return n;
        });
    }
    // parkRoot is given twice: to the factory as the parent of new coins, and to the pool data as
    // the place where returned ones are parked.
    std::unique_ptr<MonoObjPool<Coin>> MakeCoinPool(int initCount) {
        return std::make_unique<MonoObjPool<Coin>>(std::make_shared<InstantiateObjectFactory<Coin*>>(coinTemplate, parkRoot),
                                                   ObjPoolData(parkRoot, initCount));
    }

    // Declared first, so it is built before the other members and destroyed after them.
    Harness h;
    Node* parkRoot;
    Node* flyRoot;
    NodeTemplate coinTemplate;
    int made = 0;
};

}  // namespace

TEST_F(ScenePoolTest, StartsWithInactiveParkedItemsAndGrowsOnDemand) {
    auto pool = MakeCoinPool(5);
    EXPECT_EQ(made, 5);
    ASSERT_EQ(parkRoot->ChildCount(), 5);
    for (auto& c : parkRoot->Children()) EXPECT_FALSE(c->ActiveSelf());
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(pool->Pop()->GetNode()->ActiveInHierarchy());
    EXPECT_EQ(made, 5);
    // The five prepared coins are all taken, so this Pop has to make one, and it must come out
    // active as well.
    Coin* sixth = pool->Pop();
    EXPECT_EQ(made, 6);
    EXPECT_TRUE(sixth->GetNode()->ActiveSelf());
}

TEST_F(ScenePoolTest, PushDeactivatesAndReparksKeepingLocalPlacement) {
    auto pool = MakeCoinPool(1);
    Coin* coin = pool->Pop();
    Node* n = coin->GetNode();
    n->SetParent(flyRoot);
    n->anchoredPosition = {40, -12};
    pool->Push(coin);
    EXPECT_EQ(n->Parent(), parkRoot);
    EXPECT_FALSE(n->ActiveSelf());
    // The local position set under the other parent is kept as it is, neither reset nor
    // recalculated for the new parent.
    EXPECT_EQ(n->anchoredPosition.x, 40);
    EXPECT_EQ(n->anchoredPosition.y, -12);
}

TEST_F(ScenePoolTest, ReturnAllThenPopGivesTheFirstTaken) {
    auto pool = MakeCoinPool(0);
    Coin* a = pool->Pop();
    Coin* b = pool->Pop();
    a->GetNode()->SetParent(flyRoot);
    b->GetNode()->SetParent(flyRoot);
    pool->ReturnAllObjectsToPool();
    EXPECT_FALSE(a->GetNode()->ActiveSelf());
    EXPECT_FALSE(b->GetNode()->ActiveSelf());
    // Returning everything must also bring back items that were moved to another parent.
    EXPECT_EQ(flyRoot->ChildCount(), 0);
    EXPECT_EQ(pool->Pop(), a);
}

TEST_F(ScenePoolTest, DisposeAllDestroysEveryItemAndStaysUsable) {
    auto pool = MakeCoinPool(2);
    // One coin is in use and one idle when the pool is disposed, so both lists are covered. The
    // two coins made so far explain why the next one has serial 3.
    pool->Pop();
    pool->DisposeAll();
    h.Step();
    EXPECT_EQ(parkRoot->ChildCount(), 0);
    EXPECT_EQ(pool->WaitingCount() + pool->UsingCount(), 0u);
    Coin* fresh = pool->Pop();
    EXPECT_EQ(made, 3);
    EXPECT_EQ(fresh->serial, 3);
}

TEST_F(ScenePoolTest, ItemsDestroyedBehindThePoolsBackAreForgotten) {
    auto pool = MakeCoinPool(2);
    Coin* taken = pool->Pop();
    taken->GetNode()->SetParent(flyRoot);
    parkRoot->GetChild(0)->Destroy();  // the idle one
    flyRoot->Destroy();                // with the taken one
    h.Step();
    // The pool is not told about the destruction, so both dead entries still count here.
    EXPECT_EQ(pool->WaitingCount() + pool->UsingCount(), 2u);
    // Pop has to pass over the dead idle entry and make a third coin instead of handing it out.
    Coin* next = pool->Pop();
    EXPECT_EQ(made, 3);
    EXPECT_EQ(next->serial, 3);
    // The dead coin is still listed as in use, so returning everything must drop it without
    // touching its node.
    pool->ReturnAllObjectsToPool();
    EXPECT_EQ(pool->UsingCount(), 0u);
}

TEST_F(ScenePoolTest, GenericPopGivesAnotherComponentOfTheItem) {
    GameObjPool pool(std::make_shared<InstantiateObjectFactory<Node*>>(coinTemplate, parkRoot), ObjPoolData(parkRoot, 1));
    Label* label = pool.Pop<Label>();
    ASSERT_NE(label, nullptr);
    // The pool holds nodes, and Pop looks up the requested component on the one it takes. Serial 1
    // shows that the prepared item was used.
    EXPECT_EQ(label->GetNode()->GetComponent<Coin>()->serial, 1);
}

TEST_F(ScenePoolTest, TemplateWithoutTheComponentFailsClearly) {
    // With an initial count of 0 the pool itself can be built, and the failure shows only when Pop
    // needs an item.
    MonoObjPool<Coin> pool(
        std::make_shared<InstantiateObjectFactory<Coin*>>(NodeTemplate([](Node* p) { return p->CreateChild("Bare"); }), parkRoot),
        ObjPoolData(parkRoot, 0));
    EXPECT_THROW(pool.Pop(), std::runtime_error);
    EXPECT_EQ(pool.UsingCount() + pool.WaitingCount(), 0u);
    EXPECT_THROW(NodeTemplate("Prefabs/Nothing Here").Instantiate(parkRoot), std::runtime_error);
}

TEST_F(ScenePoolTest, SampleDrivesItsPoolFromKeys) {
    Resources::RegisterTemplate("Prefabs/Sample Item", [](Node* parent) { return parent->CreateChild("Item"); });
    Node* host = Scene::Current().CreateRoot("Sample");
    auto* sample = host->AddComponent<ObjPoolSample>();
    // The template is set before the first step, because the pool and its five items are expected
    // to exist right after it.
    sample->origin = NodeTemplate("Prefabs/Sample Item");
    h.Step();
    ASSERT_NE(sample->Pool(), nullptr);
    EXPECT_EQ(host->ChildCount(), 5);
    struct Step {
        KeyCode key;
        std::size_t taken, waiting;
    };
    // The counts show what each key does: A takes an item, B gives one back, R returns all and C
    // disposes of the pool's items. B with nothing taken changes nothing, and A after C makes a
    // new item, so one is taken and none waits.
    for (Step s : {Step{KeyCode::A, 1, 4}, Step{KeyCode::A, 2, 3}, Step{KeyCode::B, 1, 4}, Step{KeyCode::R, 0, 5},
                   Step{KeyCode::A, 1, 4}, Step{KeyCode::C, 0, 0}, Step{KeyCode::B, 0, 0}, Step{KeyCode::A, 1, 0}}) {
        h.PressKey(s.key);
        EXPECT_EQ(sample->Taken().size(), s.taken);
        EXPECT_EQ(sample->Pool()->WaitingCount(), s.waiting);
    }
    // Registered templates are shared by the whole program, so they are cleared for the tests that
    // follow.
    Resources::Clear();
}
