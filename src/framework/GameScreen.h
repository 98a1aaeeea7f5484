#pragma once
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "framework/MultiStateMachine.h"

namespace Quillhaven::GameScreens {

using StateMachine::ArgList;

// Base of every full-screen page; a state of the screen manager's machine, registered under the
// name of its ScreenID value.
class GameScreen : public Engine::Component, public StateMachine::IState {
public:
    enum class ScreenID : std::int32_t {
        None = 0,
        Title = 1,
        StageSelect = 2,
        Statistics = 3,
        Clear = 4,
        Play = 5,
        WordMatchingPlay = 6,
        CommonSenseResult = 7,
        Loading = 8,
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
