#pragma once
#include <string>
#include <vector>

namespace Quillhaven::SoundBank {

// Names of the game's sounds in Resources: the six effects (the names of the sound manager's
// fields) and the two music tracks.
inline constexpr const char* BUTTON = "button";
inline constexpr const char* RIGHT_ANSWER = "rightAnswer";
inline constexpr const char* WRONG_ANSWER = "wrongAnswer";
inline constexpr const char* SUCCESS = "success";
inline constexpr const char* COUNT_DOWN = "countDown";
inline constexpr const char* PLAY_SUCCESS = "playSuccess";
inline constexpr const char* BGM1 = "bgm1";
inline constexpr const char* BGM2 = "bgm2";
std::vector<std::string> AllNames();

// Synthesises every sound and registers it with Resources::RegisterClip.
void RegisterAll();

}  // namespace Quillhaven::SoundBank
