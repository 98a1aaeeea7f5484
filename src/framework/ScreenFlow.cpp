/*
 * Brings up a screen, either one already registered or one built from a template, and reports
 * success as a bool. The template path registers the new screen first and then takes the same
 * route as the other.
 */
#include "framework/ScreenFlow.h"

#include <string>

#include "engine/Log.h"
#include "foundation/ResourceLoader.h"
#include "framework/ScreenMgr.h"

namespace Quillhaven::Crossword {

using GameScreens::GameScreen;
using GameScreens::ScreenMgr;

bool ChangeScreen(GameScreens::ScreenID id, const StateMachine::ArgList& args) {
    ScreenMgr* screens = ScreenMgr::Instance();
    try {
        screens->ChangeState(id, args);
    } catch (const StateMachine::StateNotFoundError& e) {
        Engine::Log::Warning(std::string("Screen change skipped: ") + e.what());
        return false;
    }
    return true;
}

bool OpenScreenTemplate(const char* templatePath, const StateMachine::ArgList& args) {
    ScreenMgr* screens = ScreenMgr::Instance();
    auto* screen = ResourceLoader::LoadAndInstaniate<GameScreen>(templatePath, screens->screenHolder);
    if (!screen) return false;
    try {
        // On a duplicate name the machine keeps its old entry, so the lookup below finds the
        // earlier screen, not this one.
        screens->RegisterState(screen);
    } catch (const StateMachine::DuplicateStateError& e) {
        // The last visit's screen has not finished fading out: it goes now, the new one takes its name.
        if (auto* old = screens->StateMachine()->GetStateInRegisteredStates(screen->Name())) {
            // Does nothing for a screen that has already left the active list; one still active is
            // exited before it is destroyed.
            screens->StateMachine()->Exit(old->Name(), {});
            // Frees the name, without which the second registration would throw again.
            screens->UnRegisterState(old);
        }
        screens->RegisterState(screen);
    }
    return ChangeScreen(screen->ID(), args);
}

}  // namespace Quillhaven::Crossword
