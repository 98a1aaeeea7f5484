#pragma once
#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"

namespace Quillhaven {

// Background music: plays its clips one after the other on its own source, wrapping around.
class SoundPlayList : public Engine::Component {
public:
    std::vector<Engine::AudioClipPtr> playList;
    Engine::AudioSource* audioSource = nullptr;
    bool isInitialized = false;

    // The list should be playing (a clip is set and it moves on when the clip ends).
    bool IsPlaying() const { return isPlaying; }

    // Uses `source`, else the node's own audio source, else a new one.
    void Initialize(Engine::AudioSource* source);
    void AddSound(const Engine::AudioClipPtr& clip);
    void RemoveSound(const Engine::AudioClipPtr& clip);
    Engine::AudioClipPtr GetNextSound() const;

    void Update() override;

private:
    void SetClip(const Engine::AudioClipPtr& clip);
    bool isPlaying = false;
};

}  // namespace Quillhaven
