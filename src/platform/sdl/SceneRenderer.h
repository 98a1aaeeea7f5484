#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/TextMetrics.h"
#include "engine/Widgets.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/GlyphCache.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/TextCache.h"

typedef struct SDL_Renderer SDL_Renderer;
typedef struct SDL_Texture SDL_Texture;
typedef struct SDL_Surface SDL_Surface;

namespace Engine::Sdl {

// What the platform draws above the scene.
struct Overlay {
    std::string toast;  // "" = none
    float toastAlpha = 0;
    Vector2 shake;  // offset of the board area in reference units
    std::string shakeTarget = "Board";
};

// Draws the engine's node tree: images (solid, rounded, pictures, nine-slice, fills), texts
// (quads from the glyph cache; texts that need the shaper beyond one glyph per character are
// drawn whole by SDL_ttf into cached textures), canvas-group alpha, RectMask2D clipping, button
// tints, then the overlay.
class SceneRenderer {
public:
    // Below this alpha a canvas group's subtree is not drawn (at most 5 levels of 255).
    static constexpr float FAINTEST_GROUP = 0.02f;
    SceneRenderer(SDL_Renderer* renderer, FontLibrary& fonts);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void SetLetterbox(const Letterbox& box) { letterbox = box; }
    const Letterbox& GetLetterbox() const { return letterbox; }
    // Clears and draws one frame into the renderer's target (no present).
    void Draw(const Overlay& overlay);
    // Ends the frame for the caches (after present).
    void EndFrame();

    TextCache& Texts() { return texts; }
    GlyphCache& Glyphs() { return glyphs; }
    std::size_t Layouts() const { return layouts.size(); }
    std::size_t SpriteTextures() const { return spriteTextures.size(); }
    const PictureCache& Pictures() const { return pictures; }
    struct Stats {
        int images = 0, texts = 0, glyphs = 0;
    };
    const Stats& LastFrame() const { return stats; }
    // Off: every text is drawn whole by SDL_ttf into a cached texture (the reference the glyph
    // cache is checked and measured against).
    bool useGlyphCache = true;
    // On: a sprite's pixels are let go once they are in its texture (the program's memory; a
    // picture derived from another is made before the first is drawn).
    bool releasePixelsOnceUploaded = false;
    // On: whole-screen translucent layers on the software renderer are blended by the game's own
    // loops straight into the window's pixels (off: the same layers blended by SDL, the reference
    // the loops are checked against). The GPU renderers always use SDL's draws.
    bool useOwnBlend = true;
    // Whether the last frame blended a layer by the game's own loops, and how many it has so far.
    bool OwnBlendUsed() const { return ownBlendUsed; }
    std::uint64_t OwnBlends() const { return ownBlends; }
    // Frames that copied the picture kept of a dim standing still instead of drawing what it covers.
    std::uint64_t DimBlits() const { return dimBlits; }
    // Fading screens composed as one picture and kept (the play screen under the clear screen).
    std::size_t FadeLayers() const { return fadeLayers.size(); }
    std::uint64_t FadeLayersComposed() const { return fadeLayersComposed; }
    Color barColor = Color::Black();
    Color clearColor = Color::Hex(0xF4F1EA);

private:
    struct Xf {
        float ox = 0, oy = 0, sx = 1, sy = 1, w = 0, h = 0, pivotX = 0.5f, pivotY = 0.5f;
        Rect World() const;
    };
    struct Tint {
        const Graphic* graphic;
        Color color;
    };
    // What a component is to the walk, found once per type.
    enum class Part : std::uint8_t { Other, Image, Text, OtherGraphic, Group, Selectable, Mask };
    Part PartOf(Component* c);
    void Walk(Node* n, const Xf& parent, bool isRoot, float alpha, float rootScale);
    void DrawImage(const Image& img, const Rect& world, Color color, const Xf& xf);
    bool OutsideClipVertically(const Text& txt, const Rect& px, float unitsToPx) const;
    void DrawText(const Text& txt, const Rect& world, Color color, const Xf& xf, float rootScale);
    // A text laid out in glyphs at one pixel size: pen positions in pixels from the block's top left.
    struct LaidGlyph {
        char32_t ch;
        bool bold;
        bool hasColor;
        float x, y;
        Color color;  // the run's own colour, when it has one
        GlyphCache::Glyph glyph;
    };
    struct TextLayout {
        std::string key;  // the look it was laid out for
        std::vector<LaidGlyph> glyphs;
        int pixelSize = 0, width = 0, height = 0;
        float renderScale = 1;
        std::uint64_t lastUsed = 0;
    };
    TextLayout LayOut(const std::vector<TextLine>& lines, int fontSize, float lineSpacing, bool bold, float renderScale,
                      float alignX, int maxLines, Color base);
    void DrawGlyphs(TextLayout& layout, float x, float y, float k, Color base);
    void DrawToast(const std::string& text, float alpha);
    SDL_Texture* SpriteTexture(const SpritePtr& sprite);
    SDL_Texture* RoundedTexture(int radius);
    void FillRect(const Rect& px, Color c);
    void LayBase();
    void DrawRounded(const Rect& px, float radiusPx, Color c);
    SDL_Texture* MakeCorners(int radius, std::uint32_t rgb);
    SDL_Texture* MakeScaledPicture(SDL_Texture* source, int width, int height, Color tint);
    void DrawSliced(SDL_Texture* tex, int tw, int th, float bl, float bb, float br, float bt, const Rect& px, float cornerScale,
                    Color c);
    void DrawRadial(SDL_Texture* tex, const Rect& px, const Image& img, Color c);
    Rect ToPixels(const Rect& world) const;
    TextTexture MakeText(const std::vector<TextLine>& lines, int fontSize, float lineSpacing, bool bold, float renderScale,
                         float alignX, Color base, bool tintable, int maxLines);
    // A whole screen fading (its group's alpha below 1, its background opaque) drawn as one
    // picture: composed once into a texture, again only when what it shows changes.
    bool DrawFaded(Node* n, const Xf& parent, bool isRoot, const CanvasGroup* group, float alpha, float rootScale);
    struct FadeLayer;
    bool ComposeIntoTexture(Node* n, const Xf& parent, bool isRoot, const CanvasGroup* group, float rootScale, FadeLayer& layer);
    void DrawFadedInWindow(Node* n, const Xf& parent, bool isRoot, const CanvasGroup* group, float alpha, float rootScale,
                           FadeLayer& layer, bool keep);
    void HashGraphic(const Graphic& g, Part part, const Rect& world, Color color, const Xf& xf, float rootScale);
    bool Covers(const Rect& px) const;
    // The window's pixels, when the software renderer draws straight into them.
    SDL_Surface* DirectTarget();
    bool ClipToTarget(const Rect& px, int& x, int& y, int& w, int& h) const;
    bool BlendFillDirect(const Rect& px, Color c);
    void CopyWithSdl(const std::uint32_t* pixels, int x, int y, int w, int h, std::uint8_t alpha);
    void FindStillDim();
    void KeepDimmed();
    void BlitDimmed();
    void PushClip(const Rect& px);
    void SetClip(const Rect& px);
    void PopClip();

