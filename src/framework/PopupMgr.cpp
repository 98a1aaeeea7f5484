/*
 * Opens, closes and stacks popups by passing each request to one state machine, with IDs turned
 * into names on the way. An animated opening enters the popup first and then plays; an animated
 * closing plays first and exits when the animation reports its end. The machine's entered event
 * comes back here to raise the new popup. Init has to run before popups are registered, entered or
 * exited, since it creates the machine.
 */
#include "framework/PopupMgr.h"

#include "foundation/UpdateSwiper.h"
#include "framework/ManagedStates.h"

namespace Quillhaven::Popups {

void PopupMgr::Init() {
    if (!popupHolder) popupHolder = GetNode();
    machine = std::make_unique<PopupStateMachine>();
    machine->OnStateEntered.Add(this, &PopupMgr::OnPopupEntered);
    machine->OnStateExited.Add(this, &PopupMgr::OnPopupExited);
    // Needs the machine and the holder set above. Each registration puts its popup first among the
    // siblings, so a list of A, B ends up as B, A, with A drawn over B until one is entered.
    for (Popup* popup : popups) RegisterState(popup);
    // Swipes are ignored while a popup is open.
    PopupStateMachine* m = machine.get();
    UpdateSwiper::isAnyPopupOpen = [m] { return m->CurrentState() != nullptr; };
}

void PopupMgr::OnDestroy() {
    // The hook holds a raw pointer to the machine this manager owns, so it must not outlive the
    // manager.
    UpdateSwiper::isAnyPopupOpen = nullptr;
    MonoSingleton<PopupMgr>::OnDestroy();
}

void PopupMgr::EnterWithAnimation(PopupID popupID, std::unique_ptr<IPopupAnimation> popupAnimation, const ArgList& args) {
    // Activates the node before the animation is set up on it. If the popup is already open the
    // machine ignores this call, but a given animation is still attached and played.
    Enter(popupID, args);
    Popup* popup = machine->GetStateInRegisteredStates(Popup::PopupIDName(popupID));
    if (!popupAnimation) return;
    popupAnimation->Init(popup);
    popup->SetAnimation(std::move(popupAnimation));
    // Goes through the popup because the move above left the parameter null.
    popup->PopupAnimation()->PlayForward();
}

void PopupMgr::ExitWithAnimation(PopupID popupID, const ArgList& args) {
    std::string name = Popup::PopupIDName(popupID);
    Popup* popup = machine->GetStateInRegisteredStates(name);
    if (!machine->ContainsStateInActiveStates(name)) return;
    IPopupAnimation* animation = popup->PopupAnimation();
    if (!animation) {
        Exit(popupID, args);
        return;
    }
    // Stays open (and on top) until the hide has finished.
    animation->OnAnimationEnd().Add([this, popupID, args] { Exit(popupID, args); });
    // Starts only after the listener is attached, so the end event cannot be missed. The listener
    // holds its own copy of the arguments, as the caller's may be gone by then.
    animation->PlayBackward();
}

void PopupMgr::Enter(PopupID popupID, const ArgList& args) { Enter(Popup::PopupIDName(popupID), args); }
void PopupMgr::Enter(const std::string& name, const ArgList& args) { machine->Enter(name, args); }
void PopupMgr::Exit(PopupID popupID, const ArgList& args) { Exit(Popup::PopupIDName(popupID), args); }
void PopupMgr::Exit(const std::string& name, const ArgList& args) { machine->Exit(name, args); }
void PopupMgr::ChangeState(PopupID popupID, const ArgList& enterArgs) { ChangeState(Popup::PopupIDName(popupID), enterArgs); }
void PopupMgr::ChangeState(const std::string& name, const ArgList& enterArgs) { machine->ChangeState(name, enterArgs); }

void PopupMgr::RegisterState(Popup* popup) { StateMachine::RegisterUnder(*machine, popup, popupHolder); }

void PopupMgr::UnRegisterState(Popup* popup) { StateMachine::UnregisterAndDestroy(*machine, popup); }

bool PopupMgr::AnyOpen() { return Instantiated() && Instance()->StateMachine() && Instance()->StateMachine()->CurrentState(); }

bool PopupMgr::CloseOpenedPopup() {
    // Before Init there is no machine, which counts as nothing open, so the key is left for
    // others.
    Popup* current = machine ? machine->CurrentState() : nullptr;
    if (!current) return false;
    current->Escape();
    return true;
}

Popup* PopupMgr::GetPopupById(PopupID popupID) const {
    for (Popup* p : popups)
        if (p && p->GetID() == popupID) return p;
    return nullptr;
}

void PopupMgr::OnPopupEntered(StateMachine::IStateMachine<Popup>*, const StateMachine::StateEventArgs<Popup>& e) {
    // The newest popup is drawn above every other.
    if (e.state) e.state->GetNode()->SetAsLastSibling();
}

void PopupMgr::OnPopupExited(StateMachine::IStateMachine<Popup>*, const StateMachine::StateEventArgs<Popup>&) {}

}  // namespace Quillhaven::Popups
