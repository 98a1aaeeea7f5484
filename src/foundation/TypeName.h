#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace Quillhaven {

// The full name of a type, namespaces included ("Quillhaven::Crossword::GameMgr").
inline std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}
template <class T>
std::string FullTypeName() {
    return FullTypeName(typeid(T));
}

// The name without its namespaces ("GameMgr").
template <class T>
std::string ShortTypeName() {
    std::string full = FullTypeName<T>();
    // Template arguments may hold "::" themselves; cut only before the outermost name.
    std::size_t end = full.find('<');
    std::size_t cut = full.rfind("::", end == std::string::npos ? std::string::npos : end);
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

}  // namespace Quillhaven
