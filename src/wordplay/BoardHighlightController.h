#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "foundation/DarkMode.h"
#include "foundation/EventList.h"
#include "wordplay/BoardController.h"
#include "wordplay/LetterSelectionButtonController.h"

namespace Quillhaven::Crossword {

// Draws the word being entered: highlights its cells and shows the cursor on the cell that takes
// the next letter. Typing, skipping fixed cells and the answer check are the stage model's; this
// forwards the taps and hints to it and raises the right and wrong answers it finds.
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

    // Erases the last typed letter and puts the cursor back on its cell; the letter button it came
    // from (LetterSelectionButtonController::ReturnButton shows it again), or nothing when no
    // letter can be taken back.
    std::optional<int> TakeBackLastLetter();

    void DarkModeChanged(bool darkMode) override;
    void LateUpdate() override;

    const WordDataForGamePtr& SelectedWordData() const;
    int SelectedLetterIndex() const;
    std::vector<BoardCell*> HighlightCells() const;
    BoardController* Board() const { return boardController; }
    // The board's stage; one of the controller's own before Init.
    StageModel& Stage() const { return boardController ? boardController->Stage() : *unboundStage; }

private:
    // Cells of the one-row board are destroyed when a new word is laid out, so the controller
    // holds weak references to everything it does not own.
    BoardCell* CellAt(int i) const { return highlightCells[static_cast<std::size_t>(i)].Get(); }
    int HighlightCount() const { return static_cast<int>(highlightCells.size()); }
    Engine::Node* Gradation();

    void ShowHighlightLetters();

    BoardController* boardController = nullptr;
    std::unique_ptr<StageModel> unboundStage = std::make_unique<StageModel>();
    std::vector<Engine::Ref<BoardCell>> highlightCells;
    Engine::Node* gradationSeen = nullptr;
    Engine::Ref<Engine::Node> gradationRef;
    bool darkModeChangeTrigger = false;
};

}  // namespace Quillhaven::Crossword
