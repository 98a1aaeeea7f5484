/*
 * Gives dialogs their name, their visibility and the ownership of their animation, and lets a
 * callback popup report back to its opener. The back key goes through PopupMgr, whose machine
 * calls Exit here once the hide animation, if there is one, has ended. A callback popup stores its
 * delegate on Enter and calls it on Exit.
 */
#include "framework/Popup.h"

#include "framework/ButtonSound.h"
#include "framework/PopupMgr.h"

namespace Quillhaven::Popups {

std::string Popup::PopupIDName(PopupID id) {
    switch (id) {
        case PopupID::None:
            return "None";
#define GV_SCREEN(name, number, builder)
#define GV_POPUP(name, number, builder) \
    case PopupID::name:                 \
        return #name;
#include "framework/ScreensAndPopups.inc"
#undef GV_POPUP
#undef GV_SCREEN
    }
    return std::to_string(static_cast<int>(id));
}

std::string Popup::Name() const { return PopupIDName(popupID); }

void Popup::Init(StateMachine::IAnyStateMachine* machine) {
    stateMachine = dynamic_cast<StateMachine::MultiStateMachine<Popup>*>(machine);
}

void Popup::Enter(const ArgList&) {
    isShowing = true;
    GetNode()->SetActive(true);
}

void Popup::Exit(const ArgList&) {
    isShowing = false;
    GetNode()->SetActive(false);
}

void Popup::Escape() {
    // The empty arguments mean that a CallbackPopup closed this way hands its delegate an empty
    // message.
    PopupMgr::Instance()->ExitWithAnimation(popupID, {});
    ButtonSound::Play();
}

void Popup::SetAnimation(std::unique_ptr<IPopupAnimation> animation) {
    if (popupAnimation) popupAnimation->Dispose();
    // With A attached, setting B parks A here; setting C later destroys A and parks B. The
    // destructor disposes the parked one a second time, so Dispose has to bear repeated calls.
    retiredAnimation = std::move(popupAnimation);
    popupAnimation = std::move(animation);
}

Popup::~Popup() {
    if (popupAnimation) popupAnimation->Dispose();
    if (retiredAnimation) retiredAnimation->Dispose();
}

void CallbackPopup::Enter(const ArgList& args) {
    Popup::Enter(args);
    const auto* d = Arg<PopupClosedDelegate>(args, 0);
    popupClosedDelegate = d ? *d : PopupClosedDelegate{};
}

void CallbackPopup::Exit(const ArgList& args) {
    // Hide first: if the callback opens this popup again, hiding afterwards would undo that.
    Popup::Exit(args);
    const auto* m = Arg<std::string>(args, 0);
    std::string message = m ? *m : std::string();
    // Kept after the call (the next Enter replaces it); a copy runs, since the callback may open
    // this popup again and so replace the stored one while it runs.
    if (PopupClosedDelegate callback = popupClosedDelegate) callback(message);
}

}  // namespace Quillhaven::Popups
