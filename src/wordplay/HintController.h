#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "wordplay/BoardHighlightController.h"
#include "wordplay/LetterSelectionButtonController.h"

namespace Quillhaven::Crossword {

// Sells the letter the cursor waits for: it is fixed on the board for HINT_PRICE coins.
class HintController : public Engine::Component {
public:
    static constexpr std::int32_t HINT_PRICE = 5;
    static constexpr const char* NOT_ENOUGH_COIN_TEXT = "코인이 부족합니다";

    BoardHighlightController* boardHighlightController = nullptr;
    LetterSelectionButtonController* letterSelectionButtonController = nullptr;

    void Init(BoardHighlightController* highlight, LetterSelectionButtonController* letterButtons);
    // Bound to the hint button.
    void OnHintButtonClick();
    void UseHint();
};

}  // namespace Quillhaven::Crossword
