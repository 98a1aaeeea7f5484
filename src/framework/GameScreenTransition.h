#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "framework/GameScreen.h"

namespace Quillhaven::GameScreens {

// Slides the current screen out and another one in (no flow of the game uses it).
class GameScreenTransition : public Engine::Component {
public:
    enum class XMoveDir : std::int32_t { Left = -1, None = 0, Right = 1 };
    enum class YMoveDir : std::int32_t { Bottom = -1, None = 0, Top = 1 };

    // Seconds for each slide; the scene sets its own value.
    float animationDuration = 350.0f;
    bool IsAnimating() const { return isAnimating; }

    void SwitchScreen(ScreenID screenID, XMoveDir xMoveDir, YMoveDir yMoveDir, const ArgList& exitParams,
                      const ArgList& enterParams);

private:
    bool isAnimating = false;
};

}  // namespace Quillhaven::GameScreens
