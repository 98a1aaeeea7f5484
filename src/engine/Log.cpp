#include "engine/Log.h"

#include <cstdio>

#include "engine/TextMetrics.h"

namespace Engine {
namespace {
// A function-local static is built on first use, so even logging from another static's constructor
// finds a ready sink.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
}  // namespace

std::string Log::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    auto hex = [&out](unsigned char c) {
        static const char DIGITS[] = "0123456789ABCDEF";
        out.append("\\x").push_back(DIGITS[c >> 4]);
        out.push_back(DIGITS[c & 15]);
    };
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F)
                hex(c);
            else
                out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        std::size_t next = i;
        char32_t cp = DecodeUtf8At(text, next);
        if (cp == 0xFFFD && text.substr(i, 3) != "\xEF\xBF\xBD") {
            hex(c);  // a byte that starts no character: one escape, and on from the next byte
            ++i;
            continue;
        }
        out.append(text.substr(i, next - i));
        i = next;
    }
    return out;
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view raw) {
    // Lines quote file names, headers and bits of damaged files: whatever they hold, the log gets
    // valid UTF-8 without control characters.
    const std::string text = Escape(raw);
    auto& sink = CurrentSink();
    if (sink) {
        sink(level, text);
        return;
    }
    const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
}

Log::Sink Log::SetSink(Sink sink) {
    auto old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

}  // namespace Engine
