#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Widgets.h"
#include "foundation/ImageSwap.h"
#include "foundation/ObjectPool.h"
#include "wordplay/WordData.h"

namespace Quillhaven::Crossword::UI {

// One row of the question list of the quiz result: the word and its O/X mark.
class AnswerItem : public Engine::Component {
public:
    // The record of one asked question.
    struct AnswerItemData {
        WordData wordData;
        bool correctAnswer = false;
    };

    // Set in the scene.
    ImageSwap* oxImageSwap = nullptr;  // O as the activated picture, X as the other
    Engine::Text* wordText = nullptr;

    int index = 0;
    AnswerItemData answerItemData;
    // Called with the row index by the plus control.
    const std::function<void(int)>& PlusButtonClickAction() const { return plusButtonClickAction; }
    void SetPlusButtonClickAction(std::function<void(int)> action) { plusButtonClickAction = std::move(action); }

    void SetUp(int rowIndex, const AnswerItemData& data);
    // Bound to the row's plus control (the name is spelled so).
    void OnPlusButtonClik();

private:
    std::function<void(int)> plusButtonClickAction;
};

using AnswerItemData = AnswerItem::AnswerItemData;

// The scrolling question list; rows come from a pool and go back to it when the list is hidden.
class AnswerItemController : public Engine::Component {
public:
    static constexpr int INITIAL_ROW_COUNT = 5;

    // Set in the scene.
    NodeTemplate answerItemTemplate;  // the design of one row
    Engine::Node* itemParent = nullptr;
    Engine::Node* content = nullptr;

    std::unique_ptr<MonoObjPool<AnswerItem>> answerItemPool;
    std::vector<AnswerItemData> answerItemDatas;

    void Init();
    void SetUp(const std::vector<AnswerItemData>& datas);
    void OnAnswerPlusButtonClick(int rowIndex);
    void OnDisable() override;
    ~AnswerItemController() override;
};

}  // namespace Quillhaven::Crossword::UI
