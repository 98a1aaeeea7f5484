/*
 * Checks how a crossword board turns words into cells, maps a click to a cell and a reading
 * direction, tells when a word is complete and chooses a cell's picture. Words go in through
 * GenerateBoard, clicks through the harness or straight into OnPointerClick, and results are read
 * back from the cells or from the click events the fixture records. Those events are recorded only
 * once a test has called Listen.
 */
#include <gtest/gtest.h>

#include "CrosswordTestSupport.h"

using namespace Quillhaven;
using namespace Quillhaven::Crossword;
using namespace Quillhaven::Crossword::Testing;
using CellState = BoardCell::CellState;

namespace {
struct CrosswordBoard : BoardFixture {
    // Events in arrival order. They hold pointers to the board's own cells, so they are of use
    // only while those cells live.
    std::vector<BoardClickEvent> clicks;
    void Listen() {
        w.board->boardClickEventHandler.Add(this, [this](BoardController* sender, const BoardClickEvent& e) {
            EXPECT_EQ(sender, w.board);
            clicks.push_back(e);
        });
    }
    // Clicks at a point in the board's local space (pivot at its centre).
    void ClickLocal(Engine::Vector2 local) {
        // The event goes straight to the board without the input routing that TapCell uses, so
        // points outside its rectangle reach its own position check too.
        Engine::PointerEventData e;
        e.position = w.board->GetNode()->TransformPoint(local);
        w.board->OnPointerClick(e);
    }
    // Ten columns and nine rows of 54 units: 10 * 54 = 540 and 9 * 54 = 486.
    static constexpr float WIDTH = 540, HEIGHT = 486;
};
}  // namespace

TEST_F(CrosswordBoard, SingleWordHoldsItsCellsAndHidesTheRest) {
    auto word = Word("사과나", 2, 4, H);
    w.board->GenerateBoard(Map({word}));
    int hidden = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 10; ++x) {
            BoardCell* c = Cell(x, y);
            EXPECT_EQ(c->Index(), (CellIndex{x, y}));
            bool inWord = y == 4 && x >= 2 && x <= 4;
            // Compares pointers: the cell must refer to this very word object, not to an equal
            // copy.
            EXPECT_EQ(c->HorizontalWordData() == word, inWord) << x << "," << y;
            EXPECT_EQ(c->VerticalWordData(), nullptr);
            EXPECT_EQ(c->State(), inWord ? CellState::None : CellState::Unuse);
            EXPECT_EQ(c->GetNode()->ActiveInHierarchy(), inWord);
            hidden += c->State() == CellState::Unuse;
        }
    // The board has 10 * 9 = 90 cells and the word uses three of them, (2,4) to (4,4).
    EXPECT_EQ(hidden, 87);
    // The grid keeps its places when cells are hidden: cell (2,4) is still in column 2, row 4.
    h.Step();
    Engine::Rect board = w.board->GetNode()->WorldRect(), cell = Cell(2, 4)->GetNode()->WorldRect();
    EXPECT_FLOAT_EQ(cell.x - board.x, 2 * 54);
    // World y grows upwards while rows count downwards, so the row offset is measured between the
    // top edges: 4 * 54 = 216.
    EXPECT_FLOAT_EQ(board.y + board.height - (cell.y + cell.height), 4 * 54);
}

TEST_F(CrosswordBoard, TapsOnACrossingAlternateDirections) {
    // The first two words share 사 at (0,0), the only cell here with a word in both directions.
    auto across = Word("사과", 0, 0, H), down = Word("사람", 0, 0, V), lone = Word("바다", 3, 3, H);
    w.board->GenerateBoard(Map({across, down, lone}));
    Listen();
    // Direction::None stands in while no event has arrived, since back() on an empty vector is
    // undefined.
    auto tapped = [&] { return clicks.empty() ? Direction::None : clicks.back().direction; };
    TapCell(0, 0);
    EXPECT_EQ(tapped(), H);
    EXPECT_EQ(clicks.back().boardCell, Cell(0, 0));
    // The second tap on the same crossing turns to the other word, so the board has to remember
    // the direction it reported last.
    TapCell(0, 0);
    EXPECT_EQ(tapped(), V);
    TapCell(0, 0);
    EXPECT_EQ(tapped(), H);
    TapCell(0, 1);  // only the down word: down
    EXPECT_EQ(tapped(), V);
    TapCell(3, 3);  // after down, a cell with only an across word: across
    EXPECT_EQ(tapped(), H);
    TapCell(0, 1);
    TapCell(0, 0);  // after down, both words: across
    EXPECT_EQ(tapped(), H);
    TapCell(0, 0);
    EXPECT_EQ(tapped(), V);
    EXPECT_EQ(w.board->SelectedWordDataDirection(), V);
    std::size_t before = clicks.size();
    TapCell(5, 5);  // a hidden cell: nothing
    EXPECT_EQ(clicks.size(), before);
    EXPECT_EQ(w.board->SelectedWordDataDirection(), V);
}

