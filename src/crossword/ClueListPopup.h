#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Widgets.h"
#include "framework/Popup.h"
#include "wordplay/WordData.h"

namespace Quillhaven::Crossword::UI {

// One clue of the stage as the list shows it.
struct Clue {
    int readingIndex = 0;  // in StageModel::WordsInReadingOrder (what GameController::SelectWord takes)
    int number = 0;
    WordDataForGame::Direction direction = WordDataForGame::Direction::Horizontal;
    std::string meaning;
    bool solved = false;
};

// A row of the list: the clue's number and meaning, a tick once solved; made from ROW_TEMPLATE.
class ClueListRow : public Engine::Component {
public:
    // Set in the scene.
    Engine::Button* button = nullptr;
    Engine::Text* numberText = nullptr;
    Engine::Text* clueText = nullptr;
    Engine::Node* solvedMark = nullptr;
    // Restyles the row for a solved or an open clue (the tick is shown here too); optional.
    std::function<void(ClueListRow&, bool solved)> showSolved;

    int readingIndex = -1;
    void Show(const Clue& clue);
    bool Solved() const { return solvedMark && solvedMark->ActiveSelf(); }
};

// The stage's clues in two columns, 가로 and 세로, by number; a tap on one closes the list and
// selects its word. Open it with [std::vector<Clue>, std::function<void(int readingIndex)>].
class ClueListPopup : public Popups::Popup {
public:
    static constexpr const char* ROW_TEMPLATE = "Prefabs/Clue Row";
    static constexpr float ROW_GAP = 8;
    static constexpr float ROW_PADDING = 14;  // above and below a row's text
    static constexpr float MIN_ROW_HEIGHT = 60;

    // Set in the scene.
    Engine::Node* content = nullptr;       // the scrolled node holding both columns
    Engine::Node* acrossColumn = nullptr;  // children of content, side by side
    Engine::Node* downColumn = nullptr;
    Engine::ScrollRect* scroll = nullptr;

    ClueListPopup() { popupID = PopupID::ClueList; }
    void Enter(const Popups::ArgList& args) override;
    void Exit(const Popups::ArgList& args) override;
    void OnClueClick(int readingIndex);

    // The rows shown, across ones first (rows kept from an earlier, longer list are hidden).
    std::vector<ClueListRow*> Rows() const;

private:
    ClueListRow* RowAt(Engine::Node* column, std::size_t i);
    // Lays the column's first `count` rows out from the top; the column's height.
    static float Stack(Engine::Node* column, std::size_t count);
    std::function<void(int)> pick;
};

}  // namespace Quillhaven::Crossword::UI