    SDL_Renderer* renderer;
    FontLibrary& fonts;
    Letterbox letterbox;
    TextCache texts;
    GlyphCache glyphs;
    std::unordered_map<const Text*, TextLayout> layouts;
    struct SpriteEntry {
        SDL_Texture* texture;
        std::weak_ptr<const Sprite> owner;
        std::uint64_t lastUsed;
    };
    std::unordered_map<std::uint64_t, SpriteEntry> spriteTextures;
    struct CornerEntry {
        SDL_Texture* texture;
        std::uint64_t lastUsed;
    };
    // By radius; an animated box passes through many radii, so those not drawn lately go.
    std::unordered_map<int, CornerEntry> roundedTextures;
    PictureCache pictures;
    bool softwareRenderer = false;  // scales and tints pixel by pixel on every copy
    std::unordered_map<const std::type_info*, Part> parts;
    std::vector<Tint> tints;
    std::vector<Rect> clips;
    bool basePending = false;  // the game area's colour, until something covers it or is drawn
    Rect baseRect;
    Node* shakeNode = nullptr;
    Vector2 shakeOffset;
    std::uint64_t frame = 0;
    Stats stats;
    std::string keyBuffer;  // reused for every text's cache key

    struct FadeLayer {
        std::uint64_t signature = 0;
        int width = 0, height = 0;
        SDL_Texture* texture = nullptr;     // the GPU renderers, and SDL's own blend
        std::vector<std::uint32_t> pixels;  // the software renderer's own blend
        bool holdsPicture = false;          // pixels are the screen's, not what lay under it
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<const Node*, FadeLayer> fadeLayers;
    SDL_Texture* sdlCopy = nullptr;      // with SDL's blend: pixels of the window's to copy over it
    std::vector<std::uint32_t> scratch;  // what lies under a screen fading over another
    std::uint64_t scratchUsed = 0;
    std::uint64_t fadeLayersComposed = 0;
    const CanvasGroup* layerGroup = nullptr;  // counted as 1 while its screen is composed
    // The walk without drawing: what it would draw, hashed.
    bool hashing = false;
    std::uint64_t hash = 0;
    bool hashSeenGraphic = false, hashOpaqueBase = false, hashRefused = false;
    std::size_t hashClipDepth = 0;
    int outWidth = 0, outHeight = 0;
    SDL_Surface* direct = nullptr;  // this frame's window pixels, when drawn into straight
    SDL_Surface* probedSurface = nullptr;
    int probedWidth = 0, probedHeight = 0;
    bool probedDirect = false;
    bool ownBlendUsed = false;
    std::uint64_t ownBlends = 0;
    // A popup's dim over a screen standing still: the window's picture once the dim was blended,
    // kept while what lies under it (up to the dim, the index-th graphic drawn) hashes the same.
    struct DimAt {
        std::uint64_t index = 0, hash = 0;
    };
    struct Dimmed {
        std::uint64_t index = 0, hash = 0;
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;
        std::uint64_t lastUsed = 0;
    } dimmed;
    DimAt dimThisFrame, dimSeen;
    std::uint64_t graphicIndex = 0;  // graphics drawn (or hashed) so far this frame
    std::uint64_t skipUntil = 0;     // the dim whose picture is copied; what comes before it is skipped
    std::uint64_t hashDimIndex = 0, hashDimHash = 0;
    bool dimLastFrame = false, dimBlocked = false;
    std::uint64_t dimBlits = 0;
};

}  // namespace Engine::Sdl
