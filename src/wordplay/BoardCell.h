#pragma once
#include "engine/Widgets.h"
#include "foundation/DarkMode.h"
#include "wordplay/StageModel.h"
#include "wordplay/WordData.h"

namespace Quillhaven::Crossword {

// One square of the board: draws the letter and the state of its cell of the stage model over a
// background picture that follows the state and the dark-mode switch. A cell not (yet) bound to
// a stage keeps a cell of its own.
class BoardCell : public DarkModeComponent {
public:
    using CellState = StageModel::CellState;

    // Set in the scene.
    DarkModeSprite cellCompleteSprite;
    DarkModeSprite cellUnCompleteSprite;
    Engine::Text* letterText = nullptr;
    Engine::Image* cellImage = nullptr;
    Engine::Text* numberText = nullptr;  // the clue number of the word(s) starting here; optional

    // The clue number shown in the cell's corner ("" for none).
    void SetNumber(const std::string& number);

    // Shows cell `at` of the stage from now on (the board binds its cells when it lays them out).
    void Bind(StageModel* stage, CellIndex at);
    void Unbind() { stage = nullptr; }

    void Init(CellIndex index);
    void SetUnuseState();
    void SetCompleteState();
    void SetSpriteToCurrentState();
    void SetSprite(const Engine::SpritePtr& sprite);
    void SetLetter(Letter letter);
    void DarkModeChanged(bool darkMode) override;
    // Shows the cell's letter again after the stage changed it.
    void ShowLetter();

    CellIndex Index() const { return index; }
    const WordDataForGamePtr& HorizontalWordData() const { return Data().across; }
    const WordDataForGamePtr& VerticalWordData() const { return Data().down; }
    void SetHorizontalWordData(WordDataForGamePtr w) { Data().across = std::move(w); }
    void SetVerticalWordData(WordDataForGamePtr w) { Data().down = std::move(w); }
    CellState State() const { return Data().state; }
    Letter GetLetter() const { return Data().letter; }

private:
    StageModel::Cell& Data();
    const StageModel::Cell& Data() const;

    CellIndex index;
    StageModel* stage = nullptr;
    CellIndex at;
    StageModel::Cell own;
};

}  // namespace Quillhaven::Crossword
