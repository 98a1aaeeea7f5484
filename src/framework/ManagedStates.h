#pragma once
#include "engine/Node.h"
#include "framework/MultiStateMachine.h"

namespace Quillhaven::StateMachine {

// What the screen and popup managers do alike with the pages they own.

// Puts a page under the holder, hidden and drawn beneath those already there, and registers it.
template <class T>
void RegisterUnder(MultiStateMachine<T>& machine, T* state, Engine::Node* holder) {
    Engine::Node* node = state->GetNode();
    node->SetActive(false);
    node->SetParent(holder);
    node->SetAsFirstSibling();
    machine.RegisterState(state);
}

// Takes a page out of the machine and destroys it (a template's page after its visit).
template <class T>
void UnregisterAndDestroy(MultiStateMachine<T>& machine, T* state) {
    machine.UnRegisterState(state);
    state->GetNode()->Destroy();
}

}  // namespace Quillhaven::StateMachine
