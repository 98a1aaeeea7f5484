#pragma once
// Small map catalogues for the quiz tests: every word on a row of its own, so any words make a
// valid map.
#include <string>
#include <vector>

#include "wordplay/CrosswordMapManager.h"
#include "wordplay/TextAsset.h"
#include "wordplay/WordData.h"

namespace Quillhaven::Crossword::Testing {

struct QuizWord {
    std::string word;
    int type;
};

// A distinct two-letter word for each number.
inline std::string WordNumber(int n) {
    std::u16string s{static_cast<char16_t>(0xAC00 + 2 * n), static_cast<char16_t>(0xAC00 + 2 * n + 1)};
    std::string out;
    for (char16_t c : s) out += LetterToUtf8(c);
    return out;
}

inline TextAsset MapOf(const std::vector<QuizWord>& words, const std::string& name) {
    std::string json = "{\"mapSizeX\":10,\"mapSizeY\":9,\"wordDatas\":[";
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i) json += ",";
        json += "{\"word\":\"" + words[i].word + "\",\"info\":\"" + words[i].word +
                " 뜻\",\"wordType\":" + std::to_string(words[i].type) + ",\"x\":0,\"y\":" + std::to_string(2 * i) +
                ",\"direction\":1}";
    }
    return {name, json + "]}"};
}

// maps[m] holds the categories of map m's words (at most five words a map).
inline void LoadCatalogue(const std::vector<std::vector<int>>& maps) {
    std::vector<TextAsset> assets;
    int n = 0;
    for (std::size_t m = 0; m < maps.size(); ++m) {
        std::vector<QuizWord> words;
        for (int type : maps[m]) words.push_back({WordNumber(n++), type});
        assets.push_back(MapOf(words, "map" + std::to_string(m) + ".json"));
    }
    CrosswordMapManager::Instance()->AddCrosswordMaps(assets);
}

// Ten maps of five words: every category appears five times.
inline std::vector<std::vector<int>> FullCatalogue() {
    std::vector<std::vector<int>> maps;
    for (int m = 0; m < 10; ++m) {
        std::vector<int> types;
        for (int i = 0; i < 5; ++i) types.push_back(1 + (m * 5 + i) % 10);
        maps.push_back(types);
    }
    return maps;
}

}  // namespace Quillhaven::Crossword::Testing
