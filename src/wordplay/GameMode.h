#pragma once
#include <cstdint>

namespace Quillhaven::Crossword::UI {

// The two quiz modes. Callers put the value itself (not its number) first in the argument list of
// the screen made from "Prefabs/Word Matching Play Canvas":
//   ScreenMgr::Instance().ChangeState(ScreenID::WordMatchingPlay, MakeArgs(GameMode::AbilityTest))
// WordMatchingPlayScreen::GameMode names the same type.
enum class GameMode : std::int32_t {
    BadgePlay = 0,    // the level test of ActiveLevelIndex: no clock, a pass is stored
    AbilityTest = 1,  // 20 questions over every category under a 5-minute clock
};

// The quiz screen's template, made for every quiz (the title and stage selection both open it).
inline constexpr const char* WORD_MATCHING_PLAY_TEMPLATE = "Prefabs/Word Matching Play Canvas";

}  // namespace Quillhaven::Crossword::UI
