/*
 * Lays a crossword map or a single word out as a grid of cells bound to one stage model, and turns
 * taps into a cell and a reading direction. Both ways of laying out go through ResetGrid, which
 * sizes the cell references and the stage together, and then bind the cells. A map uses the cells
 * placed in the scene, a single word makes a row of them from the template. Later lookups by
 * position use GetBoardCell, which can return nullptr.
 */
#include "wordplay/BoardController.h"

#include <cmath>

#include "engine/Log.h"

namespace Quillhaven::Crossword {

namespace {
Engine::Ref<BoardCell> RefOf(BoardCell* c) { return c ? Engine::Ref<BoardCell>(c, c->AliveToken()) : Engine::Ref<BoardCell>(); }
}  // namespace

void BoardController::Awake() { boardRect = GetNode(); }

void BoardController::ResetGrid(int newRows, int newColumns) {
    rows = newRows;
    columns = newColumns;
    boardCells.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), {});
    stage.ResetGrid(rows, columns);
}

void BoardController::GenerateBoard(const CrosswordMap& crosswordMap) {
    ResetGrid(MAP_SIZE_Y, MAP_SIZE_X);
    for (int y = 0; y < MAP_SIZE_Y; ++y)
        for (int x = 0; x < MAP_SIZE_X; ++x) {
            std::size_t i = CellSlot(x, y, MAP_SIZE_X);
            BoardCell* cell = i < childBoardCells.size() ? childBoardCells[i] : nullptr;
            boardCells[i] = RefOf(cell);
            if (!cell) continue;
            cell->Bind(&stage, {x, y});
            // Must run before PlaceWords: Init clears the word links that the loop further down
            // tests to find unused cells.
            cell->Init({x, y});
        }
    // Checked maps never reach past the board; an unchecked one loses the stray letters.
    if (!stage.PlaceWords(crosswordMap.wordDatas))
        Engine::Log::Warning("GenerateBoard: a word reaches outside the 10 x 9 board; its outside letters are dropped");
    // A cell that no word crosses is unused. Its view sets the state and hides itself; where there
    // is no view the stage is told directly, so the model is the same either way.
    for (int y = 0; y < MAP_SIZE_Y; ++y)
        for (int x = 0; x < MAP_SIZE_X; ++x) {
            const StageModel::Cell* c = stage.At({x, y});
            if (c->across || c->down) continue;
            if (BoardCell* view = GetBoardCell({x, y}))
                view->SetUnuseState();
            else
                stage.SetState({x, y}, StageModel::CellState::Unuse);
        }
}

void BoardController::GenerateBoard(const WordData& wordData) {
    // The old cells are reached through boardCells, so this has to happen before ResetGrid empties
    // it.
    if (rows > 0)
        for (int x = 0; x < columns; ++x)
            if (BoardCell* c = boardCells[static_cast<std::size_t>(x)].Get()) {
                c->Unbind();
                c->GetNode()->Destroy();
            }
    int n = wordData.Length();
    ResetGrid(1, n);
    for (int i = 0; i < n; ++i) {
        BoardCell* cell = cellTemplate ? cellTemplate(GetNode()) : nullptr;
        if (!cell) {
            Engine::Log::Warning("GenerateBoard: the board has no cell template");
            break;
        }
        cell->Bind(&stage, {i, 0});
        boardCells[static_cast<std::size_t>(i)] = RefOf(cell);
    }
}

void BoardController::OnPointerClick(Engine::PointerEventData& eventData) {
    if (!boardRect) return;
    Engine::Vector2 local;
    if (!Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(boardRect, eventData.position, local)) return;
    // Distances from the left and the top edge; y grows upwards in local space.
    Engine::Rect r = boardRect->LocalRect();
    float px = local.x - r.x;
    float py = (r.y + r.height) - local.y;
    // A tap 120 right of the left edge and 60 below the top gives 120 / 54 = 2.2 and 60 / 54 =
    // 1.1, so cell (2, 1). Floor matters left of or above the board: -10 / 54 becomes -1 and is
    // refused, where a plain cast would give 0.
    CellIndex index{static_cast<int>(std::floor(px / CellSize)), static_cast<int>(std::floor(py / CellSize))};
    if (!IsValidIndex(index)) return;
    BoardCell* cell = GetBoardCell(index);
    if (!cell || cell->State() == BoardCell::CellState::Unuse) return;
    Direction d = DirectionCalculation(*cell, selectedWordDataDirection);
    selectedWordDataDirection = d;
    boardClickEventHandler.Invoke(this, BoardClickEvent{cell, d});
}

// Repeated taps on a crossing cell alternate: None gives Horizontal, then Vertical, then
// Horizontal again. A cell with one word keeps giving that word's direction, unless the current
// direction is All, which stays.
Direction BoardController::DirectionCalculation(const BoardCell& boardCell, Direction currentDirection) {
    bool across = boardCell.HorizontalWordData() != nullptr;
    bool down = boardCell.VerticalWordData() != nullptr;
    if (!across && !down) return Direction::None;
    switch (currentDirection) {
        case Direction::Vertical:
            return across ? Direction::Horizontal : Direction::Vertical;
        case Direction::Horizontal:
            return down ? Direction::Vertical : Direction::Horizontal;
        case Direction::All:
            return Direction::All;
        default:
            return across ? Direction::Horizontal : Direction::Vertical;
    }
}

// Tests against the full map size, not the current grid. On a one-row board a tap in row 3 passes
// here and is stopped by GetBoardCell returning nullptr.
bool BoardController::IsValidIndex(CellIndex index) {
    return index.x >= 0 && index.x <= MAP_SIZE_X - 1 && index.y >= 0 && index.y < MAP_SIZE_Y;
}

BoardCell* BoardController::GetBoardCell(CellIndex index) const {
    if (index.x < 0 || index.x >= columns || index.y < 0 || index.y >= rows) return nullptr;
    return boardCells[CellSlot(index.x, index.y, columns)].Get();
}

bool BoardController::IsCompletedWord(const WordDataForGame& word) const { return stage.IsCompletedWord(word); }

void BoardController::SetCompleteWord(const WordDataForGame& word) {
    // The stage goes first, because the cells below draw the letters it holds.
    stage.SetCompleteWord(word);
    for (int i = 0; i < word.Length(); ++i)
        if (BoardCell* c = GetBoardCell(word.CellOf(i))) {
            c->ShowLetter();
            c->SetCompleteState();
        }
}

}  // namespace Quillhaven::Crossword
