#pragma once
#include <memory>
#include <mutex>
#include <type_traits>

// A plain single instance, created on first access through T's private default constructor.
// T declares `friend class Singleton<T>;`. A T with a public default or copy constructor is
// refused when the program is built, which is how the rule "no accessible constructor" holds.
template <class T>
class Singleton {
public:
    static T& Instance() {
        static_assert(!std::is_default_constructible_v<T>,
                      "Singleton type has at least one accesible ctor making it impossible to enforce singleton behaviour");
        static_assert(!std::is_copy_constructible_v<T>,
                      "Singleton type has at least one accesible ctor making it impossible to enforce singleton behaviour");
        std::lock_guard<std::recursive_mutex> lock(Sync());
        if (!Slot()) Slot().reset(new T());
        return *Slot();
    }

    // Copying the base is refused, so T's own implicit copy constructor is deleted too.
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() = default;

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> instance;
        return instance;
    }
    static std::recursive_mutex& Sync() {
        static std::recursive_mutex m;
        return m;
    }
};
