/*
 * Words the warning for a state argument of the wrong type; nothing is thrown, and ArgAt then
 * returns nullptr as it does for a missing argument.
 */
#include "framework/StateMachine.h"

#include "engine/Log.h"
#include "foundation/TypeName.h"

namespace Quillhaven::StateMachine {

namespace {
// std::string's demangled name is long and says nothing more.
std::string ReadableName(const std::type_info& type) {
    if (type == typeid(std::string)) return "std::string";
    return FullTypeName(type);
}
}  // namespace

void ReportArgMismatch(std::string_view reader, std::size_t index, const std::type_info& held, const std::type_info& wanted) {
    // An empty reader, the default in ArgAt, is worded as "An argument list".
    Engine::Log::Warning(std::string(reader.empty() ? "An argument list" : reader) + ": argument " + std::to_string(index) +
                         " is " + ReadableName(held) + ", not the " + ReadableName(wanted) + " it expects; it is ignored");
}

}  // namespace Quillhaven::StateMachine
