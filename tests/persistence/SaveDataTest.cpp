// The save record's JSON: member order, reading rules, and the records a damaged file may hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "persistence/SaveData.h"

namespace {
using namespace Quillhaven::Crossword::Save;

// Builds the 11 pairs that the reader keeps as a full list. Right answers never exceed questions
// (base 1 gives 1 of 1, 2 of 3, up to 11 of 21), so reading them back clamps nothing.
std::vector<RightAnswerCountData> Counts(int base) {
    std::vector<RightAnswerCountData> c;
    for (int i = 0; i < 11; ++i) c.push_back({base + i, base + 2 * i});
    return c;
}

TEST(SaveDataJson, ANewRecordIsWrittenExactly) {
    // The comparison is on the exact text, so it pins the defaults, coin 200 and loginType 0,
    // together with the member order and the lack of spaces. The order matters to
    // ADamagedFirstBlockIsRestored, which relies on completeDatas coming first.
    EXPECT_EQ(ToJson(SaveData{}),
              R"({"completeDatas":[],"levelDatas":[],"coin":200,"playedCommonSenseTest":false,"loginType":0})");
}

TEST(SaveDataJson, MembersKeepTheirOrderAtEveryLevel) {
    SaveData d;
    d.completeDatas = {true, false};
    d.levelDatas.push_back(std::make_shared<LevelData>(LevelData{true, {{3, 4}}}));
    d.coin = 7;
    d.playedCommonSenseTest = true;
    d.loginType = SaveData::LoginType::Google;
    EXPECT_EQ(ToJson(d), R"({"completeDatas":[true,false],"levelDatas":[{"completed":true,"rightAnswerCountDatas":)"
                         R"([{"rightAnswerCount":3,"answerCount":4}]}],"coin":7,"playedCommonSenseTest":true,"loginType":2})");
}

TEST(SaveDataJson, ARecordReadsBackAsWritten) {
    SaveData d;
    d.completeDatas = {true, true, false, true};
    d.levelDatas = {std::make_shared<LevelData>(LevelData{true, Counts(1)}), std::make_shared<LevelData>()};
    // The largest 32-bit value is still in range and comes back as it is; one more would be
    // clamped with a warning.
    d.coin = 2147483647;
    d.loginType = SaveData::LoginType::Guest;
    auto back = SaveDataFromJson(ToJson(d));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->SameAs(d));
}

TEST(SaveDataJson, MissingUnknownAndNullMembers) {
    // A null list reads as empty, an unknown member is skipped and an empty level object becomes
    // an unfinished level, so the level list keeps its length of 2.
    auto d = SaveDataFromJson(R"({"completeDatas":null,"levelDatas":[{"completed":true},{}],"extra":{"x":[1]},"loginType":1})");
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->completeDatas.empty());
    ASSERT_EQ(d->levelDatas.size(), 2u);
    EXPECT_TRUE(d->levelDatas[0]->completed);
    EXPECT_FALSE(d->levelDatas[1]->completed);
    EXPECT_EQ(d->coin, 200);  // a record without coin starts with 200
    EXPECT_FALSE(d->playedCommonSenseTest);
    EXPECT_EQ(d->loginType, SaveData::LoginType::Guest);
}

TEST(SaveDataJson, EmptyTextAndNullHoldNoRecord) {
    // These give a null pointer, not an exception, so a caller can tell an absent record from a
    // text that is broken.
    for (const char* text : {"", "  \n", "null", " null "}) EXPECT_EQ(SaveDataFromJson(text), nullptr) << '"' << text << '"';
    EXPECT_EQ(ProgressStoreFromJson(""), nullptr);
    EXPECT_EQ(ProgressStoreFromJson("null"), nullptr);
}

TEST(SaveDataJson, OnlyATextThatIsNoObjectRaises) {
    // Raising is kept for text that does not parse as one whole JSON object: a cut-off object, a
    // list, a number, a string, and an object followed by a brace too many.
    for (const char* text : {R"({"coin":)", R"([1,2])", R"(200)", R"("save")", R"({"coin":1}})"})
        EXPECT_ANY_THROW(SaveDataFromJson(text)) << text;
}

