#pragma once
#include <cstdint>

#include "engine/Math.h"

namespace Quillhaven::Crossword::QuizTopBar {

// The top bar's back, coin and option buttons together (hidden while a quiz counts down).
void SetActiveAll(bool active);
// The back and option buttons (hidden on the result screen).
void SetActiveBackAndOption(bool active);
// Coins flying from a world position to the counter; with save the coins are added and saved
// first. Without a top bar in the scene the coins are still added and saved.
void PlayCoinFlyAnimation(Engine::Vector3 startPos, std::int32_t coin, std::int32_t division, bool save);

}  // namespace Quillhaven::Crossword::QuizTopBar
