/*
 * Builds the node tree of the crossword board and hands back pointers to its controllers.
 * BuildBoard makes a root that holds the tap-catching grid, the highlight layer with its cursor
 * and the row of letter buttons; BuildBoardCell and BuildLetterButtonRow make the repeated pieces
 * and can also be called alone. These three do their wiring inside BuildInactive, and since the
 * calls nest, components wake only once the outermost node is switched back on. Pictures are
 * looked up by name during the build, so Resources must be able to supply them by then.
 */
#include "scene/BoardBuilder.h"

#include "engine/Resources.h"
#include "scene/Kit.h"

namespace Quillhaven::Crossword {

namespace {
using Engine::Node;

constexpr Engine::Color LETTER_COLOR = BOARD_LETTER_COLOR;
constexpr Engine::Color NUMBER_COLOR = BOARD_NUMBER_COLOR;
constexpr int NUMBER_SIZE = BOARD_NUMBER_SIZE;
constexpr float BUTTON_WIDTH = 44;
constexpr float BUTTON_HEIGHT = 56;
constexpr float BUTTON_SPACING = 2;
constexpr float ROW_GAP = 24;

// The text fills its parent, and overflow is on both ways, so a glyph larger than the box is
// neither wrapped nor cut. Callers may still shift the node afterwards, as BuildBoardCell does.
Engine::Text* AddLetterText(Node* parent, int fontSize) {
    Node* n = Kit::Stretch(parent, "Letter");
    auto* t = n->AddComponent<Engine::Text>();
    t->fontSize = fontSize;
    t->bold = true;
    t->alignment = Engine::TextAnchor::MiddleCenter;
    t->horizontalOverflow = Engine::HorizontalWrapMode::Overflow;
    t->verticalOverflow = Engine::VerticalWrapMode::Overflow;
    t->color = LETTER_COLOR;
    return t;
}

// Components of a node built while it is inactive wake only when it is switched on.
template <class F>
auto BuildInactive(Node* n, F&& build) {
    // Saves the node's own flag, not whether its ancestors are on: a node that was off before
    // stays off afterwards, and an inner build can switch its node back on without waking it while
    // an outer one is still off.
    bool was = n->ActiveSelf();
    n->SetActive(false);
    auto result = build();
    n->SetActive(was);
    return result;
}
}  // namespace

// Gives 13 names: six light and dark pairs, then the cursor, which has no dark form and so stays
// out of the loop.
std::vector<std::string> BoardSpriteNames::All() {
    std::vector<std::string> out;
    for (const char* n : {CELL_BASIC, CELL_COMPLETE, CELL_HIGHLIGHT, CELL_SELECTED, LETTER_BUTTON, LETTER_BUTTON_SELECTED}) {
        out.emplace_back(n);
        out.push_back(std::string(n) + DARK_SUFFIX);
    }
    out.emplace_back(CELL_CURSOR);
    return out;
}

DarkModeSprite LoadDarkModeSprite(const std::string& name) {
    DarkModeSprite s;
    s.lightModeSprite = Engine::Resources::LoadSprite(name);
    s.darkModeSprite = Engine::Resources::LoadSprite(name + BoardSpriteNames::DARK_SUFFIX);
    // With both pictures missing, both fields stay null, so users of the result must cope with a
    // null sprite.
    if (!s.darkModeSprite) s.darkModeSprite = s.lightModeSprite;
    return s;
}

BoardCell* BuildBoardCell(Node* parent, const std::string& name) {
    // The cell starts centred at its full size, which suits a caller that places it itself;
    // BuildBoard stretches it into a layout slot instead.
    Node* n = Kit::Centered(parent, name, {BoardController::CellSize, BoardController::CellSize});
    return BuildInactive(n, [&] {
        auto* image = n->AddComponent<Engine::Image>();
        image->raycastTarget = false;  // taps go to the board, which works out the cell
        auto* cell = n->AddComponent<BoardCell>();
        cell->cellImage = image;
        cell->letterText = AddLetterText(n, 30);
        // Moves the stretched text 3 right and 4 down without changing its size.
        cell->letterText->GetNode()->anchoredPosition = {3, -4};  // clear of the clue number
        // The clue number in the top-left corner, as a newspaper grid has it.
        Node* number = Kit::Anchored(n, "Number", {0, 1}, {16, -12}, {30, 22});
        auto* t = number->AddComponent<Engine::Text>();
        t->fontSize = NUMBER_SIZE;
        t->alignment = Engine::TextAnchor::UpperLeft;
        t->horizontalOverflow = Engine::HorizontalWrapMode::Overflow;
        t->color = NUMBER_COLOR;
        // Off from the start, so a cell shows no number until something switches this node on.
        number->SetActive(false);
        cell->numberText = t;
        cell->cellUnCompleteSprite = LoadDarkModeSprite(BoardSpriteNames::CELL_BASIC);
        cell->cellCompleteSprite = LoadDarkModeSprite(BoardSpriteNames::CELL_COMPLETE);
        // Picks the open-cell picture for the mode in force at build time; both pairs stay on the
        // cell for later changes.
        image->sprite = cell->cellUnCompleteSprite.ActiveModeSprite();
        return cell;
    });
}

LetterSelectionButtonController* BuildLetterButtonRow(Node* parent) {
    constexpr int COUNT = LetterSelectionButtonController::BUTTON_COUNT;
    // Twelve buttons of 44 with eleven gaps of 2 make 12 * 44 + 11 * 2 = 550, slightly wider than
    // the 540 grid above. The column count below must stay equal to COUNT, or the buttons would
    // wrap out of this one-row height.
    Node* row = Kit::Centered(parent, "Letter Buttons", {COUNT * BUTTON_WIDTH + (COUNT - 1) * BUTTON_SPACING, BUTTON_HEIGHT});
    return BuildInactive(row, [&] {
        auto* grid = row->AddComponent<Engine::GridLayoutGroup>();
        grid->cellSize = {BUTTON_WIDTH, BUTTON_HEIGHT};
        grid->spacing = {BUTTON_SPACING, 0};
        grid->constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = COUNT;
        auto* controller = row->AddComponent<LetterSelectionButtonController>();
        controller->buttonCanvasGroup = row->AddComponent<Engine::CanvasGroup>();
        // Looked up once before the loop and copied to each button, so the twelve share the same
        // pictures.
        DarkModeSprite basic = LoadDarkModeSprite(BoardSpriteNames::LETTER_BUTTON);
        DarkModeSprite selected = LoadDarkModeSprite(BoardSpriteNames::LETTER_BUTTON_SELECTED);
        for (int i = 0; i < COUNT; ++i) {
            // The layout places the slot; the button shrinks about its own centre inside it.
            Node* slot = row->CreateChild("Slot " + std::to_string(i));
            Node* b = Kit::Stretch(slot, "Letter Button " + std::to_string(i));
            auto* image = b->AddComponent<Engine::Image>();
            image->cornerRadius = 6;
            auto* button = b->AddComponent<Engine::Button>();
            // Held, the face darkens; a used or dimmed button keeps its own look (it takes no taps).
            button->colors.pressedColor = Engine::Color(0.74f, 0.74f, 0.8f);
            button->colors.disabledColor = Engine::Color::White();
            button->targetGraphic = image;
            auto* lb = b->AddComponent<LetterSelectionButton>();
            lb->image = image;
            lb->letterText = AddLetterText(b, 26);
            lb->basicSprite = basic;
            lb->selectedSprite = selected;
            image->sprite = basic.ActiveModeSprite();
            // Written by index, not appended, so the controller must already have BUTTON_COUNT
            // entries; entry i belongs to "Slot i".
            controller->letterSelectionButtons[static_cast<std::size_t>(i)] = lb;
        }
        return controller;
    });
}

BoardWidgets BuildBoard(Node* parent) {
    constexpr float BOARD_WIDTH = BoardController::MAP_SIZE_X * BoardController::CellSize;
    constexpr float BOARD_HEIGHT = BoardController::MAP_SIZE_Y * BoardController::CellSize;
    BoardWidgets w;
    // The height is 486 for the grid, 24 for the gap and 56 for the buttons, 566 in all.
    w.root = Kit::Centered(parent, "Crossword Board", {BOARD_WIDTH, BOARD_HEIGHT + ROW_GAP + BUTTON_HEIGHT});
    BuildInactive(w.root, [&] {
        // Hung from the root's top edge: its centre lies half its height, 243, below that edge, so
        // the grid fills the top 486 units.
        Node* boardNode = Kit::Anchored(w.root, "Board", {0.5f, 1}, {0, -BOARD_HEIGHT / 2}, {BOARD_WIDTH, BOARD_HEIGHT});
        // A clear image catches the taps on the whole grid, hidden cells included.
        auto* hit = boardNode->AddComponent<Engine::Image>();
        hit->color = Engine::Color::Clear();
        auto* grid = boardNode->AddComponent<Engine::GridLayoutGroup>();
        grid->cellSize = {BoardController::CellSize, BoardController::CellSize};
        grid->constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = BoardController::MAP_SIZE_X;
        w.board = boardNode->AddComponent<BoardController>();
        for (int i = 0; i < BoardController::MAP_SIZE_X * BoardController::MAP_SIZE_Y; ++i) {
            // Hidden cells must not close up the grid: the layout places the slot, the cell
            // inside it is what gets hidden.
            Node* slot = boardNode->CreateChild("Slot " + std::to_string(i));
            BoardCell* cell = BuildBoardCell(slot, "Cell " + std::to_string(i));
            // Replaces the centred placing from BuildBoardCell, so the cell follows whatever size
            // and place the layout gives its slot.
            cell->GetNode()->StretchToParent();
            // Appended in slot order, so the list index equals the slot number; ten columns put
            // slot 10 at the start of the second row. Changing the order would break any lookup
            // that works out an index from a column and row.
            w.board->childBoardCells.push_back(cell);
        }
        // A lambda is needed because a plain function pointer would lose the default name
        // argument. Cells made this way keep their centred, fixed-size placing.
        w.board->cellTemplate = [](Node* p) { return BuildBoardCell(p); };

        Node* highlightNode = Kit::Stretch(w.root, "Board Highlight");
        w.highlight = highlightNode->AddComponent<BoardHighlightController>();
        w.highlight->cellHighlightSprite = LoadDarkModeSprite(BoardSpriteNames::CELL_HIGHLIGHT);
        w.highlight->cellHighlightSelectedSprite = LoadDarkModeSprite(BoardSpriteNames::CELL_SELECTED);
        Node* cursor = Kit::Stretch(highlightNode, "Cursor");
        auto* cursorImage = cursor->AddComponent<Engine::Image>();
        cursorImage->sprite = Engine::Resources::LoadSprite(BoardSpriteNames::CELL_CURSOR);
        // The cursor lies over the grid, so it must not take the taps meant for the board.
        cursorImage->raycastTarget = false;
        // Without a picture the image would be a solid box; at 0.35 alpha the letter beneath still
        // shows.
        if (!cursorImage->sprite) cursorImage->color = Engine::Color(1, 0.85f, 0.3f, 0.35f);
        cursor->SetActive(false);
        w.highlight->boardGradation = cursor;

        w.letterButtons = BuildLetterButtonRow(w.root);
        // The row was built centred, so it is moved to the root's bottom edge here. Its centre at
        // 28 makes it cover 0 to 56, which leaves the 24 gap up to the grid's lower edge at 80.
        Node* row = w.letterButtons->GetNode();
        row->anchorMin = row->anchorMax = {0.5f, 0};
        row->anchoredPosition = {0, BUTTON_HEIGHT / 2};
        // BuildInactive stores the result of the build, so the lambda has to return something; the
        // value is not used.
        return 0;
    });
    return w;
}

}  // namespace Quillhaven::Crossword