// One bad member costs that member only: it takes its new-record value (or the nearest value in
// range) with a warning naming it, and the members around it are kept.
TEST(SaveDataJson, ABadMemberTakesItsDefaultAndTheRestIsKept) {
    const std::string rest = R"("completeDatas":[true,true,false],"playedCommonSenseTest":true)";
    // A coin out of range goes to the nearer bound (-50 to 0, 2147483648 to 2147483647), but a
    // loginType out of range has no meaningful neighbour and becomes None. For a repeated member
    // the last value wins, 9 over 5.
    struct Case {
        const char* member;
        std::int32_t coin;
        SaveData::LoginType login;
        const char* warning;
    } cases[] = {
        {R"("coin":"777")", 200, SaveData::LoginType::None, "coin is string, expected a 32-bit integer; 200 is used"},
        {R"("coin":1.5)", 200, SaveData::LoginType::None, "coin is number, expected a 32-bit integer"},
        {R"("coin":null)", 200, SaveData::LoginType::None, "coin is null"},
        {R"("coin":-50)", 0, SaveData::LoginType::None, "coin -50 is below 0 and is read as 0"},
        {R"("coin":2147483648)", 2147483647, SaveData::LoginType::None, "coin 2147483648 is above 2147483647"},
        {R"("coin":5,"coin":9)", 9, SaveData::LoginType::None, "member \"coin\" appears twice"},
        {R"("loginType":99)", 200, SaveData::LoginType::None, "loginType 99 is no sign-in choice"},
        {R"("loginType":-1)", 200, SaveData::LoginType::None, "loginType -1 is no sign-in choice"},
        {R"("loginType":"Google")", 200, SaveData::LoginType::None, "loginType is string"},
        {R"("loginType":2)", 200, SaveData::LoginType::Google, nullptr},
    };
    for (const auto& c : cases) {
        std::string text = "{" + rest + "," + c.member + "}";
        std::vector<std::string> warnings;
        auto d = SaveDataFromJson(text, &warnings);
        ASSERT_TRUE(d) << text;
        EXPECT_EQ(d->coin, c.coin) << text;
        EXPECT_EQ(d->loginType, c.login) << text;
        EXPECT_EQ(d->completeDatas, (std::vector<bool>{true, true, false})) << text;
        EXPECT_TRUE(d->playedCommonSenseTest) << text;
        bool named = false;
        // Searches the whole list, because the members left out of this text may add a warning of
        // their own besides the expected one.
        for (const auto& w : warnings) named = named || (c.warning && w.find(c.warning) != std::string::npos);
        if (c.warning) {
            EXPECT_TRUE(named) << text << ": " << (warnings.empty() ? "no warning" : warnings.back());
        }
    }

    // Inside the lists: an element of the wrong type is its default, its neighbours stay.
    std::vector<std::string> warnings;
    auto d = SaveDataFromJson(R"({"completeDatas":[true,1,true],"levelDatas":[{"completed":"yes"},5,{"completed":true}],)"
                              R"("playedCommonSenseTest":"no","coin":30})",
                              &warnings);
    ASSERT_TRUE(d);
    // The number 1 does not count as true. It keeps its slot as false, because a position in this
    // list is a pack index and dropping the element would shift the packs after it.
    EXPECT_EQ(d->completeDatas, (std::vector<bool>{true, false, true}));
    ASSERT_EQ(d->levelDatas.size(), 3u);
    EXPECT_FALSE(d->levelDatas[0]->completed);
    EXPECT_FALSE(d->levelDatas[1]->completed);
    EXPECT_TRUE(d->levelDatas[2]->completed);
    EXPECT_FALSE(d->playedCommonSenseTest);
    EXPECT_EQ(d->coin, 30);
    for (const char* named : {"completeDatas[1] is number", "levelDatas[0].completed is string", "levelDatas[1] is number",
                              "playedCommonSenseTest is string"}) {
        bool found = false;
        for (const auto& w : warnings) found = found || w.find(named) != std::string::npos;
        EXPECT_TRUE(found) << named;
    }
}

