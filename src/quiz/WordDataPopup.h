#pragma once
#include <cstdint>
#include <vector>

#include "engine/Widgets.h"
#include "foundation/ImageSwap.h"
#include "framework/Popup.h"
#include "quiz/AnswerItem.h"

namespace Quillhaven::Crossword::UI {

// The questions of a finished quiz, one page each: the word, its O/X mark, category and meaning.
using StateMachine::ArgList;

class WordDataPopup : public Popups::Popup {
public:
    static constexpr int ZOOM_FONT_SIZE = 36;
    static constexpr int BASIC_FONT_SIZE = 24;
    static constexpr float DISABLED_ALPHA = 0.5f;

    // Set in the scene.
    Engine::Button* nextButton = nullptr;
    Engine::Button* prevButton = nullptr;
    Engine::Text* wordText = nullptr;
    Engine::Text* meaningText = nullptr;
    ImageSwap* resultImageSwap = nullptr;  // O activated, X deactivated
    ImageSwap* zoomImageSwap = nullptr;    // zoom-in activated, zoom-out deactivated

    std::int32_t curPage = 0;
    bool isZoomed = false;
    std::vector<AnswerItemData> answerItemDatas;

    int MaxPage() const { return static_cast<int>(answerItemDatas.size()); }

    void Enter(const ArgList& args) override;
    void SetPage(int page);
    void OnNextButtonClick();
    void OnPrevButtonClick();
    void OnZoomButtonClick();
    void OnZoomText();
    void OffZoomText();
    void ContentSizeUpdated();

private:
    static void SetArrow(Engine::Button* button, bool interactable);
};

}  // namespace Quillhaven::Crossword::UI
