// Every character the game can show from its content has a glyph in the shipped font: a missing
// one is drawn as an empty box (a Hanja in its traditional form where the font has only the
// Korean standard one, say).
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "BuildSettings.h"
#include "engine/TextMetrics.h"

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(ContentGlyphs, WordsMapsAndDailyFilesHaveAGlyphForEveryCharacter) {
    const fs::path content = fs::path(Quillhaven::BuildSettings::SOURCE_DIR) / "content";
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, "/usr/share/fonts/truetype/nanum/NanumGothic.ttf", 0, &face), 0);

    std::map<char32_t, std::set<std::string>> missing;  // character -> files showing it
    int files = 0;
    for (const char* folder : {"words", "maps", "daily/crossword"}) {
        for (const auto& entry : fs::recursive_directory_iterator(content / folder)) {
            if (!entry.is_regular_file()) continue;
            ++files;
            std::string text = Slurp(entry.path());
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);) {
                if (line.rfind('#', 0) == 0) continue;  // a file's comment is not shown
                for (char32_t c : Engine::DecodeUtf8(line))
                    if (c >= 0x20 && FT_Get_Char_Index(face, c) == 0) missing[c].insert(entry.path().filename().string());
            }
        }
    }
    EXPECT_GT(files, 100);
    for (const auto& [c, where] : missing)
        ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << " (" << Engine::EncodeUtf8(c) << ") has no glyph; in "
                      << *where.begin() << (where.size() > 1 ? " and " + std::to_string(where.size() - 1) + " more" : "");
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

}  // namespace
