/*
 * Keeps a list of distinct clips and plays them in turn on one source. The source's clip marks the
 * position in the list, so no index is stored and clips can come and go during play. AddSound
 * starts the first clip, Update moves on when one ends, and RemoveSound either skips ahead or
 * falls silent.
 */
#include "services/SoundPlayList.h"

#include <algorithm>

#include "engine/Node.h"

namespace Quillhaven {

void SoundPlayList::Initialize(Engine::AudioSource* source) {
    audioSource = source;
    if (!audioSource) audioSource = GetNode()->GetComponent<Engine::AudioSource>();
    if (!audioSource) audioSource = GetNode()->AddComponent<Engine::AudioSource>();
    audioSource->playOnAwake = false;
    // A looping source would never report its end, and Update would stay on the first clip.
    audioSource->loop = false;
    playList.clear();
    isInitialized = true;
}

void SoundPlayList::AddSound(const Engine::AudioClipPtr& clip) {
    if (!isInitialized) Initialize(nullptr);
    if (!clip || std::find(playList.begin(), playList.end(), clip) != playList.end()) return;
    playList.push_back(clip);
    // Playback starts only when the source holds no clip; otherwise the new clip waits for its
    // turn.
    if (!audioSource->clip) {
        SetClip(clip);
        audioSource->Play();
        isPlaying = true;
    }
}

void SoundPlayList::RemoveSound(const Engine::AudioClipPtr& clip) {
    if (!isInitialized) Initialize(nullptr);
    auto it = std::find(playList.begin(), playList.end(), clip);
    if (it == playList.end()) return;
    playList.erase(it);
    if (audioSource->clip != clip) return;  // the current track plays on
    // The clip has already left the list, so the next one is the front: removing B from A, B, C
    // while it plays continues with A.
    Engine::AudioClipPtr next = GetNextSound();
    SetClip(next);
    if (next)
        audioSource->Play();
    else
        isPlaying = false;
}

Engine::AudioClipPtr SoundPlayList::GetNextSound() const {
    if (playList.empty()) return nullptr;
    if (!audioSource || !audioSource->clip) return playList.front();
    auto it = std::find(playList.begin(), playList.end(), audioSource->clip);
    // A current clip no longer listed counts as index -1: the first clip follows it.
    std::size_t index = it == playList.end() ? 0 : static_cast<std::size_t>(it - playList.begin()) + 1;
    // The remainder wraps the end round: in a list of three, index 2 is followed by 3 % 3 = 0. A
    // single clip follows itself.
    return playList[index % playList.size()];
}

void SoundPlayList::Update() {
    if (!isPlaying || !audioSource || !audioSource->clip) return;
    // A source that is silent because it is disabled has not finished its clip, so the list waits.
    if (audioSource->IsPlaying() || !audioSource->IsActiveAndEnabled()) return;
    SetClip(GetNextSound());
    audioSource->Play();
}

void SoundPlayList::SetClip(const Engine::AudioClipPtr& clip) {
    // The engine's source keeps a voice after its clip changes; clearing the clip means silence.
    if (!clip) audioSource->Stop();
    audioSource->clip = clip;
}

}  // namespace Quillhaven
