#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Sprite.h"
#include "engine/Widgets.h"

namespace Quillhaven::Crossword::UI {

// One badge of the statistics row: a group of five levels, in colour as far as its levels are
// passed in a row, grey for the rest.
class StatisticsBadgeButton : public Engine::Component {
public:
    // Set in the scene.
    Engine::Image* badgeOriginImage = nullptr;
    Engine::Image* badgeGrayscaleImage = nullptr;
    Engine::Text* stageText = nullptr;
    // The grey form of each badge picture, by badge index; the colour picture where one is missing.
    std::vector<Engine::SpritePtr> grayscaleSprites;

    std::int32_t badgeIndex = 0;
    bool buttonClickable = false;
    std::function<void(int)> ButtonClickAction;  // NOLINT(readability-identifier-naming)

    void SetUp(int index);
    void OnButtonClick();
};

}  // namespace Quillhaven::Crossword::UI
