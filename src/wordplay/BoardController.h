#pragma once
#include <functional>
#include <vector>

#include "engine/Input.h"
#include "foundation/EventList.h"
#include "wordplay/BoardCell.h"
#include "wordplay/CrosswordMap.h"
#include "wordplay/StageModel.h"

namespace Quillhaven::Crossword {

class BoardController;

struct BoardClickEvent {
    BoardCell* boardCell = nullptr;
    Direction direction = Direction::None;
};

// The 10 x 9 grid of cells for a map (or one row for a single word), and taps on it turned into
// a cell and a word direction.
class BoardController : public Engine::Component, public Engine::IPointerClickHandler {
public:
    static constexpr int MAP_SIZE_X = BOARD_SIZE_X;
    static constexpr int MAP_SIZE_Y = BOARD_SIZE_Y;
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    static constexpr float CellSize = 54.0f;

    // Set in the scene: the 90 cells in row-major order, and the design of one cell that the
    // one-row board copies under the board's node.
    std::vector<BoardCell*> childBoardCells;
    std::function<BoardCell*(Engine::Node* parent)> cellTemplate;

    EventList<BoardController*, const BoardClickEvent&> boardClickEventHandler;

    void Awake() override;

    void GenerateBoard(const CrosswordMap& crosswordMap);
    void GenerateBoard(const WordData& wordData);
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    static Direction DirectionCalculation(const BoardCell& boardCell, Direction currentDirection);
    static bool IsValidIndex(CellIndex index);
    // The cell at (x, y) of the current grid; nullptr outside it or when the cell is gone.
    BoardCell* GetBoardCell(CellIndex index) const;
    bool IsCompletedWord(const WordDataForGame& word) const;
    void SetCompleteWord(const WordDataForGame& word);

    StageModel& Stage() { return stage; }
    const StageModel& Stage() const { return stage; }
    int Rows() const { return rows; }
    int Columns() const { return columns; }
    Direction SelectedWordDataDirection() const { return selectedWordDataDirection; }

private:
    void ResetGrid(int newRows, int newColumns);

    StageModel stage;
    Engine::Node* boardRect = nullptr;
    // [row * columns + column]; refs because the one-row board's cells are destroyed and rebuilt.
    std::vector<Engine::Ref<BoardCell>> boardCells;
    int rows = 0;
    int columns = 0;
    Direction selectedWordDataDirection = Direction::None;
};

}  // namespace Quillhaven::Crossword