// Counts a level test cannot give are clamped, so no statistics bar runs past its full height and
// no sum over the levels overflows.
TEST(SaveDataJson, ImpossibleCountsAreClampedWithAWarning) {
    // Negative and oversized counts are brought into 0 to 10000, and right may not exceed asked: 1
    // of -6 becomes 1 of 0 and then 0 of 0, and 50 of 2 becomes 2 of 2.
    struct Case {
        int right, asked;
        int readRight, readAsked;
        const char* warning;
    } cases[] = {
        {3, 5, 3, 5, nullptr},
        {50, 2, 2, 2, "has 50 right of 2; read as 2 right"},
        {-4, 6, 0, 6, "rightAnswerCount -4 is below 0"},
        {1, -6, 0, 0, "answerCount -6 is below 0"},
        {2, 2000000000, 2, LevelData::MAX_ANSWER_COUNT, "answerCount 2000000000 is above 10000"},
    };
    for (const auto& c : cases) {
        nlohmann::json counts = nlohmann::json::array();
        // The list needs exactly 11 entries, or it would be read as empty and nothing would be
        // left to clamp. Entry 4 carries the case and the others stay 1 of 2, which shows that
        // clamping leaves the neighbours alone.
        for (int i = 0; i < 11; ++i)
            counts.push_back({{"rightAnswerCount", i == 4 ? c.right : 1}, {"answerCount", i == 4 ? c.asked : 2}});
        // The extra braces around the level make nlohmann::json build a list holding one object;
        // without them levelDatas would itself become an object.
        nlohmann::json j = {{"levelDatas", {{{"completed", true}, {"rightAnswerCountDatas", counts}}}}, {"coin", 12}};
        std::vector<std::string> warnings;
        auto d = SaveDataFromJson(j.dump(), &warnings);
        ASSERT_TRUE(d);
        const auto& read = d->levelDatas[0]->rightAnswerCountDatas;
        ASSERT_EQ(read.size(), 11u) << c.right << " of " << c.asked;
        EXPECT_EQ(read[4].rightAnswerCount, c.readRight) << c.right << " of " << c.asked;
        EXPECT_EQ(read[4].answerCount, c.readAsked) << c.right << " of " << c.asked;
        EXPECT_EQ(read[3], (RightAnswerCountData{1, 2}));
        EXPECT_EQ(d->coin, 12);
        bool named = false;
        for (const auto& w : warnings) named = named || (c.warning && w.find(c.warning) != std::string::npos);
        if (c.warning) {
            EXPECT_TRUE(named) << c.warning;
        } else {
            // The reader reports the missing members in a single warning, so one is the count when
            // no clamp took place.
            EXPECT_EQ(warnings.size(), 1u) << "only the members left out";
        }
    }
}

// Every record starts with the same one cipher block; a damaged IV spoils just that block, which
// is put back: the whole record reads, stages included.
TEST(SaveDataJson, ADamagedFirstBlockIsRestored) {
    const std::string full =
        R"({"completeDatas":[true,true],"levelDatas":[],"coin":4321,"playedCommonSenseTest":true,"loginType":2})";
    for (const char* start : {R"(\x01"completeData)", R"({"completeDatas")", "\x93\x11garbage-16bytes"}) {
        // The first block is exactly the 16 characters {"completeDatas", so each start is cut to
        // 16 and the colon follows at index 16. The second start is the undamaged block and must
        // read the same.
        std::string text = std::string(start).substr(0, 16) + full.substr(16);
        std::vector<std::string> warnings;
        auto d = SaveDataFromJson(text, &warnings);
        ASSERT_TRUE(d) << start;
        EXPECT_EQ(d->completeDatas, (std::vector<bool>{true, true}));
        EXPECT_EQ(d->coin, 4321);
        EXPECT_EQ(d->loginType, SaveData::LoginType::Google);
    }
    EXPECT_ANY_THROW(SaveDataFromJson(std::string("x\"completeDatas\"[true]")));  // no ':' after the block: not ours
}

TEST(SaveDataJson, ACountListOfAnotherLengthIsReadAsEmptyWithAWarning) {
    struct Case {
        std::size_t length;
        std::size_t kept;
    } cases[] = {{0, 0}, {1, 0}, {10, 0}, {11, 11}, {12, 0}};
    // Just the lengths 0 and 11 survive. A list of 10 or 12 is neither padded nor cut, since
    // nothing tells which entry is missing or extra; it reads as empty while the level stays
    // completed.
    for (const auto& c : cases) {
        nlohmann::json counts = nlohmann::json::array();
        for (std::size_t i = 0; i < c.length; ++i) counts.push_back({{"rightAnswerCount", 1}, {"answerCount", 2}});
        nlohmann::json j = {{"levelDatas", {{{"completed", true}, {"rightAnswerCountDatas", counts}}}}};
        std::vector<std::string> warnings;
        auto d = SaveDataFromJson(j.dump(), &warnings);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->levelDatas[0]->rightAnswerCountDatas.size(), c.kept) << c.length;
        EXPECT_TRUE(d->levelDatas[0]->completed);
        // Picks out the warning about the list, because the missing members add another. An empty
        // list is valid and gives none.
        auto dropped = std::count_if(warnings.begin(), warnings.end(), [](const std::string& w) {
            return w.find("rightAnswerCountDatas has") != std::string::npos;
        });
        EXPECT_EQ(dropped, c.length == c.kept ? 0 : 1) << c.length;
    }
}

