#pragma once
#include <string>
#include <vector>

#include "wordplay/BoardController.h"
#include "wordplay/BoardHighlightController.h"
#include "wordplay/LetterSelectionButtonController.h"

namespace Quillhaven::Crossword {

// The pieces of a play board made by BuildBoard.
struct BoardWidgets {
    Engine::Node* root = nullptr;                              // "Crossword Board": holds the three parts below
    BoardController* board = nullptr;                          // on "Board": 540 x 486, 90 cells in a grid layout
    BoardHighlightController* highlight = nullptr;             // on "Board Highlight", with the "Cursor" node
    LetterSelectionButtonController* letterButtons = nullptr;  // on "Letter Buttons"
};

// Picture names the board looks up with Resources::LoadSprite. A "_dark" picture that is missing
// falls back to the light one; a missing light picture leaves a plain box in the image colour.
struct BoardSpriteNames {
    static constexpr const char* CELL_BASIC = "cell_basic";                          // open cell
    static constexpr const char* CELL_COMPLETE = "cell_complete";                    // solved cell
    static constexpr const char* CELL_HIGHLIGHT = "cell_highlight";                  // cell of the selected word
    static constexpr const char* CELL_SELECTED = "cell_selected";                    // the cell taking the next letter
    static constexpr const char* CELL_CURSOR = "cell_cursor";                        // the cursor effect (no dark form)
    static constexpr const char* LETTER_BUTTON = "letter_button";                    // tappable letter button
    static constexpr const char* LETTER_BUTTON_SELECTED = "letter_button_selected";  // used or dimmed button
    static constexpr const char* DARK_SUFFIX = "_dark";
    static std::vector<std::string> All();  // every name looked up, "_dark" forms included
};

// The board's letters and clue numbers are drawn in these on every cell and letter-button
// picture, light or dark (the pictures stay light in dark mode).
inline constexpr Engine::Color BOARD_LETTER_COLOR = Engine::Color::Hex(0x222222);
inline constexpr Engine::Color BOARD_NUMBER_COLOR = Engine::Color::Hex(0x3F3D48);
inline constexpr int BOARD_NUMBER_SIZE = 20;

// Light and dark picture of a name ("cell_basic" and "cell_basic_dark").
DarkModeSprite LoadDarkModeSprite(const std::string& name);

// A whole board under parent: the 10 x 9 grid, the highlight controller with its cursor, and the
// row of twelve letter buttons below the grid. The nodes are built inactive and switched on at
// the end, so every component starts with its widgets set.
BoardWidgets BuildBoard(Engine::Node* parent);
// One cell (image + letter text) under parent; also the board's template for the one-row board.
BoardCell* BuildBoardCell(Engine::Node* parent, const std::string& name = "Cell");
// The twelve letter buttons in a row under parent.
LetterSelectionButtonController* BuildLetterButtonRow(Engine::Node* parent);

}  // namespace Quillhaven::Crossword