TEST_F(CrosswordBoard, HitTestEdges) {
    // Words on every corner cell so every edge case lands on a used cell.
    w.board->GenerateBoard(Map({Word("가나다라마바사아자차", 0, 0, H), Word("카타파하거너더러머", 9, 0, V),
                                Word("버서어저처커터퍼허", 0, 0, V), Word("고노도로모보소오조", 1, 8, H)}));
    Listen();
    // Local points have the centre as origin and y upwards, so column = floor((x + 270) / 54) and
    // row = floor((243 - y) / 54). The point half a unit left of the board gives -0.5 / 54, which
    // plain truncation would turn into column 0 instead of a miss.
    struct Case {
        Engine::Vector2 local;
        bool hit;
        CellIndex cell;
    } cases[] = {
        {{-WIDTH / 2 + 1, HEIGHT / 2 - 1}, true, {0, 0}},  // just inside the top-left corner
        {{-WIDTH / 2 + 53.9f, HEIGHT / 2 - 53.9f}, true, {0, 0}},
        {{-WIDTH / 2 + 54, HEIGHT / 2 - 1}, true, {1, 0}},                // px exactly 54 is the next column
        {{WIDTH / 2 - 1, -HEIGHT / 2 + 1}, true, {9, 8}},                 // bottom-right corner
        {{WIDTH / 2, 0}, false, {}},                                      // px exactly 540: column 10
        {{0, -HEIGHT / 2}, false, {}},                                    // py exactly 486: row 9
        {{-WIDTH / 2 - 0.5f, 0}, false, {}},                              // left of the board
        {{0, HEIGHT / 2 + 0.5f}, false, {}},                              // above the board
        {{-WIDTH / 2 + 5 * 54 + 1, HEIGHT / 2 - 4 * 54 - 1}, false, {}},  // (5, 4) is hidden
    };
    for (const auto& c : cases) {
        clicks.clear();
        ClickLocal(c.local);
        // Fatal on a mismatch, because the check below reads clicks[0].
        ASSERT_EQ(clicks.size(), c.hit ? 1u : 0u) << c.local.x << "," << c.local.y;
        if (c.hit) {
            EXPECT_EQ(clicks[0].boardCell->Index(), c.cell) << c.local.x << "," << c.local.y;
        }
    }
}

TEST_F(CrosswordBoard, DirectionCalculationTable) {
    // Any cell will do: it only carries the two word pointers that DirectionCalculation looks at,
    // so no map is generated.
    BoardCell* cell = w.board->childBoardCells[0];
    auto a = Word("가나", 0, 0, H), d = Word("가다", 0, 0, V);
    // A cell without words gives None whatever the current direction. All stays All if there is a
    // word, a single word gives its own direction, and with two words H turns to V while V and
    // None turn to H.
    struct Case {
        Direction current;
        bool across, down;
        Direction result;
    } cases[] = {
        {V, true, true, H},
        {V, true, false, H},
        {V, false, true, V},
        {V, false, false, Direction::None},
        {H, true, true, V},
        {H, false, true, V},
        {H, true, false, H},
        {H, false, false, Direction::None},
        {Direction::None, true, true, H},
        {Direction::None, true, false, H},
        {Direction::None, false, true, V},
        {Direction::None, false, false, Direction::None},
        {Direction::All, true, true, Direction::All},
        {Direction::All, true, false, Direction::All},
        {Direction::All, false, true, Direction::All},
        {Direction::All, false, false, Direction::None},
    };
    for (const auto& c : cases) {
        // Both pointers are set in each round, null included, so no word is left over from the
        // case before.
        cell->SetHorizontalWordData(c.across ? a : nullptr);
        cell->SetVerticalWordData(c.down ? d : nullptr);
        EXPECT_EQ(BoardController::DirectionCalculation(*cell, c.current), c.result)
            << static_cast<int>(c.current) << " across " << c.across << " down " << c.down;
    }
}

TEST(CrosswordBoardIndex, IsValidIndexTable) {
    // Valid columns are 0 to 9 and rows 0 to 8. The pair (9,0) valid and (0,9) invalid would catch
    // swapped axes.
    struct Case {
        CellIndex index;
        bool valid;
    } cases[] = {{{0, 0}, true},  {{9, 8}, true},   {{9, 0}, true},   {{0, 8}, true},  {{10, 0}, false},
                 {{0, 9}, false}, {{-1, 0}, false}, {{0, -1}, false}, {{10, 9}, false}};
    for (const auto& c : cases) EXPECT_EQ(BoardController::IsValidIndex(c.index), c.valid) << c.index.x << "," << c.index.y;
}

