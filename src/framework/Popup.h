#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "framework/MultiStateMachine.h"
#include "framework/PopupAnimation.h"

namespace Quillhaven::Popups {

using StateMachine::ArgList;

// Base of every dialog; a state of the popup manager's machine, registered under the name of
// its PopupID value (framework/ScreensAndPopups.inc lists them).
class Popup : public Engine::Component, public StateMachine::IState {
public:
    // The values come from the one table of screens and popups.
    enum class PopupID : std::int32_t {
        None = 0,
#define GV_SCREEN(name, number, builder)
#define GV_POPUP(name, number, builder) name = (number),
#include "framework/ScreensAndPopups.inc"
#undef GV_POPUP
#undef GV_SCREEN
    };
    static std::string PopupIDName(PopupID id);

    PopupID popupID = PopupID::None;
    // The dialog panel the move animation slides; set in the scene.
    Engine::Node* window = nullptr;
    // The machine that registered the popup; empty when it was another kind.
    StateMachine::MultiStateMachine<Popup>* stateMachine = nullptr;

    Engine::Node* Window() const { return window; }
    bool IsShowing() const { return isShowing; }
    IPopupAnimation* PopupAnimation() const { return popupAnimation.get(); }

    std::string Name() const override;
    void Init(StateMachine::IAnyStateMachine* machine) override;
    void Enter(const ArgList& args) override;
    void Exit(const ArgList& args) override;
    // The back key reached this popup: hide it, then the button sound.
    virtual void Escape();
    // Disposes the animation attached before (stopping it without its callbacks).
    virtual void SetAnimation(std::unique_ptr<IPopupAnimation> animation);
    PopupID GetID() const { return popupID; }

    ~Popup() override;

private:
    bool isShowing = false;
    std::unique_ptr<IPopupAnimation> popupAnimation;
    // The animation replaced last; kept one turn longer because it may be the one whose callback
    // is running right now.
    std::unique_ptr<IPopupAnimation> retiredAnimation;
};

using PopupID = Popup::PopupID;

// How a callback popup was closed: "exit", "continue", "google", "guest", or empty.
using PopupClosedDelegate = std::function<void(const std::string& message)>;

// A popup that tells its opener how it was closed. Open it with [PopupClosedDelegate(...)]
// (the element must be a PopupClosedDelegate, not a bare lambda); close it with [message].
class CallbackPopup : public Popup {
public:
    PopupClosedDelegate popupClosedDelegate;
    void Enter(const ArgList& args) override;
    void Exit(const ArgList& args) override;
};

}  // namespace Quillhaven::Popups
