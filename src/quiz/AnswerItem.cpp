/*
 * Fills the question list of a quiz result with pooled rows and opens the detail popup for the row
 * whose plus control is pressed. SetUp copies the records and gives each popped row its index and
 * a callback; that index later goes to the popup with the whole list. Rows return to the pool in
 * OnDisable, so the list is hidden before it is filled again.
 */
#include "quiz/AnswerItem.h"

#include <string>

#include "engine/Node.h"
#include "framework/ButtonSound.h"
#include "framework/MoveTweenPopupAnimation.h"
#include "framework/PopupMgr.h"

namespace Quillhaven::Crossword::UI {

void AnswerItem::SetUp(int rowIndex, const AnswerItemData& data) {
    index = rowIndex;
    answerItemData = data;
    GetNode()->SetName("Answer Item " + std::to_string(rowIndex + 1));  // a stable path per row for scripts
    if (wordText) wordText->SetText(data.wordData.word);
    if (oxImageSwap) oxImageSwap->SetSprite(data.correctAnswer, false);
}

void AnswerItem::OnPlusButtonClik() {
    if (plusButtonClickAction) plusButtonClickAction(index);
}

void AnswerItemController::Init() {
    auto factory = std::make_shared<InstantiateObjectFactory<AnswerItem*>>(answerItemTemplate, itemParent);
    answerItemPool = std::make_unique<MonoObjPool<AnswerItem>>(factory, ObjPoolData(itemParent, INITIAL_ROW_COUNT));
}

void AnswerItemController::SetUp(const std::vector<AnswerItemData>& datas) {
    answerItemDatas = datas;
    if (content) content->anchoredPosition = {0, 0};
    // Built on first use when the owner has not called Init beforehand.
    if (!answerItemPool) Init();
    for (int i = 0; i < static_cast<int>(answerItemDatas.size()); ++i) {
        AnswerItem* row = answerItemPool->Pop();
        row->GetNode()->SetParent(content, false);
        // A reused row may stand anywhere among its siblings; moving each one to the end in turn
        // makes the display order follow the records.
        row->GetNode()->SetAsLastSibling();
        row->SetUp(i, answerItemDatas[static_cast<std::size_t>(i)]);
        row->SetPlusButtonClickAction([this](int rowIndex) { OnAnswerPlusButtonClick(rowIndex); });
    }
}

void AnswerItemController::OnAnswerPlusButtonClick(int rowIndex) {
    Popups::PopupMgr::Instance()->EnterWithAnimation(Popups::PopupID::WordData, Popups::SlideFromBottom(),
                                                     StateMachine::MakeArgs(rowIndex, answerItemDatas));
    ButtonSound::Play();
}

void AnswerItemController::OnDisable() {
    if (answerItemPool) answerItemPool->ReturnAllObjectsToPool();
}

AnswerItemController::~AnswerItemController() = default;

}  // namespace Quillhaven::Crossword::UI
