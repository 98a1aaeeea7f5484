#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

typedef struct SDL_Texture SDL_Texture;

namespace Engine::Sdl {

// A text block drawn once into a texture.
struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // pixels
    float renderScale = 1;      // texture pixels per text unit
    bool tintable = false;      // drawn white: the colour is applied when drawing
};

// Text textures by everything that changes their pixels (text, size, colour, wrap width, ...).
// An entry unused for keepFrames frames is released, so texts that change every frame (a
// counting timer) do not pile up.
class TextCache {
public:
    using Maker = std::function<TextTexture()>;
    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    const TextTexture& Get(const std::string& key, const Maker& make);
    // Call once a frame after drawing.
    void EndFrame();
    void Clear();

    int keepFrames = 90;
    std::size_t Size() const { return entries.size(); }
    // How many textures were made since the start (for tests and benchmarks).
    std::uint64_t Renders() const { return renders; }

private:
    struct Entry {
        TextTexture value;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, Entry> entries;
    std::uint64_t frame = 0;
    std::uint64_t renders = 0;
};

}  // namespace Engine::Sdl
