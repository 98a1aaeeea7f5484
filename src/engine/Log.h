#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

// The engine's log. Lines go to stderr unless a sink is installed (tests capture them).
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);
    // The text as a log line holds it: bytes that are no UTF-8 and control characters other than
    // line break and tab are written \xNN.
    static std::string Escape(std::string_view text);
    // Returns the previous sink; an empty sink restores stderr.
    static Sink SetSink(Sink sink);
};

}  // namespace Engine
