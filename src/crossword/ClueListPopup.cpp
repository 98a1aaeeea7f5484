/*
 * Fills a two-column list of clues and reports which one was tapped. Enter sorts the clues into
 * the across and down columns through RowAt, which reuses the rows already there and creates the
 * rest, then Stack sizes and places them and hides the surplus. A tap goes through OnClueClick,
 * which closes the popup and passes the row's reading index to the callback given to Enter.
 */
#include "crossword/ClueListPopup.h"

#include <algorithm>

#include "foundation/ResourceLoader.h"
#include "framework/ButtonSound.h"
#include "framework/PopupMgr.h"

namespace Quillhaven::Crossword::UI {

using Direction = WordDataForGame::Direction;

void ClueListRow::Show(const Clue& clue) {
    readingIndex = clue.readingIndex;
    GetNode()->SetName("clue" + std::to_string(clue.number));  // a path a script can name
    if (numberText) numberText->SetText(std::to_string(clue.number));
    if (clueText) clueText->SetText(clue.meaning);
    if (solvedMark) solvedMark->SetActive(clue.solved);
    if (showSolved) showSolved(*this, clue.solved);
}

ClueListRow* ClueListPopup::RowAt(Engine::Node* column, std::size_t i) {
    if (i < static_cast<std::size_t>(column->ChildCount()))
        return column->GetChild(static_cast<int>(i))->GetComponent<ClueListRow>();
    auto* row = ResourceLoader::LoadAndInstaniate<ClueListRow>(ROW_TEMPLATE, column);
    // Added only when the row is created, so reuse does not pile up handlers. The index is read at
    // the tap, so a reused row reports the clue it shows now.
    if (row && row->button) row->button->onClick.Add(this, [this, row] { OnClueClick(row->readingIndex); });
    return row;
}

float ClueListPopup::Stack(Engine::Node* column, std::size_t count) {
    float y = 0;
    for (int i = 0; i < column->ChildCount(); ++i) {
        Engine::Node* n = column->GetChild(i);
        bool shown = static_cast<std::size_t>(i) < count;
        n->SetActive(shown);
        if (!shown) continue;
        auto* row = n->GetComponent<ClueListRow>();
        // A long clue wraps onto more lines: its row grows rather than cutting it.
        float textHeight = row && row->clueText ? row->clueText->PreferredHeight() : 0;
        // Text up to 32 high keeps the minimum of 60; text 50 high gives a row of 78.
        float height = std::max(MIN_ROW_HEIGHT, textHeight + 2 * ROW_PADDING);
        n->SetSizeWithCurrentAnchors(1, height);
        // Positions go by the row's centre: two rows of 60 sit at -30 and -98, and the column's
        // height is 128.
        n->anchoredPosition.y = -y - height / 2;
        y += height + ROW_GAP;
    }
    // Takes off the gap after the last row; an empty column would come to -8 and is held at 0.
    return std::max(0.f, y - ROW_GAP);
}

void ClueListPopup::Enter(const Popups::ArgList& args) {
    Popup::Enter(args);
    const auto* clues = Arg<std::vector<Clue>>(args, 0);
    const auto* onPick = Arg<std::function<void(int)>>(args, 1);
    // Replaced even when no callback came, so one from an earlier opening cannot be called.
    pick = onPick ? *onPick : std::function<void(int)>{};
    if (!content || !acrossColumn || !downColumn) return;
    std::size_t across = 0, down = 0;
    for (const Clue& clue : clues ? *clues : std::vector<Clue>{}) {
        bool isDown = clue.direction == Direction::Vertical;
        ClueListRow* row = RowAt(isDown ? downColumn : acrossColumn, isDown ? down++ : across++);
        // The text has to be set before Stack runs, which measures it for the row's height.
        if (row) row->Show(clue);
    }
    float height = std::max(Stack(acrossColumn, across), Stack(downColumn, down));
    acrossColumn->SetSizeWithCurrentAnchors(1, height);
    downColumn->SetSizeWithCurrentAnchors(1, height);
    // The columns start below the content's top by their negative y, so that offset is added: a
    // column at -40 and 128 high needs 168.
    content->SetSizeWithCurrentAnchors(1, height + acrossColumn->anchoredPosition.y * -1);
    content->anchoredPosition.y = 0;
    // Stops a scroll still coasting from moving the list away from the top just set.
    if (scroll) scroll->StopMovement();
}

void ClueListPopup::Exit(const Popups::ArgList& args) {
    Popup::Exit(args);
    pick = nullptr;
}

void ClueListPopup::OnClueClick(int readingIndex) {
    // Copied first because Exit clears pick, and closing the popup leads there.
    std::function<void(int)> chosen = pick;
    Popups::PopupMgr::Instance()->ExitWithAnimation(popupID, {});
    ButtonSound::Play();
    if (chosen) chosen(readingIndex);
}

std::vector<ClueListRow*> ClueListPopup::Rows() const {
    std::vector<ClueListRow*> out;
    for (Engine::Node* column : {acrossColumn, downColumn}) {
        if (!column) continue;
        // Checks the row's own active flag, the one Stack sets, so the result does not depend on
        // whether the popup itself is visible.
        for (int i = 0; i < column->ChildCount(); ++i)
            if (Engine::Node* n = column->GetChild(i); n->ActiveSelf())
                if (auto* row = n->GetComponent<ClueListRow>()) out.push_back(row);
    }
    return out;
}

}  // namespace Quillhaven::Crossword::UI
