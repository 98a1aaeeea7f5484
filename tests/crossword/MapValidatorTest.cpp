#include <gtest/gtest.h>

#include "wordplay/CrosswordMapValidator.h"

using namespace Quillhaven::Crossword;

namespace {
// A playable map: across 사과 at (0,0), down 사람 at (0,0), across 과자 at (8,8).
std::string ValidMap(const std::string& extraWord = "") {
    return R"({"mapSizeX":10,"mapSizeY":9,"wordDatas":[)"
           R"({"word":"사과","info":"과일","wordType":1,"x":0,"y":0,"direction":1},)"
           R"({"word":"사람","info":"인간","wordType":"Term","x":0,"y":0,"direction":2},)"
           R"({"word":"과자","info":"간식","wordType":10,"x":8,"y":8,"direction":1})" +
           extraWord + "]}";
}
std::string Extra(const std::string& word, int type, int x, int y, int dir) {
    return R"(,{"word":")" + word + R"(","info":"뜻","wordType":)" + std::to_string(type) + R"(,"x":)" + std::to_string(x) +
           R"(,"y":)" + std::to_string(y) + R"(,"direction":)" + std::to_string(dir) + "}";
}
}  // namespace

TEST(CrosswordMapValidator, PlayableMapHasNoFault) {
    EXPECT_TRUE(ValidateCrosswordMap(ValidMap(), "0001.json").empty());
    // The last cell of the board and a down word ending on row 8 are inside.
    EXPECT_TRUE(ValidateCrosswordMap(ValidMap(Extra("하나", 2, 5, 7, 2)), "0001.json").empty());
}

TEST(CrosswordMapValidator, EachFaultIsNamedWithItsFile) {
    struct Case {
        std::string doc;
        const char* fault;
    } cases[] = {
        {"{\"wordDatas\": [", "not valid JSON"},
        {"[]", "not a JSON object"},
        {R"({"mapSizeX":10})", "the map has no words"},
        {ValidMap(Extra("", 1, 5, 5, 1)), "wordDatas[3] has an empty word"},
        {ValidMap(Extra("바다", 1, 9, 5, 1)), "letter 2 lies at (10, 5), outside the 10 x 9 board"},
        {ValidMap(Extra("바다", 1, 5, 8, 2)), "letter 2 lies at (5, 9), outside the 10 x 9 board"},
        {ValidMap(Extra("바다", 1, -1, 5, 1)), "letter 1 lies at (-1, 5)"},
        {ValidMap(Extra("바다", 1, 5, 5, 0)), "direction 0 is neither 1 (across) nor 2 (down)"},
        {ValidMap(Extra("바다", 1, 5, 5, 3)), "direction 3 is neither"},
        {ValidMap(Extra("바다", 0, 5, 5, 1)), "category 0 is not one of 1-10"},
        {ValidMap(Extra("바다", 11, 5, 5, 1)), "category 11 is not one of 1-10"},
        {ValidMap(Extra("사과", 1, 5, 5, 1)), "wordDatas[3] \"사과\" repeats the word of wordDatas[0]"},
        {ValidMap(Extra("자두", 1, 9, 7, 2)), "cell (9, 8): across \"과자\" has '자' but down \"자두\" has '두'"},
        {ValidMap(Extra("바다", 1, 1, 0, 1)),
         "cell (1, 0): \"사과\" and \"바다\" run the same way over it with different letters"},
        {R"({"wordDatas":[{"word":"바다","wordType":1,"x":"0","y":0,"direction":1}]})", "wordDatas[0].x must be an integer"},
    };
    for (auto& c : cases) {
        auto faults = ValidateCrosswordMap(c.doc, "0007.json");
        ASSERT_FALSE(faults.empty()) << c.fault;
        EXPECT_EQ(faults.front().fileName, "0007.json");
        bool found = false;
        for (const auto& f : faults) found = found || f.message.find(c.fault) != std::string::npos;
        EXPECT_TRUE(found) << c.fault << "\n got: " << JoinFaults(faults);
        EXPECT_EQ(faults.front().ToString().rfind("0007.json: ", 0), 0u);
    }
}

TEST(CrosswordMapValidator, CrossingLettersAreComparedAsTheBoardHoldsThem) {
    // 과일 down from (1,0) crosses 사과 at (1,0) with '과': agreed.
    EXPECT_TRUE(ValidateCrosswordMap(ValidMap(Extra("과일", 1, 1, 0, 2)), "m.json").empty());
    // A later across word over the same cells replaces the earlier one, as on the board, so the
    // down word is checked against the later letters.
    std::string doc = ValidMap(Extra("과일", 1, 1, 0, 2) + Extra("사자", 1, 0, 0, 1));
    auto faults = ValidateCrosswordMap(doc, "m.json");
    ASSERT_EQ(faults.size(), 2u) << JoinFaults(faults);
    // ...and the earlier across word, which lost the cell to another letter, could never be solved.
    EXPECT_NE(faults[0].message.find("cell (1, 0): \"사과\" and \"사자\" run the same way"), std::string::npos);
    EXPECT_NE(faults[1].message.find("cell (1, 0): across \"사자\" has '자' but down \"과일\" has '과'"), std::string::npos);
}
