/*
 * Hands out textures by key and decides from frame counts alone when one is made and when it goes.
 * Get stamps an entry with the current frame; EndFrame then advances the counter and frees what is
 * stale or over budget. Get itself destroys nothing, so a returned pointer holds until the next
 * EndFrame or Clear.
 */
#include "platform/sdl/PictureCache.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Engine::Sdl {

std::size_t PictureCache::KeyHash::operator()(const PictureKey& k) const {
    std::uint64_t h = k.source * 0x9E3779B97F4A7C15ull;
    // The casts to 32 bits stop a negative height from sign-extending over the width's half.
    h ^= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.width)) << 32 | static_cast<std::uint32_t>(k.height)) +
         0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
    h ^= (static_cast<std::uint64_t>(k.rgb) << 8 | static_cast<std::uint64_t>(k.kind)) + 0x9E3779B97F4A7C15ull + (h << 6) +
         (h >> 2);
    return static_cast<std::size_t>(h);
}

PictureCache::PictureCache(Destroy d) : destroy(std::move(d)) {}

PictureCache::~PictureCache() { Clear(); }

SDL_Texture* PictureCache::Get(const PictureKey& key, const Make& make) {
    auto [it, fresh] = entries.try_emplace(key);
    Entry& e = it->second;
    if (fresh) {
        e.lastUsed = frame;
        return nullptr;
    }
    // Drawn on the frame before too: the picture stands still, so it is worth making.
    if (!e.texture && !e.failed && e.lastUsed + 1 == frame) {
        e.texture = make();
        e.failed = !e.texture;
        if (e.texture) {
            ++made;
            e.bytes = static_cast<std::size_t>(std::max(key.width, 0)) * static_cast<std::size_t>(std::max(key.height, 0)) * 4;
            bytes += e.bytes;
        }
    }
    e.lastUsed = frame;
    return e.texture;
}

void PictureCache::EndFrame() {
    ++frame;
    if (bytes > BUDGET_BYTES) LetGoOldest();
    if (frame % 30 != 0) return;
    std::erase_if(entries, [this](const auto& kv) {
        const Entry& e = kv.second;
        // A key seen once (an animating size or colour) carries no texture and goes soon.
        bool stale = e.texture ? frame - e.lastUsed > KEEP_FRAMES : frame - e.lastUsed > 2;
        if (stale && e.texture) {
            destroy(e.texture);
            bytes -= e.bytes;
        }
        return stale;
    });
}

void PictureCache::LetGoOldest() {
    std::vector<std::pair<std::uint64_t, PictureKey>> idle;
    // The counter has already moved on: at frame 11, pictures used in frame 10 stay and those from
    // 9 may go.
    for (const auto& [key, e] : entries)
        if (e.texture && e.lastUsed + 1 < frame) idle.emplace_back(e.lastUsed, key);
    std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [used, key] : idle) {
        if (bytes <= BUDGET_BYTES) break;
        auto it = entries.find(key);
        destroy(it->second.texture);
        bytes -= it->second.bytes;
        entries.erase(it);
    }
}

void PictureCache::Clear() {
    for (auto& [key, e] : entries)
        if (e.texture) destroy(e.texture);
    entries.clear();
    // The frame and made counters run on.
    bytes = 0;
}

std::size_t PictureCache::Textures() const {
    std::size_t n = 0;
    for (const auto& [key, e] : entries) n += e.texture ? 1 : 0;
    return n;
}

}  // namespace Engine::Sdl
