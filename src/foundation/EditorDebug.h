/*
 * Turns values into text and hands them to the engine log at information, warning or error level.
 * The logging calls build a complete string first, through ToString, WithContext or Format, and
 * then pass it to the one shared Logger, whose logEnabled flag decides whether it reaches
 * Engine::Log. Everything is static, so that flag and drawVerbose are the only state, shared by
 * all callers. Drawing requests take the same path through Log, so they need both switches on.
 */
#pragma once
#include <exception>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Log.h"
#include "engine/Math.h"

namespace Quillhaven {

// A logging facade over the engine's log (no flow of the game uses it). Formats take {0}, {1}, ...
// Asserts compile to nothing. Drawing calls have no debug renderer to reach on this engine and
// only note the request at information level when verbose drawing is switched on.
class EditorDebug {
public:
    // The flag is tested only after the caller has built its text, so switching logging off
    // silences the output but does not save the formatting work.
    struct Logger {
        bool logEnabled = true;
        void Write(Engine::LogLevel level, std::string_view text) const {
            if (logEnabled) Engine::Log::Write(level, text);
        }
    };

    // The default logger, taken once on first use.
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    static Logger& logger() {
        // Returned by reference: setting logEnabled on the result affects every later call in the
        // process.
        static Logger l;
        return l;
    }
#ifdef NDEBUG
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    static constexpr bool isDebugBuild = false;
#else
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    static constexpr bool isDebugBuild = true;
#endif
    static inline bool drawVerbose = false;

    template <class T>
    static void Log(const T& message) {
        logger().Write(Engine::LogLevel::Info, ToString(message));
    }
    // The second argument is a context put in brackets after the message, not a value for a
    // placeholder: Log("Saved", 3) writes "Saved (3)". Use LogFormat to fill in {0}.
    template <class T, class C>
    static void Log(const T& message, const C& context) {
        logger().Write(Engine::LogLevel::Info, WithContext(message, context));
    }
    template <class T>
    static void LogWarning(const T& message) {
        logger().Write(Engine::LogLevel::Warning, ToString(message));
    }
    template <class T, class C>
    static void LogWarning(const T& message, const C& context) {
        logger().Write(Engine::LogLevel::Warning, WithContext(message, context));
    }
    template <class T>
    static void LogError(const T& message) {
        logger().Write(Engine::LogLevel::Error, ToString(message));
    }
    template <class T, class C>
    static void LogError(const T& message, const C& context) {
        logger().Write(Engine::LogLevel::Error, WithContext(message, context));
    }
    // Only the what() text is logged; the exception's type is not recorded.
    static void LogException(const std::exception& e) { logger().Write(Engine::LogLevel::Error, e.what()); }
    template <class C>
    static void LogException(const std::exception& e, const C& context) {
        logger().Write(Engine::LogLevel::Error, WithContext(e.what(), context));
    }

    template <class... A>
    static void LogFormat(std::string_view format, const A&... args) {
        logger().Write(Engine::LogLevel::Info, Format(format, args...));
    }
    template <class... A>
    static void LogWarningFormat(std::string_view format, const A&... args) {
        logger().Write(Engine::LogLevel::Warning, Format(format, args...));
    }
    template <class... A>
    static void LogErrorFormat(std::string_view format, const A&... args) {
        logger().Write(Engine::LogLevel::Error, Format(format, args...));
    }

    // These are functions, not macros, so argument expressions are still evaluated at the call. A
    // false condition neither logs nor stops the program.
    template <class... A>
    static void Assert(const A&...) {}
    template <class... A>
    static void AssertFormat(const A&...) {}
    template <class... A>
    static void LogAssertion(const A&...) {}
    template <class... A>
    static void LogAssertionFormat(const A&...) {}

    // The colour and the two unnamed arguments after it are accepted but ignored. The text is
    // built only when drawVerbose is on.
    static void DrawLine(Engine::Vector3 start, Engine::Vector3 end, Engine::Color = Engine::Color::White(), float = 0,
                         bool = true) {
        if (drawVerbose) Log("DrawLine " + ToString(start) + " -> " + ToString(end));
    }
    // The second vector is written after a plus sign because it is an offset from start, not an
    // end point.
    static void DrawRay(Engine::Vector3 start, Engine::Vector3 dir, Engine::Color = Engine::Color::White(), float = 0,
                        bool = true) {
        if (drawVerbose) Log("DrawRay " + ToString(start) + " + " + ToString(dir));
    }
    // No debugger pause or console to clear outside an editor.
    static void Break() {}
    static void DebugBreak() {}
    static void ClearDeveloperConsole() {}

    // "{0} of {1}" with the arguments written in; unknown indices stay as written.
    template <class... A>
    static std::string Format(std::string_view format, const A&... args) {
        // The extra empty string keeps the array from having zero length when there are no
        // arguments; the index check below never lets it be used.
        std::string parts[] = {ToString(args)..., std::string()};
        std::string out;
        for (std::size_t i = 0; i < format.size(); ++i) {
            if (format[i] == '{') {
                std::size_t close = format.find('}', i);
                // Requires at least one character between the braces, so "{}" is copied as it
                // stands.
                if (close != std::string_view::npos && close > i + 1) {
                    std::string_view digits = format.substr(i + 1, close - i - 1);
                    // With "{{0}" the text up to the first closing brace is "{0", which is not all
                    // digits, so the first brace is copied and the next pass replaces "{0}".
                    if (digits.find_first_not_of("0123456789") == std::string_view::npos) {
                        std::size_t n = std::stoul(std::string(digits));
                        if (n < sizeof...(A)) {
                            out += parts[n];
                            // Jumps to the closing brace, and the loop's increment steps past it.
                            // Inserted text goes only to the output, so braces inside an argument
                            // are not expanded again.
                            i = close;
                            continue;
                        }
                    }
                }
            }
            out += format[i];
        }
        return out;
    }

    template <class T>
    static std::string ToString(const T& v) {
        // The choice is made at compile time, so Vector3 needs no stream operator, while any other
        // type passed here must have one. Default stream formatting applies: a bool prints as 1 or
        // 0, and floats keep six significant digits.
        if constexpr (std::is_same_v<T, Engine::Vector3>) {
            return "(" + ToString(v.x) + ", " + ToString(v.y) + ", " + ToString(v.z) + ")";
        } else {
            std::ostringstream s;
            s << v;
            return s.str();
        }
    }

private:
    template <class T, class C>
    static std::string WithContext(const T& message, const C& context) {
        return ToString(message) + " (" + ToString(context) + ")";
    }
};

}  // namespace Quillhaven
