#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <vector>

namespace Engine {

// An ordered list of callbacks. Adding appends; removing takes out the most recently added equal
// entry (same object and same operation); raising calls the entries in the order they were added.
// Entries added with a plain callable and no key can only be removed by Clear().
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    struct Key {
        const void* object = nullptr;
        const std::type_info* type = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        bool operator==(const Key& o) const { return object == o.object && type == o.type && method == o.method; }
    };

    template <class T, class R, class... A>
    static Key MakeKey(T* object, R (T::*method)(A...)) {
        Key k;
        k.object = object;
        k.type = &typeid(method);
        static_assert(sizeof(method) <= sizeof(k.method));
        std::memcpy(k.method.data(), &method, sizeof(method));
        return k;
    }

    // Subscribes a member function of an object; remove it again with the same pair.
    template <class T, class R, class... A>
    void Add(T* object, R (T::*method)(A...)) {
        entries.push_back({MakeKey(object, method), [object, method](Args... args) { (object->*method)(args...); }});
    }
    template <class T, class R, class... A>
    void Remove(T* object, R (T::*method)(A...)) {
        RemoveKey(MakeKey(object, method));
    }

    // Subscribes a callable under an explicit token (any address the caller owns).
    void Add(const void* token, Callback callback) {
        Key k;
        k.object = token;
        entries.push_back({k, std::move(callback)});
    }
    void Remove(const void* token) {
        Key k;
        k.object = token;
        RemoveKey(k);
    }
    // Subscribes an anonymous callable.
    void Add(Callback callback) { entries.push_back({Key{}, std::move(callback)}); }

    void RemoveKey(const Key& key) {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (it->key == key) {
                entries.erase(std::next(it).base());
                return;
            }
        }
    }

    // Calls every subscriber in order. A copy is raised so handlers may (un)subscribe while it runs.
    void Invoke(Args... args) const {
        if (entries.empty()) return;
        auto copy = entries;
        for (auto& e : copy) e.callback(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool Empty() const { return entries.empty(); }
    std::size_t Count() const { return entries.size(); }
    void Clear() { entries.clear(); }

private:
    struct Entry {
        Key key;
        Callback callback;
    };
    std::vector<Entry> entries;
};

}  // namespace Engine
