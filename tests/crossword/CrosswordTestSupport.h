#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "foundation/DarkMode.h"
#include "foundation/Random.h"
#include "harness/Harness.h"
#include "scene/BoardBuilder.h"
#include "wordplay/CrosswordMap.h"
#include "wordplay/LetterDatabase.h"

namespace Quillhaven::Crossword::Testing {

inline WordDataForGamePtr Word(const std::string& text, int x, int y, Direction d, WordType type = WordType::Humanities) {
    auto w = std::make_shared<WordDataForGame>();
    w->word = text;
    w->info = text + " 뜻";
    w->wordType = type;
    w->x = x;
    w->y = y;
    w->direction = d;
    return w;
}
constexpr Direction H = Direction::Horizontal;
constexpr Direction V = Direction::Vertical;

inline CrosswordMap Map(std::vector<WordDataForGamePtr> words) {
    CrosswordMap m;
    m.mapSizeX = 10;
    m.mapSizeY = 9;
    m.wordDatas = std::move(words);
    return m;
}

// A named picture, so tests can tell which one a widget shows.
inline Engine::SpritePtr Picture(const std::string& name) {
    auto s = std::make_shared<Engine::Sprite>();
    s->name = name;
    s->width = s->height = 4;
    s->rgba.assign(64, 255);
    return s;
}
inline std::string NameOf(const Engine::SpritePtr& s) { return s ? s->name : "<none>"; }

// A real board (grid, highlight controller, letter buttons) under a canvas, with every picture
// registered under its own name, laid out by one frame.
struct BoardFixture : ::testing::Test {
    Engine::Testing::Harness h;
    BoardWidgets w;

    void SetUp() override {
        for (const auto& name : BoardSpriteNames::All()) Engine::Resources::RegisterSprite(name, Picture(name));
        Engine::Node* canvas = Engine::Testing::MakeCanvas();
        w = BuildBoard(canvas);
        w.root->anchoredPosition = {0, 100};
        h.Step();
    }
    void TearDown() override {
        DarkMode::SetUseDarkMode(false);
        LetterDatabase::database.clear();
        Engine::Resources::Clear();
    }

    BoardCell* Cell(int x, int y) const { return w.board->GetBoardCell({x, y}); }
    std::string Background(int x, int y) const { return NameOf(Cell(x, y)->cellImage->sprite); }
    // The letters shown on the cells of a word, "?" for the zero letter.
    std::string Shown(const WordDataForGame& word) const {
        std::string out;
        for (int i = 0; i < word.Length(); ++i) {
            Letter l = Cell(word.CellOf(i).x, word.CellOf(i).y)->GetLetter();
            out += l == 0 ? std::string("?") : LetterToUtf8(l);
        }
        return out;
    }
    // Taps the centre of a cell through the real input routing.
    void TapCell(int x, int y) { h.Tap(Cell(x, y)->GetNode()); }
};

}  // namespace Quillhaven::Crossword::Testing