TEST_F(CrosswordBoard, CompletedThroughCrossingsAndSetCompleteWord) {
    // A and B across on rows 0 and 1; C down over both of their first cells.
    auto a = Word("가나", 0, 0, H), b = Word("다라", 0, 1, H), c = Word("가다", 0, 0, V), d = Word("마바", 5, 5, V);
    w.board->GenerateBoard(Map({a, b, c, d}));
    EXPECT_FALSE(w.board->IsCompletedWord(*c));
    w.board->SetCompleteWord(*a);
    EXPECT_EQ(Shown(*a), "가나");
    EXPECT_EQ(Background(1, 0), "cell_complete");
    // Completing the first word fixed (0,0), but the down word also needs (0,1), which is still
    // open.
    EXPECT_FALSE(w.board->IsCompletedWord(*c));
    w.board->SetCompleteWord(*b);
    EXPECT_TRUE(w.board->IsCompletedWord(*c));  // never answered, every cell fixed
    // Only the states count, not the letters in the cells.
    Cell(5, 5)->SetCompleteState();
    Cell(5, 6)->SetLetter(u'바');
    // The right letter in (5,6) is not enough while that cell is not fixed.
    EXPECT_FALSE(w.board->IsCompletedWord(*d));
    Cell(5, 6)->SetLetter(u'X');
    Cell(5, 6)->SetCompleteState();
    EXPECT_TRUE(w.board->IsCompletedWord(*d));
}

TEST_F(CrosswordBoard, OneRowBoardReplacesItsCells) {
    Engine::Node* node = w.board->GetNode();
    w.board->GenerateBoard(Map({Word("가나", 0, 0, H)}));
    WordData first;
    first.word = "사자성어";
    w.board->GenerateBoard(first);
    EXPECT_EQ(w.board->Rows(), 1);
    EXPECT_EQ(w.board->Columns(), 4);
    // Weak references, because the old cells are expected to be destroyed and raw pointers to them
    // could not be tested.
    std::vector<Engine::Ref<Engine::Node>> firstCells;
    for (int i = 0; i < 4; ++i) {
        BoardCell* c = w.board->GetBoardCell({i, 0});
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetNode()->Parent(), node);
        EXPECT_EQ(c->State(), CellState::None);
        EXPECT_EQ(c->Index(), (CellIndex{0, 0}));  // not initialised, as the quiz expects
        firstCells.push_back(c->GetNode()->GetRef());
    }
    WordData second;
    second.word = "바다";
    w.board->GenerateBoard(second);
    // Validity is read after a frame, so the old nodes need not vanish inside the GenerateBoard
    // call.
    h.Step();
    for (const auto& r : firstCells) EXPECT_FALSE(r.Valid());
    EXPECT_EQ(w.board->Columns(), 2);
    EXPECT_NE(w.board->GetBoardCell({1, 0}), nullptr);
    EXPECT_EQ(w.board->GetBoardCell({2, 0}), nullptr);
}

TEST_F(CrosswordBoard, CellPicturesFollowStateAndDarkMode) {
    w.board->GenerateBoard(Map({Word("가나", 0, 0, H)}));
    EXPECT_EQ(Background(0, 0), "cell_basic");
    Cell(1, 0)->SetCompleteState();
    EXPECT_EQ(Background(1, 0), "cell_complete");
    // No frame is stepped between the switch and the checks: the cells must change their pictures
    // within the call.
    DarkMode::SetUseDarkMode(true);
    EXPECT_EQ(Background(0, 0), "cell_basic_dark");
    EXPECT_EQ(Background(1, 0), "cell_complete_dark");
    DarkMode::SetUseDarkMode(false);
    EXPECT_EQ(Background(0, 0), "cell_basic");
    EXPECT_EQ(Background(1, 0), "cell_complete");
}

TEST_F(CrosswordBoard, BrokenMapLosesOnlyItsStrayLetters) {
    // The first word covers columns 8, 9 and 10, so its last letter falls outside. The second ends
    // exactly on row 8 and fits. The third starts on row 8 and loses its letters for rows 9 and
    // 10.
    w.board->GenerateBoard(Map({Word("가나다", 8, 0, H), Word("라마", 0, 7, V), Word("바사아", 0, 8, V)}));
    EXPECT_EQ(Cell(9, 0)->State(), CellState::None);
    EXPECT_EQ(Cell(0, 8)->State(), CellState::None);
    EXPECT_TRUE(h.Logged("warning: GenerateBoard: a word reaches outside"));
}
