/*
 * Tests the state machine's bookkeeping and the argument lists passed to states. The fixture
 * registers states A, B and C and adds listeners to the machine's events; states and listeners
 * write to one journal, so a test compares whole sequences of lines. Active states form a list in
 * order of entry whose last one is current. Names are looked up among the registered states first,
 * so an unknown name throws, while a known but inactive one is accepted. The StateArgs tests cover
 * reading arguments by position and type, including what is logged on a mismatch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "framework/MultiStateMachine.h"

using namespace Quillhaven::StateMachine;

namespace {

// One journal for state calls and machine events, so their relative order can be checked.
using Journal = std::vector<std::string>;

// Turns arguments into text such as "7,go" for the journal. The pointer form of any_cast gives
// null on a wrong type instead of throwing, so the types can be tried in turn, and anything else
// becomes "?". A string literal prints as text only because MakeArgs stores it as std::string.
std::string Describe(const ArgList& args) {
    std::string out;
    for (auto& a : args) {
        if (!out.empty()) out += ",";
        if (auto* i = std::any_cast<int>(&a))
            out += std::to_string(*i);
        else if (auto* s = std::any_cast<std::string>(&a))
            out += *s;
        else
            out += "?";
    }
    return out;
}

// Writes its calls to a journal it holds by reference, so the journal has to outlive the state. It
// also keeps the machine passed to Init and how often Init ran.
class TestState : public IState {
public:
    TestState(std::string n, Journal& j) : name(std::move(n)), journal(j) {}
    void Init(IAnyStateMachine* sm) override {
        ++inits;
        machine = sm;
        journal.push_back("init " + name);
    }
    std::string Name() const override { return name; }
    void Enter(const ArgList& args) override { journal.push_back("enter " + name + "(" + Describe(args) + ")"); }
    void Exit(const ArgList& args) override { journal.push_back("exit " + name + "(" + Describe(args) + ")"); }

    std::string name;
    Journal& journal;
    int inits = 0;
    IAnyStateMachine* machine = nullptr;
};

std::string NameOf(const TestState* s) { return s ? s->name : "none"; }

class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* n : {"A", "B", "C"}) {
            states.push_back(std::make_unique<TestState>(n, journal));
            sm.RegisterState(states.back().get());
        }
        sm.OnStateEntered.Add([this](IStateMachine<TestState>* sender, const StateEventArgs<TestState>& e) {
            EXPECT_EQ(sender, &sm);
            journal.push_back("Entered " + NameOf(e.state) + " current=" + NameOf(sm.CurrentState()));
        });
        // The suffix " still active" would show up if the event came before the state was taken
        // off the active list. No expected line has it, so the tests require removal first and the
        // event second.
        sm.OnStateExited.Add([this](IStateMachine<TestState>*, const StateEventArgs<TestState>& e) {
            journal.push_back("Exited " + NameOf(e.state) + " current=" + NameOf(sm.CurrentState()) +
                              (sm.ContainsStateInActiveStates(e.state->name) ? " still active" : ""));
        });
        sm.OnStateChanged.Add([this](IStateMachine<TestState>*, const StateChangeEventArgs<TestState>& e) {
            journal.push_back("Changed " + NameOf(e.prevState) + "->" + NameOf(e.nextState));
        });
        sm.OnStateUnRegisted.Add([this](IStateMachine<TestState>*, const StateEventArgs<TestState>& e) {
            journal.push_back("UnRegisted " + NameOf(e.state));
        });
        // Drops the "init" lines written while registering, so each test starts with an empty
        // journal.
        journal.clear();
    }
    TestState* S(int i) { return states[static_cast<std::size_t>(i)].get(); }
    // Copies the names, oldest entry first, so the result does not change when the machine does.
    std::vector<std::string> Active() const {
        std::vector<std::string> out;
        for (auto* s : sm.ActiveStates()) out.push_back(s->name);
        return out;
    }

    // Declared before the states that refer to it, so it is destroyed after them.
    Journal journal;
    std::vector<std::unique_ptr<TestState>> states;
    MultiStateMachine<TestState> sm;
};

using Lines = std::vector<std::string>;

TEST_F(StateMachineTest, RegistrationInitsOnceWithTheMachineAndRaisesTheEvent) {
    Journal local;
    TestState d("D", local);
    std::vector<std::string> registered;
    sm.OnStateRegisted.Add(
        [&](IStateMachine<TestState>*, const StateEventArgs<TestState>& e) { registered.push_back(e.state->name); });
    sm.RegisterState(&d);
    EXPECT_EQ(d.inits, 1);
    // The cast gives the base pointer that Init received, so the two addresses can be compared.
    EXPECT_EQ(d.machine, static_cast<IAnyStateMachine*>(&sm));
    EXPECT_EQ(registered, Lines{"D"});
    EXPECT_EQ(sm.GetStateInRegisteredStates("D"), &d);
    EXPECT_EQ(sm.CurrentState(), nullptr);
}

// Init runs before the name is checked, so the rejected state has been initialised once. No event
// is raised for it, and the name still leads to the first state.
TEST_F(StateMachineTest, DuplicateNameKeepsTheFirstAfterInit) {
    TestState again("A", journal);
    int registered = 0;
    sm.OnStateRegisted.Add([&](IStateMachine<TestState>*, const StateEventArgs<TestState>&) { ++registered; });
    EXPECT_THROW(sm.RegisterState(&again), DuplicateStateError);
    EXPECT_EQ(again.inits, 1);
    EXPECT_EQ(registered, 0);
    EXPECT_EQ(sm.GetStateInRegisteredStates("A"), S(0));
}

// Lookup is case sensitive: "a" does not find "A". Each of the four calls throws before touching
// the active list or the journal.
TEST_F(StateMachineTest, NamesAreExactAndUnknownNamesFailWithoutChange) {
    sm.Enter("A", {});
    journal.clear();
    EXPECT_THROW(sm.Enter("a", {}), StateNotFoundError);
    EXPECT_THROW(sm.Exit("Z", {}), StateNotFoundError);
    EXPECT_THROW(sm.ContainsStateInActiveStates("Z"), StateNotFoundError);
    EXPECT_THROW(sm.GetStateInRegisteredStates("Z"), StateNotFoundError);
    EXPECT_EQ(Active(), Lines{"A"});
    EXPECT_TRUE(journal.empty());
}

// ChangeState leaves the current state before it looks up the target. An unknown name therefore
// throws with A already exited, and the machine ends up with no current state instead of going
// back.
TEST_F(StateMachineTest, ChangeStateToUnknownHasAlreadyLeftTheCurrent) {
    sm.Enter("A", {});
    journal.clear();
    EXPECT_THROW(sm.ChangeState("Z", {}), StateNotFoundError);
    EXPECT_EQ(journal, (Lines{"exit A()", "Exited A current=none"}));
    EXPECT_EQ(sm.CurrentState(), nullptr);
}

// The order is exit, Exited, enter, Entered, Changed. The arguments go only to the state being
// entered, so the exit lines show empty brackets. States below the current one are neither exited
// nor entered again: from A, B to C only B goes, leaving A, C.
TEST_F(StateMachineTest, ChangeStateSequences) {
    struct Case {
        const char* what;
        std::vector<std::string> before;  // entered in this order first
        std::string target;
        Lines events;
        Lines activeAfter;
    };
    const Case cases[] = {
        {"from nothing", {}, "A", {"enter A(7,go)", "Entered A current=A", "Changed none->A"}, {"A"}},
        {"ordinary",
         {"A"},
         "B",
         {"exit A()", "Exited A current=none", "enter B(7,go)", "Entered B current=B", "Changed A->B"},
         {"B"}},
        {"to itself",
         {"A"},
         "A",
         {"exit A()", "Exited A current=none", "enter A(7,go)", "Entered A current=A", "Changed A->A"},
         {"A"}},
        {"only the current is left",
         {"A", "B"},
         "C",
         {"exit B()", "Exited B current=A", "enter C(7,go)", "Entered C current=C", "Changed B->C"},
         {"A", "C"}},
        {"to an active, not current state", {"A", "B", "C"}, "A", {"exit C()", "Exited C current=B", "Changed C->B"}, {"A", "B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Active() returns a copy, so exiting states here does not disturb the loop. It empties
        // the machine between cases, which all use the fixture's one machine.
        for (auto& n : Active()) sm.Exit(n, {});
        for (auto& n : c.before) sm.Enter(n, {});
        journal.clear();
        // For a target that is active but not current, the enter step does nothing: with A, B, C
        // and target A, C exits, B becomes current, and the event says C->B because it reports the
        // real current state, not the target.
        sm.ChangeState(c.target, MakeArgs(7, "go"));
        EXPECT_EQ(journal, c.events);
        EXPECT_EQ(Active(), c.activeAfter);
    }
}

TEST_F(StateMachineTest, EnterAndExitKeepTheOrderOfEntry) {
    sm.Enter("A", MakeArgs(1));
    sm.Enter("B", {});
    journal.clear();
    // The new argument 2 is dropped, and A is not moved to the top either, so B stays current.
    sm.Enter("A", MakeArgs(2));  // already active: nothing at all
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Active(), (Lines{"A", "B"}));
    EXPECT_EQ(NameOf(sm.CurrentState()), "B");

    // A state below the top can be exited too; B stays current, as the event line shows.
    sm.Exit("A", MakeArgs(3));
    EXPECT_EQ(journal, (Lines{"exit A(3)", "Exited A current=B"}));
    EXPECT_EQ(NameOf(sm.CurrentState()), "B");
    journal.clear();
    sm.Exit("A", {});  // not active: nothing
    EXPECT_TRUE(journal.empty());
    sm.Exit("B", {});
    EXPECT_EQ(sm.CurrentState(), nullptr);
}

TEST_F(StateMachineTest, ExitingTheTopMakesThePreviousCurrentAgain) {
    sm.Enter("A", {});
    sm.Enter("B", {});
    sm.Enter("C", {});
    sm.Exit("C", {});
    EXPECT_EQ(NameOf(sm.CurrentState()), "B");
    sm.Exit("B", {});
    EXPECT_EQ(NameOf(sm.CurrentState()), "A");
}

// Unregistering removes the name but leaves the active list alone. Since Exit looks the name up
// among the registered states, it now throws, and A stays current.
TEST_F(StateMachineTest, UnregisteringAnActiveStateLeavesItCurrent) {
    sm.Enter("A", {});
    journal.clear();
    sm.UnRegisterState(S(0));
    EXPECT_EQ(journal, Lines{"UnRegisted A"});
    EXPECT_EQ(sm.CurrentState(), S(0));
    EXPECT_THROW(sm.Exit("A", {}), StateNotFoundError);
    EXPECT_EQ(sm.CurrentState(), S(0));
    journal.clear();
    sm.UnRegisterState(S(0));  // no longer there: the event is still raised
    EXPECT_EQ(journal, Lines{"UnRegisted A"});
}

// The listener enters B while ChangeState("A") is still running. The Changed event comes after it
// and reads the current state at that point, so it names B rather than A.
TEST_F(StateMachineTest, ListenersMayCallTheMachine) {
    // An entered popup that opens another on top of itself, as a stacking flow does.
    sm.OnStateEntered.Add([](IStateMachine<TestState>* sender, const StateEventArgs<TestState>& e) {
        if (e.state->name == "A") sender->Enter("B", {});
    });
    sm.ChangeState("A", {});
    EXPECT_EQ(Active(), (Lines{"A", "B"}));
    EXPECT_EQ(journal.back(), "Changed none->B");
}

// The state is put on the active list before its Enter runs, and nothing is rolled back when that
// throws, so the failed state is current afterwards.
TEST_F(StateMachineTest, ExceptionFromAStatePassesThroughAfterTheListChanged) {
    struct Throwing : TestState {
        using TestState::TestState;
        void Enter(const ArgList&) override { throw std::runtime_error("boom"); }
    } t("T", journal);
    sm.RegisterState(&t);
    EXPECT_THROW(sm.Enter("T", {}), std::runtime_error);
    EXPECT_EQ(sm.CurrentState(), &t);
}

// ArgAt returns a pointer to the stored value, or null if the type differs, the position is past
// the end or the list is empty. Callers have to check for null before they dereference it.
TEST(StateArgs, ReadBackByPositionAndType) {
    int calls = 0;
    std::function<void()> cb = [&calls] { ++calls; };
    ArgList args = MakeArgs("text", 3, cb);
    ASSERT_NE(ArgAt<std::string>(args, 0), nullptr);
    EXPECT_EQ(*ArgAt<std::string>(args, 0), "text");
    EXPECT_EQ(ArgAt<int>(args, 0), nullptr);
    EXPECT_EQ(*ArgAt<int>(args, 1), 3);
    ASSERT_NE(ArgAt<std::function<void()>>(args, 2), nullptr);
    (*ArgAt<std::function<void()>>(args, 2))();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ArgAt<int>(args, 3), nullptr);
    EXPECT_EQ(ArgAt<int>(ArgList{}, 0), nullptr);

    // A lambda handed over as it is comes back as the callback a state asks for.
    ArgList direct = MakeArgs([&calls]() noexcept { calls += 10; }, [](int v) { return v * 2; });
    ASSERT_NE(ArgAt<std::function<void()>>(direct, 0), nullptr);
    (*ArgAt<std::function<void()>>(direct, 0))();
    EXPECT_EQ(calls, 11);
    ASSERT_NE((ArgAt<std::function<int(int)>>(direct, 1)), nullptr);
    EXPECT_EQ((*ArgAt<std::function<int(int)>>(direct, 1))(4), 8);
}

// A state reading an argument of the wrong type hears nothing back, and the log says which state,
// which position and both types; a left-out optional argument is quiet.
TEST(StateArgs, AMismatchIsLoggedWithTheReadersName) {
    struct Reader : TestState {
        using TestState::TestState;
        std::string text;
        void Enter(const ArgList& args) override {
            const auto* t = Arg<std::string>(args, 1);
            text = t ? *t : "(none)";
        }
    };
    Journal journal;
    Reader reader("Message Popup", journal);
    std::vector<std::string> lines;
    auto previous = Engine::Log::SetSink([&lines](Engine::LogLevel, const std::string& line) { lines.push_back(line); });

    reader.Enter(MakeArgs("callback", 42));
    EXPECT_EQ(reader.text, "(none)");
    ASSERT_EQ(lines.size(), 1u);
    // Positions count from 0, so argument 1 is the second one, the 42.
    EXPECT_EQ(lines[0], "Message Popup: argument 1 is int, not the std::string it expects; it is ignored");

    // A list that is too short and an empty std::any both count as left out, so neither adds a
    // line. The count checked at the end is still 1, from the mismatch above.
    reader.Enter(MakeArgs("callback"));
    EXPECT_EQ(reader.text, "(none)");
    reader.Enter(MakeArgs("callback", std::any{}));
    EXPECT_EQ(reader.text, "(none)");
    reader.Enter(MakeArgs(1, "shown"));
    EXPECT_EQ(reader.text, "shown");
    EXPECT_EQ(lines.size(), 1u);
    // The sink refers to the local vector lines, so the previous one has to be put back before
    // lines is destroyed.
    Engine::Log::SetSink(previous);
}

}  // namespace
