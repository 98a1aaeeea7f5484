#pragma once
#include <vector>

#include "foundation/DarkMode.h"
#include "foundation/EventList.h"
#include "wordplay/BoardController.h"
#include "wordplay/LetterSelectionButtonController.h"

namespace Quillhaven::Crossword {

// The word being entered: highlights its cells, shows the cursor on the cell that takes the next
// letter, writes tapped letters, skips fixed cells and compares the word once every cell holds a
// letter.
class BoardHighlightController : public DarkModeComponent {
public:
    // Set in the scene.
    DarkModeSprite cellHighlightSprite;
    DarkModeSprite cellHighlightSelectedSprite;
    // The cursor effect: a child of the awaited cell while a letter is awaited, otherwise an
    // inactive child of this controller's node.
    Engine::Node* boardGradation = nullptr;

    EventList<const WordDataForGamePtr&> onCorrectAnswer;
    EventList<const WordDataForGamePtr&> onWrongAnswer;

    void Init(BoardController* board) { boardController = board; }

    void SetUpHighlightCells(WordDataForGamePtr wordDataForGame);
    void SetHighlightMatchedWord(WordDataForGamePtr wordDataForGame);
    void OnLetterSelectionBoardClick(LetterSelectionButtonController* sender, const LetterSelectionButtonClickEventArgs& args);
    void SetCompleteHighlightCell();
    BoardCell* GetHighlightCell() const;

    void SetNextSelectedBoardCell();
    void AddHighlightCells();
    void ClearHighlightCellsLetter();
    void OffHighlightCellsSprite();
    void OnHighlightCellsSprite();
    void OnHighlightCellGradation();
    void OffCellGradation();
    void OnEndMatch();

    void DarkModeChanged(bool darkMode) override;
    void LateUpdate() override;

    const WordDataForGamePtr& SelectedWordData() const { return selectedWordData; }
    int SelectedLetterIndex() const { return selectedLetterIndex; }
    std::vector<BoardCell*> HighlightCells() const;
    BoardController* Board() const { return boardController; }

private:
    // Cells of the one-row board are destroyed when a new word is laid out, so the controller
    // holds weak references to everything it does not own.
    BoardCell* CellAt(int i) const { return highlightCells[static_cast<std::size_t>(i)].Get(); }
    int HighlightCount() const { return static_cast<int>(highlightCells.size()); }
    Engine::Node* Gradation();

    BoardController* boardController = nullptr;
    WordDataForGamePtr selectedWordData;
    std::u16string selectedLetters;  // letters of selectedWordData
    int selectedLetterIndex = -1;
    std::vector<Engine::Ref<BoardCell>> highlightCells;
    Engine::Node* gradationSeen = nullptr;
    Engine::Ref<Engine::Node> gradationRef;
    bool darkModeChangeTrigger = false;
};

}  // namespace Quillhaven::Crossword
