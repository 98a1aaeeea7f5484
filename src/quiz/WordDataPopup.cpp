/*
 * Pages through the answered questions of a quiz, with a text size that can be switched. Enter
 * copies the list and picks the first page; after that SetPage is the one place that fills the
 * widgets and updates the arrows. Each change of text or font size is followed by a new height for
 * the meaning text.
 */
#include "quiz/WordDataPopup.h"

#include <string>
#include <utility>

#include "engine/Node.h"
#include "framework/ButtonSound.h"
#include "wordplay/WordMeaningController.h"

namespace Quillhaven::Crossword::UI {

void WordDataPopup::Enter(const ArgList& args) {
    Popup::Enter(args);
    // The order and types match what AnswerItemController passes: the row index first, then the
    // list.
    const auto* pages = Arg<std::vector<AnswerItemData>>(args, 1);
    const int* first = Arg<int>(args, 0);
    if (!pages || !first) return;
    answerItemDatas = *pages;
    int page = *first;
    if (answerItemDatas.empty()) return;
    // Only a caller fault could pass a page past the list; show its nearest end.
    if (page < 0) page = 0;
    // With 5 records, page 7 becomes 4. The list must not be empty here, or the result would be
    // -1.
    if (page >= MaxPage()) page = MaxPage() - 1;
    SetPage(page);
}

void WordDataPopup::SetArrow(Engine::Button* button, bool interactable) {
    if (!button) return;
    button->SetInteractable(interactable);
    // The arrow and its picture fade together; an extra alpha so that a dark-mode change keeps it.
    for (auto* image : button->GetNode()->GetComponentsInChildren<Engine::Image>(true))
        image->alphaMultiplier = interactable ? 1.0f : DISABLED_ALPHA;
}

void WordDataPopup::SetPage(int page) {
    // Pages outside the list are ignored, so the arrow handlers can pass curPage plus or minus 1
    // unchecked.
    if (page < 0 || page >= MaxPage()) return;
    curPage = page;
    const AnswerItemData& d = answerItemDatas[static_cast<std::size_t>(page)];
    const WordData& w = d.wordData;
    if (resultImageSwap) resultImageSwap->SetSprite(d.correctAnswer, false);
    if (wordText) wordText->SetText(w.word);
    if (meaningText) {
        std::string text = "[";
        text.append(WordMeaningController::WordTypeToString(w.wordType));
        text.append("]\n");
        text.append(w.InfoWithHanja());
        meaningText->SetText(std::move(text));
    }
    ContentSizeUpdated();
    SetArrow(nextButton, curPage + 1 < MaxPage());
    SetArrow(prevButton, curPage - 1 >= 0);
}

void WordDataPopup::OnNextButtonClick() {
    SetPage(curPage + 1);
    ButtonSound::Play();
}

void WordDataPopup::OnPrevButtonClick() {
    SetPage(curPage - 1);
    ButtonSound::Play();
}

// The flag is flipped only here; calling OnZoomText or OffZoomText directly would leave it out of
// step with the font.
void WordDataPopup::OnZoomButtonClick() {
    bool was = isZoomed;
    isZoomed = !isZoomed;
    if (was)
        OffZoomText();
    else
        OnZoomText();
    ButtonSound::Play();
}

void WordDataPopup::OnZoomText() {
    if (meaningText) meaningText->fontSize = ZOOM_FONT_SIZE;
    ContentSizeUpdated();
    // The picture shows what the next press does, so enlarged text comes with the zoom-out
    // picture.
    if (zoomImageSwap) zoomImageSwap->SetSprite(false, false);
}

void WordDataPopup::OffZoomText() {
    if (meaningText) meaningText->fontSize = BASIC_FONT_SIZE;
    ContentSizeUpdated();
    if (zoomImageSwap) zoomImageSwap->SetSprite(true, false);
}

void WordDataPopup::ContentSizeUpdated() {
    if (!meaningText) return;
    Engine::Node* n = meaningText->GetNode();
    // Only the height follows the text; it has to be read after the text and font size are set.
    n->sizeDelta.y = meaningText->PreferredHeight();
}

}  // namespace Quillhaven::Crossword::UI
