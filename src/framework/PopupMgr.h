#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "foundation/MonoSingleton.h"
#include "framework/MultiStateMachine.h"
#include "framework/Popup.h"

namespace Quillhaven::Popups {

using PopupStateMachine = StateMachine::MultiStateMachine<Popup>;

// The one popup manager: popups stack in the order they were opened, the newest on top; the
// back key only ever reaches the top one.
class PopupMgr : public MonoSingleton<PopupMgr> {
public:
    // Set in the scene: every popup of the main scene (registered by Init, in order) and the node
    // they are placed under (the manager's own node when not set).
    std::vector<Popup*> popups;
    Engine::Node* popupHolder = nullptr;

    PopupStateMachine* StateMachine() const { return machine.get(); }

    void Init() override;
    void OnDestroy() override;

    void EnterWithAnimation(PopupID popupID, std::unique_ptr<IPopupAnimation> popupAnimation, const ArgList& args);
    // Hides with the popup's animation, then exits it with `args`; nothing if it is not open.
    void ExitWithAnimation(PopupID popupID, const ArgList& args);
    void Enter(PopupID popupID, const ArgList& args);
    void Enter(const std::string& name, const ArgList& args);
    void Exit(PopupID popupID, const ArgList& args);
    void Exit(const std::string& name, const ArgList& args);
    void ChangeState(PopupID popupID, const ArgList& enterArgs);
    void ChangeState(const std::string& name, const ArgList& enterArgs);
    void RegisterState(Popup* popup);
    void UnRegisterState(Popup* popup);

    // The back key: true when a popup was open (it got the key, even if it ignores it).
    bool CloseOpenedPopup();
    // True while any popup of the manager is open: the screen under it takes no input and its
    // clock stands.
    static bool AnyOpen();
    // From the scene list, not the machine; nullptr when the ID is not there.
    Popup* GetPopupById(PopupID popupID) const;

    void OnPopupEntered(StateMachine::IStateMachine<Popup>* sender, const StateMachine::StateEventArgs<Popup>& e);
    void OnPopupExited(StateMachine::IStateMachine<Popup>* sender, const StateMachine::StateEventArgs<Popup>& e);

private:
    std::unique_ptr<PopupStateMachine> machine;
};

}  // namespace Quillhaven::Popups