TEST(SaveDataJson, TheProgressStoreIsKeyedByDecimalIndex) {
    ProgressStore store;
    store[3] = std::make_shared<ProgressData>(ProgressData{{"사과", "바나나"}});
    store[12] = std::make_shared<ProgressData>();
    // Keys sort as numbers, 3 ahead of 12; compared as text, 12 would come first.
    EXPECT_EQ(ToJson(store), R"({"3":{"matchedWords":["사과","바나나"]},"12":{"matchedWords":[]}})");
    auto back = ProgressStoreFromJson(ToJson(store));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ(*back->at(3), *store[3]);
    EXPECT_TRUE(back->at(12)->matchedWords.empty());

    auto nulls = ProgressStoreFromJson(R"({"5":{"matchedWords":null},"6":{}})");
    ASSERT_TRUE(nulls);
    EXPECT_TRUE(nulls->at(5)->matchedWords.empty());
    EXPECT_TRUE(nulls->at(6)->matchedWords.empty());

    // A damaged entry is dropped alone (a word of the wrong type alone), with a warning naming it.
    struct Case {
        const char* text;
        std::size_t entries;
        const char* warning;
    } damaged[] = {
        {R"({"x":{},"4":{"matchedWords":["가"]}})", 1, "progress \"x\" is not a 32-bit puzzle index"},
        {R"({"3.5":{},"4":{}})", 1, "progress \"3.5\" is not a 32-bit puzzle index"},
        {R"({"99999999999":{}})", 0, "progress \"99999999999\" is not a 32-bit puzzle index"},
        {R"({"3":[],"4":{}})", 1, "progress \"3\" is array, expected an object"},
        {R"({"3":{"matchedWords":[1,"나"]}})", 1, "progress \"3\".matchedWords[0] is number, expected a string"},
    };
    for (const auto& c : damaged) {
        std::vector<std::string> warnings;
        auto read = ProgressStoreFromJson(c.text, &warnings);
        ASSERT_TRUE(read) << c.text;
        EXPECT_EQ(read->size(), c.entries) << c.text;
        // Exactly one: the bad entry is reported, and the empty object under "4" adds nothing, so
        // a missing word list draws no warning here, unlike missing members in a save record.
        ASSERT_EQ(warnings.size(), 1u) << c.text;
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
    }
    // The bad word is removed, not blanked, so 나 moves to position 0, unlike completeDatas, where
    // positions carry meaning. The warnings argument may be left out.
    EXPECT_EQ(ProgressStoreFromJson(R"({"3":{"matchedWords":[1,"나"]}})")->at(3)->matchedWords, std::vector<std::string>{"나"});
    EXPECT_ANY_THROW(ProgressStoreFromJson(R"([])"));
    EXPECT_ANY_THROW(ProgressStoreFromJson(R"({"3":{)"));
}

TEST(SaveDataRecord, UnlockIndicesAreTheFirstUnfinishedEntries) {
    struct Case {
        std::vector<bool> complete;
        // The index of the first false, or the list's size when there is none: true, true, false,
        // true gives 2 despite the later true, and true, true also gives 2, one past the last
        // entry. Code that indexes with the result must allow for that.
        int lastUnlockPack;
    } packs[] = {{{true, true, false, true}, 2}, {{true, true}, 2}, {{}, 0}, {{false}, 0}};
    for (const auto& c : packs) {
        SaveData d;
        d.completeDatas = c.complete;
        EXPECT_EQ(d.LastUnlockPackIndex(), c.lastUnlockPack);
    }
    struct LevelCase {
        std::vector<bool> completed;
        int unlockLevel;
    } levels[] = {{{true, false}, 1}, {{true, true, true}, 3}, {{}, 0}, {{false, true}, 0}};
    for (const auto& c : levels) {
        SaveData d;
        // GetUnlockLevel follows the same rule over the completed flags of the levels, so three
        // finished levels give 3.
        for (bool done : c.completed) d.levelDatas.push_back(std::make_shared<LevelData>(LevelData{done, {}}));
        EXPECT_EQ(d.GetUnlockLevel(), c.unlockLevel);
    }
}
}  // namespace
