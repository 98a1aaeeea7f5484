#pragma once
#include <algorithm>
#include <list>

#include "framework/StateMachine.h"

namespace Quillhaven::StateMachine {

// Any number of states active at once, in the order they were entered; the last one entered is
// current. Screens use it for the visible page, popups for the stack of open popups.
template <class T>
class MultiStateMachine : public StateMachine<T> {
public:
    T* CurrentState() const override { return activeStates.empty() ? nullptr : activeStates.back(); }

    void Enter(const std::string& name, const ArgList& args) override {
        T* state = this->GetStateInRegisteredStates(name);
        if (IsActive(state)) return;
        activeStates.push_back(state);
        state->Enter(args);
        this->InvokeStateEntered(StateEventArgs<T>(state));
    }

    void Exit(const std::string& name, const ArgList& args) override {
        T* state = this->GetStateInRegisteredStates(name);
        auto it = std::find(activeStates.begin(), activeStates.end(), state);
        if (it == activeStates.end()) return;
        activeStates.erase(it);
        state->Exit(args);
        this->InvokeStateExited(StateEventArgs<T>(state));
    }

    // Only the current state is left; other active states stay active.
    void ChangeState(const std::string& name, const ArgList& enterArgs) override {
        T* prev = nullptr;
        if (!activeStates.empty()) {
            prev = CurrentState();
            this->Exit(prev->Name(), ArgList{});
        }
        this->Enter(name, enterArgs);
        T* next = CurrentState();
        this->InvokeStateChanged(StateChangeEventArgs<T>(prev, next));
    }

    void RegisterState(T* state) override {
        state->Init(this);
        std::string name = state->Name();
        if (!this->registeredStates.emplace(name, state).second) throw DuplicateStateError(name);
        this->InvokeStateRegisted(StateEventArgs<T>(state));
    }

    // Does not exit the state: callers exit it first when that matters.
    void UnRegisterState(T* state) override {
        this->registeredStates.erase(state->Name());
        this->InvokeStateUnRegisted(StateEventArgs<T>(state));
    }

    bool ContainsStateInActiveStates(const std::string& name) const override {
        return IsActive(this->GetStateInRegisteredStates(name));
    }

    // Oldest first.
    const std::list<T*>& ActiveStates() const { return activeStates; }

private:
    bool IsActive(T* state) const { return std::find(activeStates.begin(), activeStates.end(), state) != activeStates.end(); }

    std::list<T*> activeStates;
};

}  // namespace Quillhaven::StateMachine
