#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>

typedef struct SDL_Texture SDL_Texture;

namespace Engine::Sdl {

// What a composed picture was made from: its kind, its source (a sprite's id or a corner radius),
// its size in pixels and the colour baked into it. A new colour (dark mode, a pressed button) or
// size is a new picture.
struct PictureKey {
    enum class Kind : std::uint8_t { Corners, Picture };
    Kind kind = Kind::Picture;
    std::uint64_t source = 0;
    int width = 0, height = 0;
    std::uint32_t rgb = 0;
    bool operator==(const PictureKey&) const = default;
};

// Pictures the renderer would otherwise put together from several copies, or scale and tint on
// every frame (the software renderer's slowest paths), made once at the size and colour they are
// drawn and then drawn with one plain copy. A picture is made only when the same key is drawn on
// two frames in a row, so a size or colour that animates makes no texture per frame; pictures
// not drawn for a while are let go.
class PictureCache {
public:
    using Make = std::function<SDL_Texture*()>;
    using Destroy = std::function<void(SDL_Texture*)>;
    static constexpr std::uint64_t KEEP_FRAMES = 120;
    // Past this many bytes of pictures, those not drawn on the last frame go at once (the
    // oldest first): a screen that settles in many sizes (a popup's last frames of easing) leaves
    // no pile behind it. What is drawn every frame always stays.
    static constexpr std::size_t BUDGET_BYTES = std::size_t{1} << 18;

    explicit PictureCache(Destroy destroy);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The picture for key, made by make() when it is due; null while it is not (the caller draws
    // the picture its own way) or when make() fails.
    SDL_Texture* Get(const PictureKey& key, const Make& make);
    void EndFrame();
    void Clear();
    std::size_t Textures() const;
    std::size_t Bytes() const { return bytes; }
    std::uint64_t Made() const { return made; }

private:
    struct KeyHash {
        std::size_t operator()(const PictureKey& k) const;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        bool failed = false;
        std::uint64_t lastUsed = 0;
        std::size_t bytes = 0;
    };
    void LetGoOldest();
    Destroy destroy;
    std::unordered_map<PictureKey, Entry, KeyHash> entries;
    std::uint64_t frame = 1;
    std::uint64_t made = 0;
    std::size_t bytes = 0;  // of the textures held
};

}  // namespace Engine::Sdl
