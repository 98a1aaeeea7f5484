/*
 * Sends log lines to one sink shared by the whole process, or to stderr while that sink is empty.
 */
#include "engine/Log.h"

#include <cstdio>

namespace Engine {
namespace {
// A function-local static is built on first use, so even logging from another static's constructor
// finds a ready sink.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    auto& sink = CurrentSink();
    if (sink) {
        sink(level, std::string(text));
        return;
    }
    const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
    // A string_view need not end in a null, so its length is passed along with the pointer.
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
}

Log::Sink Log::SetSink(Sink sink) {
    auto old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

}  // namespace Engine
