// The save record's JSON: member order, reading rules, and the records a damaged file may hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "persistence/SaveData.h"

namespace {
using namespace Quillhaven::Crossword::Save;

// Tests how the save record and the progress store are written as JSON and read back. Exact
// strings pin the written form, while round trips and handmade texts pin the reading rules: a null
// pointer for text that holds no record, an exception for broken or wrongly typed text, and a
// warning for a count list of unexpected length. The last test checks the unlock indices derived
// from the lists. Counts supplies a list of 11 entries, the length the reader keeps, with rising
// values so that shifted or swapped entries show.
std::vector<RightAnswerCountData> Counts(int base) {
    std::vector<RightAnswerCountData> c;
    for (int i = 0; i < 11; ++i) c.push_back({base + i, base + 2 * i});
    return c;
}

TEST(SaveDataJson, ANewRecordIsWrittenExactly) {
    EXPECT_EQ(ToJson(SaveData{}),
              R"({"completeDatas":[],"levelDatas":[],"coin":200,"playedCommonSenseTest":false,"loginType":0})");
}

TEST(SaveDataJson, MembersKeepTheirOrderAtEveryLevel) {
    SaveData d;
    d.completeDatas = {true, false};
    // One count entry is enough here because the record is only written; the reader would drop a
    // list of this length.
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
    d.coin = 2147483647;
    d.loginType = SaveData::LoginType::Guest;
    auto back = SaveDataFromJson(ToJson(d));
    ASSERT_TRUE(back);
    // The record read back owns new LevelData objects, so SameAs has to compare what the pointers
    // refer to, not the pointers themselves.
    EXPECT_TRUE(back->SameAs(d));
}

TEST(SaveDataJson, MissingUnknownAndNullMembers) {
    // Null stands for an empty list here, but the same null for coin raises, as the broken cases
    // below show.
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
    // A null pointer means "no record", which lets a caller tell an empty file from a damaged one,
    // which raises.
    for (const char* text : {"", "  \n", "null", " null "}) EXPECT_EQ(SaveDataFromJson(text), nullptr) << '"' << text << '"';
    EXPECT_EQ(ProgressStoreFromJson(""), nullptr);
    EXPECT_EQ(ProgressStoreFromJson("null"), nullptr);
}

TEST(SaveDataJson, BrokenJsonAndWrongTypesRaise) {
    // The two large coin values lie one step outside the 32-bit range on either side. A number of
    // the wrong kind, such as 1.5, raises instead of being rounded.
    const char* cases[] = {
        R"({"coin":)",
        R"({"coin":"abc"})",
        R"({"coin":1.5})",
        R"({"coin":2147483648})",
        R"({"coin":-2147483649})",
        R"({"coin":null})",
        R"({"completeDatas":[1,0]})",
        R"({"completeDatas":true})",
        R"({"levelDatas":{}})",
        R"({"levelDatas":[5]})",
        R"({"levelDatas":[{"completed":"yes"}]})",
        R"({"levelDatas":[{"rightAnswerCountDatas":[{"answerCount":"3"}]}]})",
        R"({"playedCommonSenseTest":1})",
        R"({"loginType":"Google"})",
        R"([1,2])",
        R"(200)",
    };
    for (const char* text : cases) EXPECT_ANY_THROW(SaveDataFromJson(text)) << text;
}

TEST(SaveDataJson, ACountListOfAnotherLengthIsReadAsEmptyWithAWarning) {
    // Length 0 is already empty and gives no warning; 10 and 12 lose their entries and give one
    // warning; 11 is kept whole.
    struct Case {
        std::size_t length;
        std::size_t kept;
    } cases[] = {{0, 0}, {1, 0}, {10, 0}, {11, 11}, {12, 0}};
    for (const auto& c : cases) {
        nlohmann::json counts = nlohmann::json::array();
        for (std::size_t i = 0; i < c.length; ++i) counts.push_back({{"rightAnswerCount", 1}, {"answerCount", 2}});
        // nlohmann makes an object from a brace list of string-keyed pairs and an array from other
        // brace lists, so the extra braces make levelDatas an array of one level.
        nlohmann::json j = {{"levelDatas", {{{"completed", true}, {"rightAnswerCountDatas", counts}}}}};
        std::vector<std::string> warnings;
        auto d = SaveDataFromJson(j.dump(), &warnings);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->levelDatas[0]->rightAnswerCountDatas.size(), c.kept) << c.length;
        EXPECT_TRUE(d->levelDatas[0]->completed);
        // Counts just the warnings about this list, so others the reader may add do not change the
        // result.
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
    // The keys follow the order of the numbers: sorted as text, "12" would come before "3".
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

    // A key has to be a whole decimal number in range: 3.5 and 99999999999 raise just as x does,
    // and so does a value of the wrong type under a good key.
    for (const char* text :
         {R"({"x":{}})", R"({"3.5":{}})", R"({"99999999999":{}})", R"({"3":[]})", R"({"3":{"matchedWords":[1]}})", R"([])"})
        EXPECT_ANY_THROW(ProgressStoreFromJson(text)) << text;
}

TEST(SaveDataRecord, UnlockIndicesAreTheFirstUnfinishedEntries) {
    // The index is the position of the first false entry: {true, true, false, true} gives 2,
    // whatever follows. With no false entry it is the list's length, so {true, true} also gives 2
    // and an empty list gives 0.
    struct Case {
        std::vector<bool> complete;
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
        for (bool done : c.completed) d.levelDatas.push_back(std::make_shared<LevelData>(LevelData{done, {}}));
        EXPECT_EQ(d.GetUnlockLevel(), c.unlockLevel);
    }
}
}  // namespace
