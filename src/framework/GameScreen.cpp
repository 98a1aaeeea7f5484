/*
 * Turns screen IDs into the names the state machine keeps them under, and gives screens their
 * plain behaviour: Enter shows the node and Exit hides it at once, with no fade.
 */
#include "framework/GameScreen.h"

#include "engine/Node.h"

namespace Quillhaven::GameScreens {

std::string GameScreen::ScreenIDName(ScreenID id) {
    switch (id) {
        case ScreenID::None:
            return "None";
#define GV_SCREEN(name, number, builder) \
    case ScreenID::name:                 \
        return #name;
#define GV_POPUP(name, number, builder)
#include "framework/ScreensAndPopups.inc"
#undef GV_POPUP
#undef GV_SCREEN
    }
    // Reached by a value with no case above; its decimal number then serves as the name.
    return std::to_string(static_cast<int>(id));
}

std::string GameScreen::Name() const { return ScreenIDName(id); }

void GameScreen::Init(StateMachine::IAnyStateMachine* machine) {
    stateMachine = dynamic_cast<StateMachine::MultiStateMachine<GameScreen>*>(machine);
}

void GameScreen::Enter(const ArgList&) { GetNode()->SetActive(true); }

void GameScreen::Exit(const ArgList&) { GetNode()->SetActive(false); }

}  // namespace Quillhaven::GameScreens
