/*
 * Gives a screen its name, its link to the state machine and the plain show and hide that
 * subclasses can extend. On registration the machine calls Init before it reads the name.
 */
#include "framework/GameScreen.h"

#include "engine/Node.h"

namespace Quillhaven::GameScreens {

std::string GameScreen::ScreenIDName(ScreenID id) {
    switch (id) {
        case ScreenID::None:
            return "None";
        case ScreenID::Title:
            return "Title";
        case ScreenID::StageSelect:
            return "StageSelect";
        case ScreenID::Statistics:
            return "Statistics";
        case ScreenID::Clear:
            return "Clear";
        case ScreenID::Play:
            return "Play";
        case ScreenID::WordMatchingPlay:
            return "WordMatchingPlay";
        case ScreenID::CommonSenseResult:
            return "CommonSenseResult";
        case ScreenID::Loading:
            return "Loading";
    }
    // A value outside the enum is named by its number, so 42 gives "42".
    return std::to_string(static_cast<int>(id));
}

// The machine registers and unregisters the screen by this name, so id must be set before
// registration and stay the same until removal.
std::string GameScreen::Name() const { return ScreenIDName(id); }

void GameScreen::Init(StateMachine::IAnyStateMachine* machine) {
    stateMachine = dynamic_cast<StateMachine::MultiStateMachine<GameScreen>*>(machine);
}

void GameScreen::Enter(const ArgList&) { GetNode()->SetActive(true); }

void GameScreen::Exit(const ArgList&) { GetNode()->SetActive(false); }

}  // namespace Quillhaven::GameScreens
