/*
 * Exercises the crossword generator and the catalogue tools, mostly on maps laid out from the real
 * word bank. The bank is loaded once and shared; a helper lays out eight maps per level from a
 * seed, and the tests hand those maps to the checkers, the measuring functions or the catalogue
 * writer. Many tests then damage a map, a file or a figure on purpose and expect the right fault
 * to be named. Files are written to temporary folders. Two tests run the built mapgen program and
 * need GV_BUILD_DIR to name the build folder.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "Bank.h"
#include "Catalogue.h"
#include "Generator.h"
#include "Layout.h"
#include "Rules.h"
#include "Themes.h"
#include "ToolsTestUtil.h"
#include "wordplay/CrosswordMapValidator.h"

using namespace Quillhaven::Tools;
using Quillhaven::Crossword::CrosswordMap;

namespace {

// The function-local static is loaded on the first call and lives until the program ends, so tests
// may keep references and pointers into its words and synonyms.
const Bank& RealBank() {
    static const Bank BANK = LoadBank((ToolsTest::ContentDir() / "words").string());
    return BANK;
}

// Everything but the seed and the number of levels is fixed here, so two calls with the same
// arguments can be compared as text. One level is eight maps: the default of 2 gives 16.
std::vector<CrosswordMap> Generate(std::uint64_t seed, int levels = 2) {
    GeneratorOptions o;
    o.synonyms = &RealBank().synonyms;
    o.seed = seed;
    o.levels = levels;
    o.attemptsPerMap = 4;
    return GenerateCatalogue(RealBank().words, o);
}

// Joins the JSON of the maps in order, so one string comparison covers both their content and
// their sequence.
std::string AsText(const std::vector<CrosswordMap>& maps) {
    std::string s;
    for (const auto& m : maps) s += m.ToJson(-1) + "\n";
    return s;
}

}  // namespace

TEST(Generator, SameSeedSameMapsOtherSeedOtherMaps) {
    // Guards the comparisons below: with a bank that failed to load, equal results would prove
    // nothing about the seed.
    ASSERT_GT(RealBank().words.size(), 500u);
    auto a = AsText(Generate(7));
    EXPECT_EQ(a, AsText(Generate(7)));
    EXPECT_NE(a, AsText(Generate(8)));
}

TEST(Generator, EveryMapKeepsTheGameAndLayoutAndLevelRules) {
    auto maps = Generate(20260101);
    // Two levels of eight maps. This must stop the test on failure, because maps[3] is indexed
    // further down.
    ASSERT_EQ(maps.size(), 16u);
    // The pointers refer to rows inside the shared bank, which outlives the test. Held rows are
    // left out, so a held word turning up in a map fails the lookup below.
    std::map<std::string, const BankWord*> byWord;
    for (const auto& w : RealBank().words) byWord[w.word] = &w;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < maps.size(); ++i) {
        // Names run parallel to the maps by index; the stale-clue check below relies on the fourth
        // map being called "map3".
        names.push_back("map" + std::to_string(i));
        for (const auto& f : Quillhaven::Crossword::ValidateCrosswordMap(maps[i])) ADD_FAILURE() << names[i] << ": " << f.message;
        for (const auto& f : CheckLayout(maps[i])) ADD_FAILURE() << names[i] << ": " << f;
        // Clue and category come from the bank row of the word.
        for (const auto& w : maps[i].wordDatas) {
            auto it = byWord.find(w->word);
            // Must be an ASSERT: the next lines dereference the iterator, which is not valid to do
            // for a word missing from the bank.
            ASSERT_NE(it, byWord.end()) << w->word;
            EXPECT_EQ(w->info, it->second->clue);
            EXPECT_EQ(static_cast<int>(w->wordType), it->second->category);
        }
        // A crossing counts for both of its words, so 8 crossings among 8 words make 2.0. At 1.6,
        // a map of 10 words needs at least 8 crossings.
        EXPECT_GE(MeasureLayout(maps[i]).CrossingsPerWord(), 1.6) << names[i];
        // Words added after a map was first laid still keep its clues apart.
        for (const auto& f : CheckClueLeaks(maps[i])) ADD_FAILURE() << names[i] << ": " << f;
    }
    for (const auto& f : CheckLevels(maps, names)) ADD_FAILURE() << f;
    std::unordered_map<std::string, int> difficulty;
    for (const auto& w : RealBank().words) difficulty[w.word] = w.difficulty;
    // No two answers of a map share a root, and the rare and hard words are crossed as they must be.
    KnownWords known;
    for (const auto& w : RealBank().words) known.insert(CodePoints(w.word));
    // The comma keeps both steps inside the loop, so held words enter the known set and also get a
    // difficulty, although the generator was not given them.
    for (const auto& w : RealBank().held) known.insert(CodePoints(w.word)), difficulty[w.word] = w.difficulty;
    // The rules point at the local difficulty and known containers, so both must be filled before
    // the checks run and must outlive them.
    const WordRules rules{&difficulty, RealBank().hanja, &RealBank().synonyms, &known};
    for (std::size_t i = 0; i < maps.size(); ++i)
        for (const auto& f : CheckWordRules(maps[i], rules)) ADD_FAILURE() << names[i] << ": " << f.message;
    auto figures = MeasureCatalogue(maps, names, difficulty);
    EXPECT_EQ(figures.repeats, 0) << figures.firstRepeat;
    // Fresh maps carry the bank's clues; one changed afterwards is found.
    std::string stale;
    EXPECT_EQ(StaleClues(maps, names, RealBank().words, stale), 0) << stale;
    // Changes one clue in place, so exactly one answer should now differ from the bank. It has to
    // come after the checks above that expect untouched clues.
    maps[3].wordDatas[1]->info += " (old)";
    EXPECT_EQ(StaleClues(maps, names, RealBank().words, stale), 1);
    EXPECT_EQ(stale, maps[3].wordDatas[1]->word + " (map3)");
    EXPECT_LE(figures.firstLevelMaxDifficulty, 2);
    EXPECT_LE(figures.maxIdiomsInMap, 2) << figures.maxIdiomsMap;
}

TEST(Generator, ATinyBankGivesMapsTheCheckerTurnsDown) {
    Bank bank;
    BankRules rules;
    // Two three-letter words that share one letter, the last of the first and the first of the
    // second, so they can cross but give far too few words for a map.
    CheckBankText("t.tsv", "가나다\t1\t2\t시험용으로 만든 세 글자 낱말 하나\n다라마\t2\t2\t시험용으로 만든 세 글자 낱말 둘\n",
                  rules, bank);
    GeneratorOptions o;
    o.levels = 1;
    o.attemptsPerMap = 2;
    auto maps = GenerateCatalogue(bank.words, o);
    // The generator still returns a full level of eight maps when the bank cannot fill them;
    // judging them is left to CheckLayout.
    ASSERT_EQ(maps.size(), 8u);
    EXPECT_FALSE(CheckLayout(maps[0]).empty());
}

TEST(Catalogue, CheckNamesEveryFaultWithItsFile) {
    ToolsTest::TempDir dir;
    auto good = Generate(3, 1);
    std::string error;
    // Files are numbered from 0001.json, so good[0] becomes 0001.json and good[7] becomes
    // 0008.json.
    ASSERT_TRUE(WriteCatalogue(dir.Path().string(), good, error)) << error;
    std::ostringstream out;
    EXPECT_EQ(CheckMaps({dir.Path().string()}, out), 0) << out.str();

    // A broken document, a gap in the numbering, a word off the board and a lost level rule.
    dir.File("0002.json", "{\"mapSizeX\": 10, \"wordDatas\": [");
    // The folder still holds eight files, but the last one now has a name one too high, which is
    // what the check on the expected name reports.
    std::filesystem::rename(dir.Path() / "0008.json", dir.Path() / "0009.json");
    // Index 2 is the third map, hence the file name 0003.json below.
    auto third = good[2];
    third.wordDatas[0]->x = 12;
    dir.File("0003.json", third.ToJson());
    // Empties the stream, so that the text searched below comes from the second run alone.
    out.str("");
    // A folder and a missing file go in together, to show that a fault in one path does not stop
    // the others from being checked.
    int faults = CheckMaps({dir.Path().string(), (dir.Path() / "missing.json").string()}, out);
    auto text = out.str();
    // A lower bound, because the damaged files can also bring on further faults, such as level
    // rules that no longer hold.
    EXPECT_GE(faults, 4);
    EXPECT_NE(text.find("0002.json: not valid JSON"), std::string::npos) << text;
    EXPECT_NE(text.find("0009.json: expected the name 0008.json"), std::string::npos) << text;
    EXPECT_NE(text.find("0003.json: wordDatas[0]"), std::string::npos) << text;
    EXPECT_NE(text.find("missing.json: no such file or folder"), std::string::npos) << text;

    // One file on its own gets the map rules only.
    out.str("");
    EXPECT_EQ(CheckMaps({(dir.Path() / "0001.json").string()}, out), 0) << out.str();
}

TEST(Catalogue, WritingAShorterCatalogueRemovesTheStagesPastItsEnd) {
    ToolsTest::TempDir dir;
    auto maps = Generate(5, 1);
    std::string error;
    ASSERT_TRUE(WriteCatalogue(dir.Path().string(), maps, error));
    dir.File("README.md", "kept\n");
    // Five maps remain, so 0006.json to 0008.json are leftovers of the first write and must go,
    // while the README, which is not a map, must stay.
    maps.resize(5);
    ASSERT_TRUE(WriteCatalogue(dir.Path().string(), maps, error));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "0005.json"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "0006.json"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "README.md"));
    // What was written reads back as the same map.
    std::string text;
    ASSERT_TRUE(ReadFile((dir.Path() / "0001.json").string(), text));
    CrosswordMap back;
    ASSERT_TRUE(CrosswordMap::FromJson(text, back));
    // Comparing the JSON of both maps covers every field that is written out, without listing them
    // here.
    EXPECT_EQ(back.ToJson(), maps[0].ToJson());
}

TEST(Generator, LayingOutAGivenListUsesOnlyItsWordsAndKeepsTheLayoutRules) {
    // Needs a bank of at least 400 words, since the end iterator is reached by plain addition.
    std::vector<BankWord> list(RealBank().words.begin(), RealBank().words.begin() + 400);
    auto map = LayOutWords(list, 11, 4);
    // Keeps the loops below from passing on an empty map, where they would check nothing.
    ASSERT_GE(map.wordDatas.size(), 2u);
    std::set<std::string> given;
    for (const auto& w : list) given.insert(w.word);
    for (const auto& w : map.wordDatas) EXPECT_TRUE(given.count(w->word)) << w->word;
    EXPECT_TRUE(Quillhaven::Crossword::ValidateCrosswordMap(map).empty());
    for (const auto& f : CheckLayout(map))
        if (f.find("words, allowed") == std::string::npos) ADD_FAILURE() << f;  // a short list may give a small map
    // The same list and numbers must give the same map again, so the result may not depend on
    // anything left over from the first call.
    EXPECT_EQ(LayOutWords(list, 11, 4).ToJson(), map.ToJson());
    EXPECT_TRUE(LayOutWords({}, 11, 4).wordDatas.empty());
}

// The real program on paths it cannot use: a message and an exit, never an uncaught error or a false success.
TEST(Catalogue, ProgramOnPathsItCannotUseEndsWithAFailure) {
    const char* build = std::getenv("GV_BUILD_DIR");
    // Stops before the pointer is turned into a std::string, which is undefined for null.
    ASSERT_NE(build, nullptr);
    std::string exe = std::string(build) + "/tools/mapgen/mapgen";
    ASSERT_TRUE(std::filesystem::exists(exe)) << exe;
    // The first path is a single name of 5000 bytes, beyond the 255 that common file systems
    // allow, so looking it up gives an error other than "not found". The second lies in a folder
    // that does not exist.
    for (const std::string& path : {std::string(5000, 'a'), std::string("/nonexistent/gv-maps/0001.json")}) {
        std::string command = exe;
        command.append(" report ").append(path).append(" >/dev/null 2>&1");
        // The result is a wait status, not an exit code, so it has to be read through the
        // WIFEXITED and WEXITSTATUS macros.
        int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status)) << path.substr(0, 40);
    }
    // Laying out lists into a folder that cannot be made: a failure, not "laid out".
    ToolsTest::TempDir dir;
    dir.File("lists/a.tsv", "철학\t1\t2\t세계와 인간 삶의 근본 원리를 따지는 학문\n");
    // An ordinary file stands where a parent folder is needed, so creating "file/out" under it has
    // to fail.
    auto blocker = dir.File("file", "");
    int status =
        std::system((exe + " layout " + (dir.Path() / "lists").string() + " " + blocker + "/out >/dev/null 2>&1").c_str());
    // WEXITSTATUS has a meaning only after a normal exit, so this is settled first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST(Catalogue, EachGoalTheFiguresMissIsNamed) {
    // These figures pass every goal, some by a narrow margin: 0.46 against 0.45 for mean board
    // use. Each case below can then spoil one figure and expect one message. Fields not set here
    // keep their defaults, which must pass too.
    CatalogueFigures good;
    good.maps = 160;
    good.meanBoardUse = 0.46;
    good.minBoardUse = 0.40;
    good.crossedShare = 0.56;
    good.twoSyllableShare = 0.3;
    good.idiomShare = 0.1;
    good.maxIdiomsInMap = 2;
    good.spearman = 0.95;
    good.firstLevelMaxDifficulty = 2;
    CatalogueGoals goals;
    goals.minMeanBoardUse = 0.45;
    goals.minMapBoardUse = 0.38;
    goals.minCrossedShare = 0.55;
    // The baseline has to be clean, or the count of one in the loop below would not point to the
    // spoiled figure.
    EXPECT_TRUE(MissedGoals(good, goals).empty());
    struct Case {
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*spoil)(CatalogueFigures&);
        const char* message;
    } cases[] = {
        {[](CatalogueFigures& f) { f.repeats = 3, f.firstRepeat = "국제기구 (0009.json)"; }, "3 answer(s) repeat"},
        {[](CatalogueFigures& f) { f.meanBoardUse = 0.34; }, "board use 34.0 % on average"},
        {[](CatalogueFigures& f) { f.minBoardUse = 0.2, f.minBoardUseMap = "0047.json"; }, "0047.json uses 20.0 %"},
        {[](CatalogueFigures& f) { f.crossedShare = 0.48; }, "crossed letters 48.0 %"},
        {[](CatalogueFigures& f) { f.twoSyllableShare = 0.001; }, "two-syllable answers 0.1 %"},
        {[](CatalogueFigures& f) { f.idiomShare = 0.17; }, "four-syllable idioms 17.0 %"},
        {[](CatalogueFigures& f) { f.maxIdiomsInMap = 6, f.maxIdiomsMap = "0003.json"; }, "0003.json holds 6"},
        {[](CatalogueFigures& f) { f.spearman = -0.05; }, "Spearman -0.050"},
        {[](CatalogueFigures& f) { f.firstLevelMaxDifficulty = 4; }, "difficulty 4, at most 2"},
        {[](CatalogueFigures& f) { f.unknownDifficulty = 2; }, "not in the bank"},
    };
    for (const auto& c : cases) {
        // Starts from a fresh copy, so the damage of one case does not carry over into the next.
        CatalogueFigures f = good;
        c.spoil(f);
        auto missed = MissedGoals(f, goals);
        // Exactly one message shows that the spoiled figure is reported and trips no other goal;
        // it also makes missed[0] valid to read.
        ASSERT_EQ(missed.size(), 1u) << c.message;
        EXPECT_NE(missed[0].find(c.message), std::string::npos) << missed[0];
    }
}

TEST(Catalogue, FiguresCountRepeatsIdiomsAndTheDifficultyCurve) {
    EXPECT_DOUBLE_EQ(Spearman({1, 2, 3, 4}, {10, 20, 30, 40}), 1.0);
    EXPECT_DOUBLE_EQ(Spearman({1, 2, 3, 4}, {4, 3, 2, 1}), -1.0);
    // A list of equal values has no spread, so the usual formula would divide by zero; the result
    // is defined as 0.
    EXPECT_DOUBLE_EQ(Spearman({1, 2, 3}, {5, 5, 5}), 0.0);
    // The second list gets the ranks 1.5, 1.5, 3.5, 3.5. Against 1, 2, 3, 4 the products of
    // deviations sum to 4, and 4 / sqrt(5 * 4) is about 0.894.
    EXPECT_NEAR(Spearman({1, 2, 3, 4}, {1, 1, 2, 2}), 0.894, 0.001);  // ties take their mean rank

    auto maps = Generate(9, 1);
    std::unordered_map<std::string, int> difficulty;
    for (const auto& w : RealBank().words) difficulty[w.word] = w.difficulty;
    // The names can all be alike here, since no repeat is expected; the copy added later gets its
    // own name so that the message can be told apart.
    std::vector<std::string> names(maps.size(), "m");
    auto f = MeasureCatalogue(maps, names, difficulty);
    EXPECT_EQ(f.repeats, 0);
    EXPECT_LE(f.maxIdiomsInMap, 2);
    EXPECT_LE(f.firstLevelMaxDifficulty, 2);
    EXPECT_EQ(f.unknownDifficulty, 0);
    // The same map twice: every answer of the second copy is a repeat, its idioms count twice.
    maps.push_back(maps[0]);
    names.push_back("copy");
    auto twice = MeasureCatalogue(maps, names, difficulty);
    // The first copy counts as the original, so the repeats equal the number of answers in one
    // map, not two.
    EXPECT_EQ(twice.repeats, static_cast<int>(maps[0].wordDatas.size()));
    EXPECT_NE(twice.firstRepeat.find("(copy)"), std::string::npos);
    difficulty.erase(maps[0].wordDatas[0]->word);
    // The erased word stands in the first map and in its copy, and the check for no repeats above
    // rules out any other map, so it is counted twice.
    EXPECT_EQ(MeasureCatalogue(maps, names, difficulty).unknownDifficulty, 2);
}

// The shortage lines count what the maps left unused and say when a level falls below the board goals.
TEST(Catalogue, ShortageCountsTheUnusedWordsAndNamesAShortLevel) {
    auto maps = Generate(3, 1);
    std::vector<std::string> names;
    // The names run from 0010.json to 0017.json, so the expected range "0010-0017" has to come
    // from the names and not from the positions in the list.
    for (std::size_t i = 0; i < maps.size(); ++i) names.push_back("00" + std::to_string(10 + i) + ".json");
    std::set<std::string> inMaps;
    // The lowest count starts at 90, the number of cells of a 10 by 9 board, so the first map can
    // lower it.
    int cells = 0, lowest = 90;
    for (const auto& m : maps) {
        for (const auto& w : m.wordDatas) inMaps.insert(w->word);
        int c = MeasureLayout(m).filledCells;
        cells += c;
        lowest = std::min(lowest, c);
    }
    int unused[6] = {};
    // Works out the expected figures independently of PrintShortage. The clamp puts words longer
    // than five syllables in the last group; slots 0 and 1 of the array stay unused.
    for (const auto& w : RealBank().words)
        if (w.difficulty == 1 && !inMaps.count(w.word)) ++unused[std::clamp(static_cast<int>(w.letters.size()), 2, 5)];
    std::string d1 = "d1 " + std::to_string(unused[2]) + "/" + std::to_string(unused[3]) + "/" + std::to_string(unused[4]) + "/" +
                     std::to_string(unused[5]);

    std::ostringstream out;
    PrintShortage(maps, names, RealBank().words, CatalogueGoals{}, out);
    auto text = out.str();
    EXPECT_NE(text.find("level  1 0010-0017"), std::string::npos) << text;
    // The space after the figures matters: without it, an expected "/1" at the end would also
    // match "/12".
    EXPECT_NE(text.find("after the catalogue, by 2/3/4/5 syllables:  " + d1 + " "), std::string::npos) << text;
    // The level is short if its eight maps fill fewer than 328 cells together, 41 on average, or
    // if one map fills fewer than 35. It is computed rather than fixed, so the test holds whether
    // or not the current bank fills the boards.
    bool isShort = cells < 41 * 8 || lowest < 35;
    EXPECT_EQ(text.find("SHORT") != std::string::npos, isShort) << text;

    // Goals every board meets: nothing is short.
    CatalogueGoals easy;
    easy.minMeanBoardUse = easy.minMapBoardUse = 0.05;
    // Clears the first report, which may hold the very word "SHORT" that must be absent now.
    out.str("");
    PrintShortage(maps, names, RealBank().words, easy, out);
    EXPECT_EQ(out.str().find("SHORT"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("more words"), std::string::npos) << out.str();
}

TEST(Generator, DifficultyRisesLevelByLevel) {
    auto maps = Generate(13, 3);
    ASSERT_EQ(maps.size(), 24u);
    std::unordered_map<std::string, int> difficulty;
    for (const auto& w : RealBank().words) difficulty[w.word] = w.difficulty;
    double levelMean[3] = {};
    for (int level = 0; level < 3; ++level) {
        int n = 0;
        // Level 0 covers maps 0 to 7, level 1 covers 8 to 15, and level 2 covers 16 to 23.
        for (int m = level * 8; m < level * 8 + 8; ++m)
            for (const auto& w : maps[static_cast<std::size_t>(m)].wordDatas) levelMean[level] += difficulty.at(w->word), ++n;
        levelMean[level] /= n;
    }
    EXPECT_LT(levelMean[0], levelMean[1]);
    EXPECT_LT(levelMean[1], levelMean[2]);
    std::vector<std::string> names(maps.size(), "m");
    // A value below 1 leaves room for single maps out of order, as long as the catalogue as a
    // whole still rises.
    EXPECT_GE(MeasureCatalogue(maps, names, difficulty).spearman, 0.6);
}

TEST(Generator, ALevelsMapsLeanToItsTheme) {
    const std::vector<Theme> themes{{"동물과 자연", {"동물", "나무", "바다"}, {3}}};
    GeneratorOptions o;
    o.levels = 1;
    o.attemptsPerMap = 4;
    // The same options, seed included, are used for both runs, so the theme is the only difference
    // between them.
    auto plain = GenerateCatalogue(RealBank().words, o);
    // The options keep a pointer, so the list of themes must outlive the second run.
    o.themes = &themes;
    auto themed = GenerateCatalogue(RealBank().words, o);
    // The plain maps are measured against the same theme, because some of their words fit it by
    // chance; only the gain over that share counts.
    auto without = MeasureTheme(themes[0], plain), with = MeasureTheme(themes[0], themed);
    EXPECT_GT(with.share, without.share + 0.1) << without.share << " -> " << with.share;
    EXPECT_GE(with.mapsFollowing, MIN_THEMED_MAPS);
}

// An edited clue reaches the maps without laying them out again; an answer gone from the bank
// stops the refresh and leaves every map as it was.
TEST(Catalogue, RefreshBringsInTheBanksCluesAndKeepsEveryLayout) {
    namespace fs = std::filesystem;
    const char* build = std::getenv("GV_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    ToolsTest::TempDir dir;
    // Works on copies, because both the bank rows and the maps are rewritten below.
    fs::copy(ToolsTest::ContentDir() / "words", dir.Path() / "words");
    fs::copy(ToolsTest::ContentDir() / "maps", dir.Path() / "maps");
    auto mapAt = [&](int n) {
        std::string text;
        CrosswordMap map;
        char name[16];
        std::snprintf(name, sizeof name, "%04d.json", n);
        // An EXPECT, since the ASSERT macros return without a value and cannot be used in a lambda
        // that returns a map.
        EXPECT_TRUE(ReadFile((dir.Path() / "maps" / name).string(), text) && CrosswordMap::FromJson(text, map)) << name;
        return map;
    };
    // Rewrites the bank row of a word: a new clue, or (empty) no row at all.
    auto setRow = [&](const std::string& word, const std::optional<std::string>& clue) {
        for (const auto& e : fs::directory_iterator(dir.Path() / "words")) {
            // The cast is needed because isdigit is undefined for negative values, which a plain
            // char can hold in a non-ASCII name.
            if (!std::isdigit(static_cast<unsigned char>(e.path().filename().string()[0]))) continue;  // not synonyms or themes
            std::string text, out, line;
            ASSERT_TRUE(ReadFile(e.path().string(), text));
            std::istringstream lines(text);
            while (std::getline(lines, line)) {
                // The tab is part of the match, so a longer word that merely begins with this one
                // is left alone.
                if (line.rfind(word + "\t", 0) == 0) {
                    if (!clue) continue;
                    std::vector<std::string> f;
                    std::istringstream cells(line);
                    for (std::string c; std::getline(cells, c, '\t');) f.push_back(c);
                    // The clue is the fourth tab-separated column; at() throws if a row has fewer,
                    // rather than writing past the end.
                    f.at(3) = *clue;
                    line.clear();
                    for (std::size_t i = 0; i < f.size(); ++i) line += (i ? "\t" : "") + f[i];
                }
                out += line + "\n";
            }
            // The temporary stream is closed at the end of the statement, so the new text is on
            // disk before mapgen reads it.
            std::ofstream(e.path(), std::ios::binary) << out;
        }
    };
    auto refresh = [&] {
        const std::string run = std::string(build) + "/tools/mapgen/mapgen refresh --bank " + (dir.Path() / "words").string() +
                                " " + (dir.Path() / "maps").string() + " >/dev/null 2>&1";
        int status = std::system(run.c_str());
        // Gives -1 for anything but a normal exit, which matches neither of the exit codes
        // expected below.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const CrosswordMap first = mapAt(1), second = mapAt(2);
    const std::string a = first.wordDatas.at(0)->word, b = second.wordDatas.at(0)->word;
    setRow(a, "새로 고친 풀이 한 줄");
    ASSERT_EQ(refresh(), 0);
    CrosswordMap after = mapAt(1);
    EXPECT_EQ(after.wordDatas.at(0)->info, "새로 고친 풀이 한 줄");
    // Puts the old clue back, so that comparing the whole JSON shows whether a position, a
    // direction or another clue was touched.
    after.wordDatas.at(0)->info = first.wordDatas.at(0)->info;
    EXPECT_EQ(after.ToJson(-1), first.ToJson(-1)) << "only the clue may change";
    // This also needs the stored maps to match the bank beforehand: a clue already out of date in
    // the second map would be refreshed and show up here.
    EXPECT_EQ(mapAt(2).ToJson(-1), second.ToJson(-1));

    setRow(a, std::nullopt);
    // Gives the second map a real change waiting to be written. Without it, that map would look
    // the same whether the refresh stopped before writing or not.
    setRow(b, "다른 풀이 한 줄");
    EXPECT_EQ(refresh(), 1);
    EXPECT_EQ(mapAt(2).ToJson(-1), second.ToJson(-1)) << "a refused refresh wrote a map";
}
