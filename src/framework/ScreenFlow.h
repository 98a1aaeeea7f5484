#pragma once
#include "framework/GameScreen.h"
#include "framework/MultiStateMachine.h"

namespace Quillhaven::Crossword {

// Changes to a screen of the main scene. A screen that is not registered (a scene without it)
// is logged and nothing changes, so a button never crashes the game.
bool ChangeScreen(GameScreens::ScreenID id, const StateMachine::ArgList& args);

// Builds the template under the screen manager's node, registers its screen and changes to it;
// false (logged, nothing changed) when the template or its screen is missing.
bool OpenScreenTemplate(const char* templatePath, const StateMachine::ArgList& args);

}  // namespace Quillhaven::Crossword
