#pragma once
#include <any>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "foundation/EventList.h"

namespace Quillhaven::StateMachine {

// What a caller hands to a state's Enter/Exit: the machine only passes it through, each state
// decides what it expects at each position.
using ArgList = std::vector<std::any>;

namespace ArgDetail {
template <class M>
struct CallOf {};
template <class C, class R, class... A>
struct CallOf<R (C::*)(A...) const> {
    using type = std::function<R(A...)>;
};
template <class C, class R, class... A>
struct CallOf<R (C::*)(A...)> {
    using type = std::function<R(A...)>;
};
template <class C, class R, class... A>
struct CallOf<R (C::*)(A...) const noexcept> {
    using type = std::function<R(A...)>;
};
template <class C, class R, class... A>
struct CallOf<R (C::*)(A...) noexcept> {
    using type = std::function<R(A...)>;
};
}  // namespace ArgDetail

// Builds an argument list; string literals are stored as std::string and lambdas or function
// pointers as the std::function of their call, so states can read them back.
template <class... V>
ArgList MakeArgs(V&&... values) {
    ArgList list;
    list.reserve(sizeof...(V));
    auto push = [&list](auto&& v) {
        using D = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>)
            list.emplace_back(std::string(v));
        else if constexpr (std::is_pointer_v<D> && std::is_function_v<std::remove_pointer_t<D>>)
            list.emplace_back(std::function<std::remove_pointer_t<D>>(v));
        else if constexpr (requires { &D::operator(); })
            list.emplace_back(typename ArgDetail::CallOf<decltype(&D::operator())>::type(std::forward<decltype(v)>(v)));
        else
            list.emplace_back(std::forward<decltype(v)>(v));
    };
    (push(std::forward<V>(values)), ...);
    return list;
}

// Logs that the argument at index holds `held` where its reader (a screen or popup, by name)
// wants `wanted`.
void ReportArgMismatch(std::string_view reader, std::size_t index, const std::type_info& held, const std::type_info& wanted);

// The element at index if it holds a V; nullptr otherwise. A missing element (an optional
// argument left out) is quiet; one of another type is a caller's fault and is logged with the
// reader's name. States read their arguments with IState::Arg, which names them.
template <class V>
const V* ArgAt(const ArgList& args, std::size_t index, std::string_view reader = {}) {
    if (index >= args.size() || !args[index].has_value()) return nullptr;
    const V* value = std::any_cast<V>(&args[index]);
    if (!value) ReportArgMismatch(reader, index, args[index].type(), typeid(V));
    return value;
}

// Every machine, whatever its state type; states receive it at registration and check its kind.
class IAnyStateMachine {
public:
    virtual ~IAnyStateMachine() = default;
};

class IState {
public:
    virtual ~IState() = default;
    // Called once, at registration, with the machine itself.
    virtual void Init(IAnyStateMachine* stateMachine) = 0;
    // The key the state is registered and addressed under; unique within one machine.
    virtual std::string Name() const = 0;
    virtual void Enter(const ArgList& args) = 0;
    virtual void Exit(const ArgList& args) = 0;

protected:
    // The argument at index as a V, or nullptr (a mismatch is logged with this state's name).
    template <class V>
    const V* Arg(const ArgList& args, std::size_t index) const {
        return ArgAt<V>(args, index, Name());
    }
};

template <class T>
struct StateEventArgs : EventArgs {
    explicit StateEventArgs(T* s = nullptr) : state(s) {}
    T* state;
};

template <class T>
struct StateChangeEventArgs : EventArgs {
    StateChangeEventArgs(T* prev = nullptr, T* next = nullptr) : prevState(prev), nextState(next) {}
    T* prevState;
    T* nextState;
};

// A name given to the machine that is not registered.
class StateNotFoundError : public std::out_of_range {
public:
    explicit StateNotFoundError(const std::string& name) : std::out_of_range("No state is registered as \"" + name + "\"") {}
};

// A state registered under a name that is taken.
class DuplicateStateError : public std::invalid_argument {
public:
    explicit DuplicateStateError(const std::string& name)
        : std::invalid_argument("A state is already registered as \"" + name + "\"") {}
};

// Subscribing is Add on the event, unsubscribing Remove (see EventList for the order rules).
template <class T>
class IStateMachine : public IAnyStateMachine {
    static_assert(std::is_base_of_v<IState, T>, "states implement IState");

public:
    using StateEvent = EventList<IStateMachine<T>*, const StateEventArgs<T>&>;
    using StateChangeEvent = EventList<IStateMachine<T>*, const StateChangeEventArgs<T>&>;

    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    StateChangeEvent OnStateChanged;
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    StateEvent OnStateEntered;
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    StateEvent OnStateExited;
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    StateEvent OnStateRegisted;
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    StateEvent OnStateUnRegisted;

    // The current state; nullptr when none.
    virtual T* CurrentState() const = 0;
    virtual void Enter(const std::string& name, const ArgList& args) = 0;
    virtual void Exit(const std::string& name, const ArgList& args) = 0;
    virtual void ChangeState(const std::string& name, const ArgList& enterArgs) = 0;
    virtual void RegisterState(T* state) = 0;
    virtual void UnRegisterState(T* state) = 0;
};

template <class T>
class StateMachine : public IStateMachine<T> {
public:
    T* CurrentState() const override { return currentState; }
    virtual bool ContainsStateInActiveStates(const std::string& name) const = 0;

    // Throws StateNotFoundError for a name that is not registered.
    T* GetStateInRegisteredStates(const std::string& name) const {
        auto it = registeredStates.find(name);
        if (it == registeredStates.end()) throw StateNotFoundError(name);
        return it->second;
    }

protected:
    void InvokeStateChanged(const StateChangeEventArgs<T>& e) { this->OnStateChanged.Invoke(this, e); }
    void InvokeStateEntered(const StateEventArgs<T>& e) { this->OnStateEntered.Invoke(this, e); }
    void InvokeStateExited(const StateEventArgs<T>& e) { this->OnStateExited.Invoke(this, e); }
    void InvokeStateRegisted(const StateEventArgs<T>& e) { this->OnStateRegisted.Invoke(this, e); }
    void InvokeStateUnRegisted(const StateEventArgs<T>& e) { this->OnStateUnRegisted.Invoke(this, e); }

    // Names compare exactly; the order of the map is not used.
    std::map<std::string, T*> registeredStates;
    T* currentState = nullptr;
};

}  // namespace Quillhaven::StateMachine
