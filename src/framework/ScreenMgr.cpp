/*
 * Switches game screens by passing each request to one state machine owned here. Init must come
 * first, because it creates the machine that the switching and registering calls use without a
 * check. IDs are turned into names before they reach the machine, so both kinds of overload end in
 * the same call.
 */
#include "framework/ScreenMgr.h"

#include "framework/ManagedStates.h"

namespace Quillhaven::GameScreens {

void ScreenMgr::Init() {
    // Settled before the loop below, since RegisterState hands this node on for every screen.
    if (!screenHolder) screenHolder = GetNode();
    machine = std::make_unique<ScreenStateMachine>();
    for (GameScreen* screen : screens) RegisterState(screen);
    machine->OnStateEntered.Add(this, &ScreenMgr::OnScreenEntered);
    machine->OnStateExited.Add(this, &ScreenMgr::OnScreenExited);
}

// The name comes from the same function for every ID overload, so it has to match the name the
// screen was registered under.
void ScreenMgr::ChangeState(ScreenID screenID, const ArgList& enterArgs) {
    ChangeState(GameScreen::ScreenIDName(screenID), enterArgs);
}
void ScreenMgr::ChangeState(const std::string& name, const ArgList& enterArgs) { machine->ChangeState(name, enterArgs); }

void ScreenMgr::Enter(ScreenID screenID, const ArgList& args) { Enter(GameScreen::ScreenIDName(screenID), args); }
void ScreenMgr::Enter(const std::string& name, const ArgList& args) { machine->Enter(name, args); }

void ScreenMgr::Exit(ScreenID screenID, const ArgList& args) { Exit(GameScreen::ScreenIDName(screenID), args); }
void ScreenMgr::Exit(const std::string& name, const ArgList& args) { machine->Exit(name, args); }

void ScreenMgr::CurrentStateExit(const ArgList& args) {
    // With no current screen this does nothing.
    if (GameScreen* current = machine->CurrentState()) Exit(current->ID(), args);
}

void ScreenMgr::RegisterState(GameScreen* screen) { StateMachine::RegisterUnder(*machine, screen, screenHolder); }

void ScreenMgr::UnRegisterState(GameScreen* screen) { StateMachine::UnregisterAndDestroy(*machine, screen); }

// Usable before Init too: nullptr then means the same as no current screen.
GameScreen* ScreenMgr::GetCurrentScreen() const { return machine ? machine->CurrentState() : nullptr; }

void ScreenMgr::OnScreenEntered(StateMachine::IStateMachine<GameScreen>*, const StateMachine::StateEventArgs<GameScreen>&) {}
void ScreenMgr::OnScreenExited(StateMachine::IStateMachine<GameScreen>*, const StateMachine::StateEventArgs<GameScreen>&) {}

}  // namespace Quillhaven::GameScreens
