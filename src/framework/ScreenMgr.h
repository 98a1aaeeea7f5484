#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "foundation/MonoSingleton.h"
#include "framework/GameScreen.h"
#include "framework/MultiStateMachine.h"

namespace Quillhaven::GameScreens {

using ScreenStateMachine = StateMachine::MultiStateMachine<GameScreen>;

// The one screen manager: every page is switched here by ScreenID.
class ScreenMgr : public MonoSingleton<ScreenMgr> {
public:
    // Set in the scene: the screens of the main scene (registered by Init, in order) and the node
    // they are placed under (the manager's own node when not set).
    std::vector<GameScreen*> screens;
    Engine::Node* screenHolder = nullptr;

    ScreenStateMachine* StateMachine() const { return machine.get(); }

    void Init() override;

    void ChangeState(ScreenID screenID, const ArgList& enterArgs);
    void ChangeState(const std::string& name, const ArgList& enterArgs);
    void Enter(ScreenID screenID, const ArgList& args);
    void Enter(const std::string& name, const ArgList& args);
    void Exit(ScreenID screenID, const ArgList& args);
    void Exit(const std::string& name, const ArgList& args);
    void CurrentStateExit(const ArgList& args);
    void RegisterState(GameScreen* screen);
    void UnRegisterState(GameScreen* screen);
    GameScreen* GetCurrentScreen() const;

    void OnScreenEntered(StateMachine::IStateMachine<GameScreen>* sender, const StateMachine::StateEventArgs<GameScreen>& e);
    void OnScreenExited(StateMachine::IStateMachine<GameScreen>* sender, const StateMachine::StateEventArgs<GameScreen>& e);

private:
    std::unique_ptr<ScreenStateMachine> machine;
};

}  // namespace Quillhaven::GameScreens
