#pragma once
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "framework/MultiStateMachine.h"

namespace Quillhaven::GameScreens {

using StateMachine::ArgList;

// Base of every full-screen page; a state of the screen manager's machine, registered under the
// name of its ScreenID value (framework/ScreensAndPopups.inc lists them).
class GameScreen : public Engine::Component, public StateMachine::IState {
public:
    // The values come from the one table of screens and popups.
    enum class ScreenID : std::int32_t {
        None = 0,
#define GV_SCREEN(name, number, builder) name = (number),
#define GV_POPUP(name, number, builder)
#include "framework/ScreensAndPopups.inc"
#undef GV_POPUP
#undef GV_SCREEN
    };
    static std::string ScreenIDName(ScreenID id);

    ScreenID id = ScreenID::None;
    // The machine that registered the screen; empty when it was another kind.
    StateMachine::MultiStateMachine<GameScreen>* stateMachine = nullptr;

    ScreenID ID() const { return id; }
    std::string Name() const override;
    void Init(StateMachine::IAnyStateMachine* machine) override;
    void Enter(const ArgList& args) override;
    void Exit(const ArgList& args) override;
    // The back key reached this screen; nothing by default.
    virtual void Escape() {}
};

using ScreenID = GameScreen::ScreenID;

}  // namespace Quillhaven::GameScreens
