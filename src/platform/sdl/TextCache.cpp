/*
 * Keeps text textures by key with the frame of their last use: Get makes a missing one and stamps
 * it, EndFrame counts frames and frees stale ones, and Clear frees the rest.
 */
#include "platform/sdl/TextCache.h"

#include <SDL.h>

namespace Engine::Sdl {

TextCache::~TextCache() { Clear(); }

const TextTexture& TextCache::Get(const std::string& key, const Maker& make) {
    auto it = entries.find(key);
    if (it == entries.end()) {
        ++renders;
        it = entries.emplace(key, Entry{make(), frame}).first;
    }
    it->second.lastUsed = frame;
    // The reference survives later insertions, but not the entry's removal by EndFrame or Clear.
    return it->second.value;
}

void TextCache::EndFrame() {
    ++frame;
    // Sweeps run every 30th frame, so release can come late: with keepFrames at 90, an entry last
    // used in frame 5 survives frame 90 (age 85) and goes at 120 (age 115).
    if (frame % 30 != 0) return;
    for (auto it = entries.begin(); it != entries.end();) {
        if (frame - it->second.lastUsed > static_cast<std::uint64_t>(keepFrames)) {
            if (it->second.value.texture) SDL_DestroyTexture(it->second.value.texture);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

void TextCache::Clear() {
    for (auto& [k, e] : entries)
        if (e.value.texture) SDL_DestroyTexture(e.value.texture);
    entries.clear();
}

}  // namespace Engine::Sdl
