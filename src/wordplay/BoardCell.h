#pragma once
#include "engine/Widgets.h"
#include "foundation/DarkMode.h"
#include "wordplay/WordData.h"

namespace Quillhaven::Crossword {

// One square of the board: a letter over a background picture that follows its state and the
// dark-mode switch.
class BoardCell : public DarkModeComponent {
public:
    enum class CellState : std::int32_t { None = 0, Unuse = 1, Completed = 2 };

    // Set in the scene.
    DarkModeSprite cellCompleteSprite;
    DarkModeSprite cellUnCompleteSprite;
    Engine::Text* letterText = nullptr;
    Engine::Image* cellImage = nullptr;

    void Init(CellIndex index);
    void SetUnuseState();
    void SetCompleteState();
    void SetSpriteToCurrentState();
    void SetSprite(const Engine::SpritePtr& sprite);
    void SetLetter(Letter letter);
    void DarkModeChanged(bool darkMode) override;

    CellIndex Index() const { return index; }
    const WordDataForGamePtr& HorizontalWordData() const { return horizontalWordData; }
    const WordDataForGamePtr& VerticalWordData() const { return verticalWordData; }
    void SetHorizontalWordData(WordDataForGamePtr w) { horizontalWordData = std::move(w); }
    void SetVerticalWordData(WordDataForGamePtr w) { verticalWordData = std::move(w); }
    CellState State() const { return state; }
    Letter GetLetter() const { return letter; }

private:
    CellIndex index;
    WordDataForGamePtr horizontalWordData;
    WordDataForGamePtr verticalWordData;
    CellState state = CellState::None;
    Letter letter = 0;
};

}  // namespace Quillhaven::Crossword
