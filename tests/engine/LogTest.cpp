#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"

using Engine::Log;

// Lines quote bytes of damaged files and of servers: the log gets them escaped, never raw.
TEST(Log, BytesThatAreNoTextAreEscaped) {
    struct Case {
        std::string raw;
        std::string logged;
    } cases[] = {
        {"save.dat: 가로세로 ok", "save.dat: 가로세로 ok"},
        {"two\nlines\tand a tab", "two\nlines\tand a tab"},
        {"last read: '\xFF\xFE{'", "last read: '\\xFF\\xFE{'"},
        {"cut \xEA\xB0", "cut \\xEA\\xB0"},                       // a Hangul syllable cut after two bytes
        {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},             // '/' in two bytes
        {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},  // no character in UTF-8
        {"a real \xEF\xBF\xBD stays", "a real \xEF\xBF\xBD stays"},
        {"colour \x1B[31mred\x7F\r", "colour \\x1B[31mred\\x7F\\x0D"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
    };
    std::vector<std::string> lines;
    auto old = Log::SetSink([&](Engine::LogLevel, const std::string& line) { lines.push_back(line); });
    for (const auto& c : cases) {
        lines.clear();
        Log::Warning(c.raw);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.logged);
    }
    Log::SetSink(old);
}
