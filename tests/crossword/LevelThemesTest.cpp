/*
 * Checks how level titles are parsed from tab-separated text and looked up in the shipped
 * catalogue. Parse skips the # line, strips a carriage return and stops at the first line that
 * breaks the numbering or lacks a title.
 */
#include <gtest/gtest.h>

#include "crossword/LevelThemes.h"
#include "engine/Resources.h"

using namespace Quillhaven;
using Quillhaven::Crossword::LevelThemes;

TEST(LevelThemes, TitlesAreReadLevelByLevelAndABrokenLineEndsThem) {
    struct Case {
        const char* text;
        std::vector<std::string> titles;
    } cases[] = {
        {"# head\n1\t설날과 새해\r\n2\t한겨울 풍경\n", {"설날과 새해", "한겨울 풍경"}},
        {"1\t설날과 새해\n3\t봄이 오는 길\n", {"설날과 새해"}},  // a level missing: what follows is not its
        {"1\t설날과 새해\n2\t\n3\t봄\n", {"설날과 새해"}},
        {"1 설날과 새해\n", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(LevelThemes::Parse(c.text), c.titles) << c.text;
}

TEST(LevelThemes, TheShippedCatalogueHasATitleForEveryLevel) {
    // The content path is global, so it is put back at the end for later tests.
    std::string saved = Engine::Resources::ContentPath();
    Engine::Resources::SetContentPath(std::string(GV_TEST_DATA_DIR) + "/../../content");
    EXPECT_FALSE(LevelThemes::TitleOf(0).empty());
    EXPECT_FALSE(LevelThemes::TitleOf(19).empty());
    // Indices count from 0, so 19 is the twentieth level; outside the range the title is empty.
    EXPECT_EQ(LevelThemes::TitleOf(20), "");
    EXPECT_EQ(LevelThemes::TitleOf(-1), "");
    Engine::Resources::SetContentPath(saved);
}
