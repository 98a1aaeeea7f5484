#pragma once
#include <string>
#include <vector>

namespace Quillhaven::Synth {
struct Score;
}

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
// The music's score (BGM1 or BGM2): its clip plays it block by block.
Synth::Score MusicScore(const std::string& name);

// Registers every clip at once (the music streamed, the effects still without samples) and
// synthesises the effects' samples on a loading thread that touches nothing else. FinishBackground, called on the game thread
// (every frame, and with wait at the end), puts them in place. The SDL audio device starts a clip that was asked for before its
// samples arrived as soon as they are there.
void RegisterAllInBackground(bool startNow = true);
// Starts the loading thread when RegisterAllInBackground was told to wait.
void StartBackground();
// True once every clip has its samples (or nothing was started in the background).
bool FinishBackground(bool wait);
// Stops the loading thread early (the game is quitting); clips without samples stay silent.
void AbandonBackground();

}  // namespace Quillhaven::SoundBank
