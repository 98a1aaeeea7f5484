#include "platform/sdl/SceneRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/Blend.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace Engine::Sdl {

namespace {
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
SDL_FRect ToF(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

void Modulate(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(t, Byte(c.a));
}

constexpr int MAX_CORNER_TEXTURE = 128;         // corner radius in pixels
constexpr int MAX_DISC_RADIUS = 256;            // corners made in a box's colour
constexpr long MAX_SCALED_PIXELS = 256L * 256;  // a picture made at the size and tint it is drawn
// Glyph pages: eight of 256 x 256 (256 kB each on the software renderer) hold a busy screen's
// glyphs; the glyphs of screens left long ago make way (over two minutes of play about 20 pages
// are emptied and refilled).
constexpr int GLYPH_PAGE = 256, GLYPH_PAGES = 8;
constexpr int KEEP_LAYOUT_FRAMES = 90;

// Frames a fading screen's picture is kept after it was last drawn.
constexpr std::uint64_t KEEP_FADE_FRAMES = 2;
// A translucent fill at least this part of the game area is blended by the game's own loop.
constexpr float OWN_BLEND_AREA = 0.25f;

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h = (h ^ v) * 0x100000001B3ULL;
    return h ^ (h >> 29);
}
std::uint64_t Mix(std::uint64_t h, float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return Mix(h, static_cast<std::uint64_t>(bits));
}
std::uint64_t Mix(std::uint64_t h, const Rect& r) { return Mix(Mix(Mix(Mix(h, r.x), r.y), r.width), r.height); }

float AlignX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) / 2.f; }
float AlignYFromTop(TextAnchor a) {
    int row = static_cast<int>(a) / 3;  // top, middle, bottom
    return static_cast<float>(row) / 2.f;
}
}  // namespace

Rect SceneRenderer::Xf::World() const {
    float x0 = ox + sx * (-pivotX * w), x1 = ox + sx * ((1 - pivotX) * w);
    float y0 = oy + sy * (-pivotY * h), y1 = oy + sy * ((1 - pivotY) * h);
    return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

SceneRenderer::SceneRenderer(SDL_Renderer* r, FontLibrary& f)
    : renderer(r), fonts(f), glyphs(r, f, GLYPH_PAGE, GLYPH_PAGES), pictures([](SDL_Texture* t) { SDL_DestroyTexture(t); }) {
    SDL_RendererInfo info;
    softwareRenderer = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SceneRenderer::~SceneRenderer() {
    texts.Clear();
    pictures.Clear();
    for (auto& [id, e] : spriteTextures) SDL_DestroyTexture(e.texture);
    for (auto& [r, e] : roundedTextures) SDL_DestroyTexture(e.texture);
    for (auto& [n, layer] : fadeLayers)
        if (layer.texture) SDL_DestroyTexture(layer.texture);
    if (sdlCopy) SDL_DestroyTexture(sdlCopy);
}

Rect SceneRenderer::ToPixels(const Rect& w) const {
    Vector2 tl = letterbox.ToPixels({w.x, w.y + w.height});
    return {tl.x, tl.y, w.width * letterbox.scale, w.height * letterbox.scale};
}

void SceneRenderer::PushClip(const Rect& px) {
    Rect r = px;
    if (!clips.empty()) {
        const Rect& c = clips.back();
        float x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
        float x1 = std::min(r.x + r.width, c.x + c.width), y1 = std::min(r.y + r.height, c.y + c.height);
        r = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    clips.push_back(r);
    SetClip(r);
}

void SceneRenderer::SetClip(const Rect& r) {
    SDL_Rect ir{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)), static_cast<int>(std::ceil(r.width)),
                static_cast<int>(std::ceil(r.height))};
    if (ir.w <= 0 || ir.h <= 0) ir = {-10, -10, 1, 1};  // nothing visible (an empty clip means "no clip" to SDL)
    SDL_RenderSetClipRect(renderer, &ir);
}

void SceneRenderer::PopClip() {
    clips.pop_back();
    if (clips.empty()) {
        SDL_RenderSetClipRect(renderer, nullptr);
    } else {
        Rect r = clips.back();
        clips.pop_back();
        PushClip(r);
    }
}

void SceneRenderer::Draw(const Overlay& overlay) {
    stats = {};
    tints.clear();
    clips.clear();
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    Rect area = letterbox.GameArea();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    outWidth = outW;
    outHeight = outH;
    ownBlendUsed = false;
    direct = DirectTarget();  // before anything is drawn: it may probe with a pixel
    bool bars = area.x > 0 || area.y > 0 || area.width < static_cast<float>(outW) || area.height < static_cast<float>(outH);
    if (bars) {
        SDL_Color bar = ToSdl(barColor);
        SDL_SetRenderDrawColor(renderer, bar.r, bar.g, bar.b, 255);
        SDL_RenderClear(renderer);
    }
    // The game area's own colour is laid when the first thing is drawn: a screen whose opaque
    // background covers the area (most do) lays it instead, so the window is filled once, not
    // twice (a whole-window fill is a good part of the software renderer's frame).
    basePending = true;
    baseRect = area;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // Nothing is drawn over the bars.
    PushClip(area);

    shakeNode = nullptr;
    shakeOffset = overlay.shake;
    // The board shakes when there is one; otherwise the whole picture does.
    if (shakeOffset.x != 0 || shakeOffset.y != 0) shakeNode = Scene::Current().FindDeep(overlay.shakeTarget);
    FindStillDim();
    graphicIndex = 0;
    for (Node* root : Scene::Current().RootsInDrawOrder()) {
        if (!root->ActiveInHierarchy() || root->IsDestroyed()) continue;
        Walk(root, Xf{}, true, 1, std::fabs(root->localScale.y));
    }
    skipUntil = 0;
    if (!overlay.toast.empty() && overlay.toastAlpha > 0) DrawToast(overlay.toast, overlay.toastAlpha);
    LayBase();
    clips.clear();
    SDL_RenderSetClipRect(renderer, nullptr);
}

void SceneRenderer::EndFrame() {
    texts.EndFrame();
    glyphs.EndFrame();
    pictures.EndFrame();
    ++frame;
    if (dimmed.index != 0 && frame - dimmed.lastUsed > KEEP_FADE_FRAMES) dimmed = {};
    if (!scratch.empty() && frame - scratchUsed > KEEP_FADE_FRAMES) std::vector<std::uint32_t>().swap(scratch);
    std::erase_if(fadeLayers, [this](const auto& e) {
        if (frame - e.second.lastUsed <= KEEP_FADE_FRAMES) return false;
        if (e.second.texture) SDL_DestroyTexture(e.second.texture);
        return true;
    });
    // Layouts of texts that changed (a counting label) are let go after a while.
    if (frame % 30 == 0) std::erase_if(layouts, [this](const auto& e) { return frame - e.second.lastUsed > KEEP_LAYOUT_FRAMES; });
    // White corners stand in only until a box's disc is made or while its size animates, so they
    // go half a second after they were last drawn (a popup easing in leaves dozens of radii).
    std::erase_if(roundedTextures, [this](const auto& e) {
        if (frame - e.second.lastUsed <= 30) return false;
        SDL_DestroyTexture(e.second.texture);
        return true;
    });
    if (frame % 120 == 0) {
        // Pictures whose sprite is gone and that were not drawn for a while are released.
        for (auto it = spriteTextures.begin(); it != spriteTextures.end();) {
            if (it->second.owner.expired() && frame - it->second.lastUsed > 60) {
                SDL_DestroyTexture(it->second.texture);
                it = spriteTextures.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// The casts are found once per component type: most components the walk meets are not drawn, and
// asking each for every kind it might be costs more than drawing the screen's boxes.
SceneRenderer::Part SceneRenderer::PartOf(Component* c) {
    const std::type_info* type = &typeid(*c);
    if (auto it = parts.find(type); it != parts.end()) return it->second;
    Part part = Part::Other;
    if (dynamic_cast<Image*>(c))
        part = Part::Image;
    else if (dynamic_cast<Text*>(c))
        part = Part::Text;
    else if (dynamic_cast<Graphic*>(c))
        part = Part::OtherGraphic;
    else if (dynamic_cast<CanvasGroup*>(c))
        part = Part::Group;
    else if (dynamic_cast<Selectable*>(c))
        part = Part::Selectable;
    else if (dynamic_cast<RectMask2D*>(c))
        part = Part::Mask;
    parts.emplace(type, part);
    return part;
}

void SceneRenderer::Walk(Node* n, const Xf& p, bool isRoot, float alpha, float rootScale) {
    // The node's own rect maths, fed with the parent's size as the walk carries it down (asking
    // each node for its world rect would walk up to the root again at every node).
    Xf xf;
    xf.pivotX = n->pivot.x;
    xf.pivotY = n->pivot.y;
    Vector2 parentSize{p.w, p.h};
    Vector2 size = isRoot ? n->Size() : n->SizeIn(parentSize);
    Vector2 local = isRoot ? n->LocalPosition().XY() : n->LocalPositionIn(parentSize, {p.pivotX, p.pivotY});
    xf.w = size.x;
    xf.h = size.y;
    xf.ox = p.ox + p.sx * local.x;
    xf.oy = p.oy + p.sy * local.y;
    xf.sx = p.sx * n->localScale.x;
    xf.sy = p.sy * n->localScale.y;
    if (n == shakeNode || (isRoot && !shakeNode)) {
        xf.ox += shakeOffset.x;
        xf.oy += shakeOffset.y;
    }

    const auto& comps = n->Components();
    bool clipped = false;
    struct Drawn {
        Graphic* graphic;
        Part part;
    };
    Drawn graphics[8];
    int graphicCount = 0;
    const CanvasGroup* group = nullptr;
    for (auto& c : comps) {
        if (c->IsDestroyed() || !c->Enabled()) continue;
        Component* comp = c.get();
        switch (Part part = PartOf(comp)) {
            case Part::Image:
            case Part::Text:
            case Part::OtherGraphic:
                if (graphicCount < 8) graphics[graphicCount++] = {static_cast<Graphic*>(comp), part};
                break;
            case Part::Group: {
                auto* cg = static_cast<CanvasGroup*>(comp);
                if (cg == layerGroup) break;                                // composed at full strength, faded as one picture
                if (cg->ignoreParentGroups && hashing) hashRefused = true;  // would not fade with its screen
                group = cg;
                alpha = cg->ignoreParentGroups ? cg->alpha : alpha * cg->alpha;
                break;
            }
            case Part::Selectable: {
                auto* sel = static_cast<Selectable*>(comp);
                if (sel->targetGraphic && sel->transition == Selectable::Transition::ColorTint)
                    tints.push_back({sel->targetGraphic, sel->TintColor()});
                break;
            }
            case Part::Mask:
                clipped = true;
                break;
            case Part::Other:
                break;
        }
    }
    // A screen or popup at the very start of its fade-in (or the end of its fade-out) would change
    // no pixel by more than a few levels: it is not drawn, so its texts are neither laid out nor
    // rasterised for it (the first frame is such a frame: everything is fading in).
    if (alpha < FAINTEST_GROUP) return;
    if (group && !hashing && !layerGroup && skipUntil == 0 && alpha < 254.5f / 255.f &&
        DrawFaded(n, p, isRoot, group, alpha, rootScale))
        return;
    Rect world = xf.World();
    for (int i = 0; i < graphicCount; ++i) {
        Graphic* g = graphics[i].graphic;
        Color color = g->color;
        color.a *= alpha * g->alphaMultiplier;
        for (auto& t : tints)
            if (t.graphic == g) color = Mul(color, t.color);
        if (color.a <= 0.001f) continue;
        ++graphicIndex;
        if (hashing) {
            HashGraphic(*g, graphics[i].part, world, color, xf, rootScale);
            continue;
        }
        if (skipUntil != 0 && graphicIndex <= skipUntil) {
            // Under a dim that stands still: what it covers is in the picture kept of it.
            if (graphicIndex == skipUntil) BlitDimmed();
            continue;
        }
        if (graphics[i].part == Part::Image)
            DrawImage(*static_cast<Image*>(g), world, color, xf);
        else if (graphics[i].part == Part::Text)
            DrawText(*static_cast<Text*>(g), world, color, xf, rootScale);
    }
    if (clipped) {
        if (hashing) {
            hash = Mix(Mix(hash, std::uint64_t{0xC11F}), ToPixels(world));
            ++hashClipDepth;
        } else {
            PushClip(ToPixels(world));
        }
    }
    for (std::size_t i = 0; i < n->Children().size(); ++i) {
        Node* ch = n->Children()[i].get();
        if (ch->ActiveSelf() && !ch->IsDestroyed()) Walk(ch, xf, false, alpha, rootScale);
    }
    if (clipped) {
        if (hashing) {
            hash = Mix(hash, std::uint64_t{0xC10E});
            --hashClipDepth;
        } else {
            PopClip();
        }
    }
}

// ---------------------------------------------------------------- fading screens

bool SceneRenderer::Covers(const Rect& px) const {
    const Rect& b = baseRect;
    return px.x <= b.x + 0.5f && px.y <= b.y + 0.5f && px.x + px.width >= b.x + b.width - 0.5f &&
           px.y + px.height >= b.y + b.height - 0.5f;
}

// Everything that decides a graphic's pixels, so that a screen whose hash stands still shows the
// same picture.
void SceneRenderer::HashGraphic(const Graphic& g, Part part, const Rect& world, Color color, const Xf& xf, float rootScale) {
    std::uint64_t h = Mix(hash, static_cast<std::uint64_t>(part));
    bool dim = false;
    Rect px = ToPixels(world);
    h = Mix(Mix(Mix(Mix(Mix(h, px), color.r), color.g), color.b), color.a);
    h = Mix(Mix(Mix(Mix(h, xf.sx), xf.sy), xf.pivotX), xf.pivotY);
    if (part == Part::Image) {
        const auto& img = static_cast<const Image&>(g);
        const SpritePtr& sprite = img.ActiveSprite();
        h = Mix(h, sprite ? sprite->id : 0);
        h = Mix(Mix(h, static_cast<std::uint64_t>(img.type) | static_cast<std::uint64_t>(img.fillMethod) << 8 |
                           static_cast<std::uint64_t>(static_cast<std::uint32_t>(img.fillOrigin)) << 16 |
                           static_cast<std::uint64_t>(img.fillClockwise) << 48 |
                           static_cast<std::uint64_t>(img.preserveAspect) << 49),
                img.FillAmount());
        h = Mix(h, img.cornerRadius);
        // A plain box over the whole game area: a screen's own background when opaque, a dim when not.
        bool plain = !sprite && img.cornerRadius <= 0 && (img.type != ImageType::Filled || img.FillAmount() >= 1) &&
                     hashClipDepth == 0 && Covers(px);
        bool opaque = color.a >= 254.5f / 255.f;
        dim = plain && !opaque;
        // The screen's picture is opaque when the first thing it draws is its own plain background.
        if (!hashSeenGraphic) hashOpaqueBase = plain && opaque;
    } else if (part == Part::Text) {
        const auto& txt = static_cast<const Text&>(g);
        h = Mix(h, static_cast<std::uint64_t>(std::hash<std::string>{}(txt.GetText())));
        h = Mix(h, static_cast<std::uint64_t>(txt.fontSize) | static_cast<std::uint64_t>(txt.bold) << 32 |
                       static_cast<std::uint64_t>(txt.richText) << 33 |
                       static_cast<std::uint64_t>(txt.resizeTextForBestFit) << 34 |
                       static_cast<std::uint64_t>(txt.horizontalOverflow) << 35 |
                       static_cast<std::uint64_t>(txt.verticalOverflow) << 36 | static_cast<std::uint64_t>(txt.alignment) << 40);
        h = Mix(Mix(Mix(Mix(h, static_cast<std::uint64_t>(txt.resizeTextMinSize) << 32 |
                                   static_cast<std::uint32_t>(txt.resizeTextMaxSize)),
                        txt.lineSpacing),
                    rootScale),
                static_cast<std::uint64_t>(useGlyphCache));
        if (!hashSeenGraphic) hashOpaqueBase = false;
    }
    hashSeenGraphic = true;
    hash = h;
    if (dim) {
        hashDimIndex = graphicIndex;
        hashDimHash = h;
    }
}

bool SceneRenderer::DrawFaded(Node* n, const Xf& parent, bool isRoot, const CanvasGroup* group, float alpha, float rootScale) {
    if (clips.size() > 1 || outWidth <= 0 || outHeight <= 0 || !SDL_RenderTargetSupported(renderer)) return false;
    // What the screen would draw at full strength, hashed (and whether its own background hides
    // what lies under it, or the picture would need blending by its own alpha).
    hashing = true;
    hash = Mix(Mix(Mix(0xCBF29CE484222325ULL, static_cast<std::uint64_t>(outWidth) << 32 | static_cast<std::uint32_t>(outHeight)),
                   baseRect),
               letterbox.scale);
    hashSeenGraphic = false;
    hashOpaqueBase = false;
    hashRefused = false;
    hashClipDepth = 0;
    layerGroup = group;
    std::size_t tintCount = tints.size();
    std::uint64_t graphics = graphicIndex, dimAt = hashDimIndex, dimHash = hashDimHash;
    Walk(n, parent, isRoot, 1, rootScale);
    tints.resize(tintCount);  // the walk that draws finds them again
    hashing = false;
    layerGroup = nullptr;
    hashDimIndex = dimAt;
    hashDimHash = dimHash;
    std::uint64_t signature = hash;
    if (!hashOpaqueBase || hashRefused) {
        graphicIndex = graphics;
        return false;
    }
    dimBlocked = true;  // this frame's count of graphics no longer matches the walk without drawing

    FadeLayer& layer = fadeLayers[n];
    layer.lastUsed = frame;
    bool same = layer.signature == signature && layer.width == outWidth && layer.height == outHeight;
    layer.signature = signature;
    layer.width = outWidth;
    layer.height = outHeight;
    if (direct) {
        // The software renderer: the screen is drawn straight into the window and faded there (a
        // screen whose cards pop in as it fades changes on every frame). Fading over the game
        // area's own colour, its picture is kept once it stands still; over another screen it is
        // drawn again each frame, which needs no picture of its own (the window's memory counts).
        if (layer.texture) {
            SDL_DestroyTexture(layer.texture);
            layer.texture = nullptr;
        }
        if (!(same && layer.holdsPicture && basePending)) {
            ++fadeLayersComposed;
            DrawFadedInWindow(n, parent, isRoot, group, alpha, rootScale, layer, same);
            return true;
        }
        int x = 0, y = 0, w = 0, h = 0;
        if (!ClipToTarget({0, 0, static_cast<float>(outWidth), static_cast<float>(outHeight)}, x, y, w, h)) return true;
        SDL_RenderFlush(renderer);  // what was drawn before lies under it
        auto pitch = static_cast<std::size_t>(direct->pitch), fromPitch = static_cast<std::size_t>(outWidth) * 4;
        auto* to =
            static_cast<std::uint8_t*>(direct->pixels) + static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x) * 4;
        const auto* from = reinterpret_cast<const std::uint8_t*>(layer.pixels.data()) + static_cast<std::size_t>(y) * fromPitch +
                           static_cast<std::size_t>(x) * 4;
        // Nothing drawn yet: the picture over the game area's own colour, in one pass.
        basePending = false;
        SDL_Color c = ToSdl(clearColor);
        if (useOwnBlend) {
            Blend::FadePictureOverColor(to, pitch, from, fromPitch, w, h, SDL_MapRGBA(direct->format, c.r, c.g, c.b, 255),
                                        Byte(alpha));
            ownBlendUsed = true;
            ++ownBlends;
        } else {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
            SDL_Rect r{x, y, w, h};
            SDL_RenderFillRect(renderer, &r);
            CopyWithSdl(layer.pixels.data(), x, y, w, h, Byte(alpha));
        }
        return true;
    }
    if (!same || !layer.texture) {
        ++fadeLayersComposed;
        if (!ComposeIntoTexture(n, parent, isRoot, group, rootScale, layer)) return false;
    }
    LayBase();
    SDL_SetTextureBlendMode(layer.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(layer.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(layer.texture, Byte(alpha));
    SDL_RenderCopy(renderer, layer.texture, nullptr, nullptr);
    return true;
}

// The screen drawn at full strength into its texture, SDL drawing all of it.
bool SceneRenderer::ComposeIntoTexture(Node* n, const Xf& parent, bool isRoot, const CanvasGroup* group, float rootScale,
                                       FadeLayer& layer) {
    if (!layer.texture)
        layer.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outWidth, outHeight);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (!layer.texture || SDL_SetRenderTarget(renderer, layer.texture) != 0) {
        if (layer.texture) SDL_DestroyTexture(layer.texture);
        layer.texture = nullptr;
        layer.signature = 0;
        return false;
    }
    SetClip(clips.back());
    bool pending = basePending;
    basePending = false;  // the screen's background is its own base
    SDL_Surface* window = direct;
    direct = nullptr;
    std::size_t tintCount = tints.size();
    layerGroup = group;
    Walk(n, parent, isRoot, 1, rootScale);
    layerGroup = nullptr;
    tints.resize(tintCount);
    direct = window;
    basePending = pending;
    SDL_SetRenderTarget(renderer, previous);
    SetClip(clips.back());
    return true;
}

// The screen drawn at full strength over what lies under it (kept aside first, unless nothing is
// drawn yet and it is the game area's colour), then the two mixed in place: the screen at a over
// what lay under it at 255 - a is the same mix with the roles turned round.
void SceneRenderer::DrawFadedInWindow(Node* n, const Xf& parent, bool isRoot, const CanvasGroup* group, float alpha,
                                      float rootScale, FadeLayer& layer, bool keep) {
    int x = 0, y = 0, w = 0, h = 0;
    if (!ClipToTarget({0, 0, static_cast<float>(outWidth), static_cast<float>(outHeight)}, x, y, w, h)) return;
    auto pitch = static_cast<std::size_t>(direct->pitch), keptPitch = static_cast<std::size_t>(outWidth) * 4;
    auto* to = static_cast<std::uint8_t*>(direct->pixels) + static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x) * 4;
    auto copyRows = [&](std::uint8_t* into, std::size_t intoPitch, const std::uint8_t* from, std::size_t fromPitch) {
        for (int row = 0; row < h; ++row)
            std::memcpy(into + static_cast<std::size_t>(row) * intoPitch, from + static_cast<std::size_t>(row) * fromPitch,
                        static_cast<std::size_t>(w) * 4);
    };
    bool overBase = basePending;
    keep = keep && overBase;
    layer.holdsPicture = false;
    if (!keep) std::vector<std::uint32_t>().swap(layer.pixels);
    // One picture kept at a time: a screen fading in after another faded out may leave its own.
    if (keep)
        for (auto& [node, other] : fadeLayers)
            if (&other != &layer) {
                other.holdsPicture = false;
                std::vector<std::uint32_t>().swap(other.pixels);
            }
    // The screen's picture, or what lies under it (a scratch all screens share).
    std::vector<std::uint32_t>& buffer = keep ? layer.pixels : scratch;
    if (keep || !overBase) {
        buffer.resize(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight));
        scratchUsed = keep ? scratchUsed : frame;
    }
    auto* kept = reinterpret_cast<std::uint8_t*>(buffer.data()) + static_cast<std::size_t>(y) * keptPitch +
                 static_cast<std::size_t>(x) * 4;
    SDL_RenderFlush(renderer);
    if (!overBase) copyRows(kept, keptPitch, to, pitch);  // what lies under it
    basePending = false;                                  // the screen's background covers the area
    std::size_t tintCount = tints.size();
    layerGroup = group;
    Walk(n, parent, isRoot, 1, rootScale);
    layerGroup = nullptr;
    tints.resize(tintCount);
    SDL_RenderFlush(renderer);
    auto rest = static_cast<Uint8>(255 - Byte(alpha));
    if (overBase && keep) {
        copyRows(kept, keptPitch, to, pitch);
        layer.holdsPicture = true;
    }
    SDL_Color c = ToSdl(clearColor);
    if (!useOwnBlend) {
        // SDL's blend of the same two: the colour filled, or what lay under it copied, at 255 - a.
        if (overBase) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, rest);
            SDL_Rect r{x, y, w, h};
            SDL_RenderFillRect(renderer, &r);
        } else {
            CopyWithSdl(scratch.data(), x, y, w, h, rest);
        }
        return;
    }
    if (overBase)
        Blend::FillColor(to, pitch, w, h, SDL_MapRGBA(direct->format, c.r, c.g, c.b, 255), rest);
    else
        Blend::FadePicture(to, pitch, kept, keptPitch, w, h, rest);
    ownBlendUsed = true;
    ++ownBlends;
}

// Window-sized pixels (as the window holds them, its fourth channel unused) copied over the
// window by SDL at `alpha`: the reference the game's own loops are checked against.
void SceneRenderer::CopyWithSdl(const std::uint32_t* pixels, int x, int y, int w, int h, Uint8 alpha) {
    // Made again for a window resized since: locking rows past its end would write past its pixels.
    int copyWidth = 0, copyHeight = 0;
    if (sdlCopy && (SDL_QueryTexture(sdlCopy, nullptr, nullptr, &copyWidth, &copyHeight) != 0 || copyWidth != outWidth ||
                    copyHeight != outHeight)) {
        SDL_DestroyTexture(sdlCopy);
        sdlCopy = nullptr;
    }
    if (!sdlCopy)
        sdlCopy = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, outWidth, outHeight);
    SDL_Rect r{x, y, w, h};
    void* locked = nullptr;
    int pitch = 0;
    if (!sdlCopy || SDL_LockTexture(sdlCopy, &r, &locked, &pitch) != 0) return;
    // Opaque, as the window's own pixels are.
    for (int row = 0; row < h; ++row) {
        const std::uint32_t* from = pixels + static_cast<std::size_t>(y + row) * static_cast<std::size_t>(outWidth) + x;
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked) +
                                                    static_cast<std::size_t>(row) * static_cast<std::size_t>(pitch));
        for (int i = 0; i < w; ++i) to[i] = from[i] | 0xFF000000u;
    }
    SDL_UnlockTexture(sdlCopy);
    SDL_SetTextureBlendMode(sdlCopy, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(sdlCopy, alpha);
    SDL_RenderCopy(renderer, sdlCopy, &r, &r);
}

// ---------------------------------------------------------------- the game's own blend

SDL_Surface* SceneRenderer::DirectTarget() {
    if (!softwareRenderer || SDL_GetRenderTarget(renderer)) return nullptr;
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    SDL_Surface* s = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!s || SDL_MUSTLOCK(s) || s->w != outWidth || s->h != outHeight || !s->pixels) return nullptr;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888 && s->format->format != SDL_PIXELFORMAT_RGB888) return nullptr;
    float sx = 0, sy = 0;
    SDL_RenderGetScale(renderer, &sx, &sy);
    SDL_Rect view;
    SDL_RenderGetViewport(renderer, &view);
    if (sx != 1 || sy != 1 || view.x != 0 || view.y != 0 || view.w != outWidth || view.h != outHeight) return nullptr;
    if (s == probedSurface && s->w == probedWidth && s->h == probedHeight) return probedDirect ? s : nullptr;
    // Whether these are the pixels the renderer draws into: two colours drawn into the corner
    // pixel and read back from the surface (the frame then draws over it).
    probedSurface = s;
    probedWidth = s->w;
    probedHeight = s->h;
    probedDirect = true;
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    for (std::uint32_t rgb : {0x123456u, 0xA9CB87u}) {
        SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb),
                               255);
        SDL_Rect corner{0, 0, 1, 1};
        SDL_RenderFillRect(renderer, &corner);
        SDL_RenderFlush(renderer);
        std::uint32_t got = 0;
        std::memcpy(&got, s->pixels, 4);
        probedDirect = probedDirect && (got & 0xFFFFFFu) == rgb;
    }
    if (!probedDirect) Log::Info("The software renderer does not draw into the window's pixels: SDL blends every layer");
    return probedDirect ? s : nullptr;
}

// A rectangle in whole pixels as the software renderer fills it, inside the clip and the window.
bool SceneRenderer::ClipToTarget(const Rect& px, int& x, int& y, int& w, int& h) const {
    int x0 = static_cast<int>(px.x), y0 = static_cast<int>(px.y);
    int x1 = x0 + static_cast<int>(px.width), y1 = y0 + static_cast<int>(px.height);
    if (!clips.empty()) {
        const Rect& c = clips.back();
        int cx = static_cast<int>(std::floor(c.x)), cy = static_cast<int>(std::floor(c.y));
        x0 = std::max(x0, cx);
        y0 = std::max(y0, cy);
        x1 = std::min(x1, cx + static_cast<int>(std::ceil(c.width)));
        y1 = std::min(y1, cy + static_cast<int>(std::ceil(c.height)));
    }
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, outWidth);
    y1 = std::min(y1, outHeight);
    x = x0;
    y = y0;
    w = x1 - x0;
    h = y1 - y0;
    return w > 0 && h > 0;
}

bool SceneRenderer::BlendFillDirect(const Rect& px, Color c) {
    if (!direct || !useOwnBlend || px.width * px.height < OWN_BLEND_AREA * baseRect.width * baseRect.height) return false;
    int x = 0, y = 0, w = 0, h = 0;
    if (!ClipToTarget(px, x, y, w, h)) return true;
    SDL_Color s = ToSdl(c);
    SDL_RenderFlush(renderer);  // what was drawn before lies under it
    std::uint32_t pixel = SDL_MapRGBA(direct->format, s.r, s.g, s.b, 255);
    auto* to = static_cast<std::uint8_t*>(direct->pixels) +
               static_cast<std::size_t>(y) * static_cast<std::size_t>(direct->pitch) + static_cast<std::size_t>(x) * 4;
    Blend::FillColor(to, static_cast<std::size_t>(direct->pitch), w, h, pixel, s.a);
    ownBlendUsed = true;
    ++ownBlends;
    if (Covers(px) && clips.size() <= 1) KeepDimmed();
    return true;
}

// ---------------------------------------------------------------- a dim that stands still

// Whether what the frame would draw up to its topmost dim (a plain translucent box over the whole
// game area: a popup's) is what was kept of it; then the draws under it are skipped and the
// picture kept is copied in their place. Looked for only after a frame that drew such a dim.
void SceneRenderer::FindStillDim() {
    skipUntil = 0;
    dimBlocked = false;
    dimThisFrame = {};
    if (!direct || !useOwnBlend || !dimLastFrame) return;
    dimLastFrame = false;
    hashing = true;
    hash = Mix(
        Mix(Mix(Mix(0x84222325CBF29CE4ULL, static_cast<std::uint64_t>(outWidth) << 32 | static_cast<std::uint32_t>(outHeight)),
                baseRect),
            static_cast<std::uint64_t>(ToSdl(clearColor).r) << 16 | static_cast<std::uint64_t>(ToSdl(clearColor).g) << 8 |
                ToSdl(clearColor).b),
        letterbox.scale);
    hashSeenGraphic = false;
    hashClipDepth = 0;
    hashDimIndex = 0;
    hashDimHash = 0;
    graphicIndex = 0;
    for (Node* root : Scene::Current().RootsInDrawOrder()) {
        if (!root->ActiveInHierarchy() || root->IsDestroyed()) continue;
        Walk(root, Xf{}, true, 1, std::fabs(root->localScale.y));
    }
    hashing = false;
    tints.clear();
    if (hashDimIndex == 0) return;
    dimThisFrame = {hashDimIndex, hashDimHash};
    if (dimmed.index == hashDimIndex && dimmed.hash == hashDimHash && dimmed.width == outWidth && dimmed.height == outHeight &&
        !dimmed.pixels.empty())
        skipUntil = hashDimIndex;
}

// The dim just blended: kept when it is the one looked for and stood still since the last frame.
void SceneRenderer::KeepDimmed() {
    dimLastFrame = true;
    if (dimBlocked || dimThisFrame.index == 0 || graphicIndex != dimThisFrame.index) return;
    if (dimmed.index == dimThisFrame.index && dimmed.hash == dimThisFrame.hash && !dimmed.pixels.empty()) return;
    bool stood = dimSeen.index == dimThisFrame.index && dimSeen.hash == dimThisFrame.hash;
    dimSeen = dimThisFrame;
    if (!stood) return;
    dimmed.index = dimThisFrame.index;
    dimmed.hash = dimThisFrame.hash;
    dimmed.width = outWidth;
    dimmed.height = outHeight;
    dimmed.lastUsed = frame;
    dimmed.pixels.resize(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight));
    const auto* from = static_cast<const std::uint8_t*>(direct->pixels);
    for (int y = 0; y < outHeight; ++y)
        std::memcpy(dimmed.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(outWidth),
                    from + static_cast<std::size_t>(y) * static_cast<std::size_t>(direct->pitch),
                    static_cast<std::size_t>(outWidth) * 4);
}

void SceneRenderer::BlitDimmed() {
    skipUntil = 0;
    basePending = false;  // the picture holds the base
    dimmed.lastUsed = frame;
    dimLastFrame = true;
    SDL_RenderFlush(renderer);
    int x = 0, y = 0, w = 0, h = 0;
    if (!ClipToTarget({0, 0, static_cast<float>(outWidth), static_cast<float>(outHeight)}, x, y, w, h)) return;
    auto* to = static_cast<std::uint8_t*>(direct->pixels);
    for (int row = y; row < y + h; ++row)
        std::memcpy(
            to + static_cast<std::size_t>(row) * static_cast<std::size_t>(direct->pitch) + static_cast<std::size_t>(x) * 4,
            dimmed.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(outWidth) + x,
            static_cast<std::size_t>(w) * 4);
    ++dimBlits;
}

// ---------------------------------------------------------------- images

void SceneRenderer::LayBase() {
    if (!basePending) return;
    basePending = false;
    // Under the game area's own clip, whatever mask the first thing drawn sits in.
    bool masked = clips.size() > 1;
    if (masked) SetClip(clips.front());
    FillRect(baseRect, clearColor.WithAlpha(1));
    if (masked) SetClip(clips.back());
}

void SceneRenderer::FillRect(const Rect& px, Color c) {
    if (px.width <= 0 || px.height <= 0) return;  // SDL would still draw a line
    SDL_Color s = ToSdl(c);
    if (basePending) {
        const Rect& b = baseRect;
        // Only the game area's own clip may stand: inside a mask the fill covers less than it says.
        if (s.a == 255 && clips.size() <= 1 && px.x <= b.x && px.y <= b.y && px.x + px.width >= b.x + b.width &&
            px.y + px.height >= b.y + b.height)
            basePending = false;  // this fill is the base
        else
            LayBase();
    }
    if (s.a < 255 && BlendFillDirect(px, c)) return;
    // Opaque fills skip blending, which costs the software renderer a lot per pixel.
    SDL_SetRenderDrawBlendMode(renderer, s.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, s.r, s.g, s.b, s.a);
    SDL_FRect r = ToF(px);
    SDL_RenderFillRectF(renderer, &r);
}

SDL_Texture* SceneRenderer::SpriteTexture(const SpritePtr& sprite) {
    auto it = spriteTextures.find(sprite->id);
    if (it != spriteTextures.end()) {
        it->second.lastUsed = frame;
        return it->second.texture;
    }
    if (sprite->width <= 0 || sprite->height <= 0 ||
        sprite->rgba.size() < static_cast<std::size_t>(sprite->width) * static_cast<std::size_t>(sprite->height) * 4)
        return nullptr;
    // ARGB is the window's own order: the software renderer then blends without converting.
    SDL_Texture* t =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, sprite->width, sprite->height);
    if (!t) {
        Log::Warning(std::string("Cannot make a texture for the picture ") + sprite->name + ": " + SDL_GetError());
        return nullptr;
    }
    std::vector<Uint32> argb(static_cast<std::size_t>(sprite->width) * static_cast<std::size_t>(sprite->height));
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const std::uint8_t* p = &sprite->rgba[i * 4];
        argb[i] = (static_cast<Uint32>(p[3]) << 24) | (static_cast<Uint32>(p[0]) << 16) | (static_cast<Uint32>(p[1]) << 8) | p[2];
    }
    SDL_UpdateTexture(t, nullptr, argb.data(), sprite->width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    // The texture is kept as long as the sprite lives, so its own copy of the pixels is not needed
    // again (every sprite is made by code as a non-const object).
    if (releasePixelsOnceUploaded) std::vector<std::uint8_t>().swap(const_cast<Sprite&>(*sprite).rgba);
    spriteTextures[sprite->id] = {t, sprite, frame};
    return t;
}

// A white square with anti-aliased quarter circles in its corners, drawn nine-sliced.
SDL_Texture* SceneRenderer::RoundedTexture(int radius) {
    radius = std::clamp(radius, 1, MAX_CORNER_TEXTURE);
    if (auto it = roundedTextures.find(radius); it != roundedTextures.end()) {
        it->second.lastUsed = frame;
        return it->second.texture;
    }
    int size = radius * 2 + 2;
    auto side = static_cast<std::size_t>(size);
    std::vector<Uint32> px(side * side);
    float c0 = static_cast<float>(radius), c1 = static_cast<float>(size - radius);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            float dx = fx < c0 ? c0 - fx : fx > c1 ? fx - c1 : 0;
            float dy = fy < c0 ? c0 - fy : fy > c1 ? fy - c1 : 0;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(static_cast<float>(radius) - d + 0.5f, 0.f, 1.f);
            px[static_cast<std::size_t>(y) * side + static_cast<std::size_t>(x)] =
                (static_cast<Uint32>(std::lround(a * 255)) << 24) | 0xFFFFFFu;
        }
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, px.data(), size * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    roundedTextures[radius] = {t, frame};
    return t;
}

// A disc in one colour, its four quarters a rounded box's corners.
SDL_Texture* SceneRenderer::MakeCorners(int radius, std::uint32_t rgb) {
    // One quarter worked out and mirrored; only the ring along the edge needs a square root. A
    // box whose size animates makes one of these every few frames.
    int size = radius * 2;
    auto side = static_cast<std::size_t>(size), quarter = static_cast<std::size_t>(radius);
    std::vector<Uint32> px(side * side, rgb);
    auto rf = static_cast<float>(radius);
    float inside = (rf - 0.5f) * (rf - 0.5f), outside = (rf + 0.5f) * (rf + 0.5f);
    for (std::size_t y = 0; y < quarter; ++y) {
        float dy = rf - static_cast<float>(y) - 0.5f;
        for (std::size_t x = 0; x < quarter; ++x) {
            float dx = rf - static_cast<float>(x) - 0.5f, d2 = dx * dx + dy * dy;
            Uint32 a = d2 <= inside    ? 255
                       : d2 >= outside ? 0
                                       : static_cast<Uint32>(std::lround(std::clamp(rf - std::sqrt(d2) + 0.5f, 0.f, 1.f) * 255));
            Uint32 p = (a << 24) | rgb;
            std::size_t mx = side - 1 - x, my = side - 1 - y;
            px[y * side + x] = p;
            px[y * side + mx] = p;
            px[my * side + x] = p;
            px[my * side + mx] = p;
        }
    }
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, px.data(), size * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// Rounded boxes are snapped to whole pixels: four corners and three plain rectangles between them
// that meet exactly, so no seams show. The corners come from a disc made in the box's colour,
// which the software renderer blends fastest (plain rectangles cost it least, so the corners stay
// as small as they are); until that is made, or while the box's colour animates, from a white
// corner texture, tinted.
void SceneRenderer::DrawRounded(const Rect& pxIn, float radiusPx, Color c) {
    float x0 = std::round(pxIn.x), y0 = std::round(pxIn.y);
    float x1 = std::round(pxIn.x + pxIn.width), y1 = std::round(pxIn.y + pxIn.height);
    Rect px{x0, y0, x1 - x0, y1 - y0};
    if (px.width <= 0 || px.height <= 0) return;
    int r = static_cast<int>(std::floor(std::min({radiusPx, px.width / 2, px.height / 2})));
    if (r < 1) return FillRect(px, c);
    SDL_Color s = ToSdl(c);
    std::uint32_t rgb = (static_cast<std::uint32_t>(s.r) << 16) | (static_cast<std::uint32_t>(s.g) << 8) | s.b;
    SDL_Texture* t = nullptr;
    SDL_Rect src[4];
    if (r <= MAX_DISC_RADIUS)
        t = pictures.Get({PictureKey::Kind::Corners, static_cast<std::uint64_t>(r), 2 * r, 2 * r, rgb},
                         [&] { return MakeCorners(r, rgb); });
    if (t) {
        SDL_SetTextureAlphaMod(t, s.a);
        src[0] = {0, 0, r, r};
        src[1] = {r, 0, r, r};
        src[2] = {0, r, r, r};
        src[3] = {r, r, r, r};
    } else {
        // Past 16 pixels the corner textures come in steps of 8 (a corner is drawn at most a third
        // smaller than its texture), so a box whose size animates does not make one per radius;
        // past the largest its corner is scaled up: a slightly softer edge, but the cache stays small.
        int tr = std::min(r <= 16 ? r : (r + 7) / 8 * 8, MAX_CORNER_TEXTURE);
        t = RoundedTexture(tr);
        if (!t) return FillRect(px, c);
        Modulate(t, c);
        int size = tr * 2 + 2;
        src[0] = {0, 0, tr, tr};
        src[1] = {size - tr, 0, tr, tr};
        src[2] = {0, size - tr, tr, tr};
        src[3] = {size - tr, size - tr, tr, tr};
    }
    auto rf = static_cast<float>(r);
    const SDL_FRect dst[4] = {{px.x, px.y, rf, rf},
                              {px.x + px.width - rf, px.y, rf, rf},
                              {px.x, px.y + px.height - rf, rf, rf},
                              {px.x + px.width - rf, px.y + px.height - rf, rf, rf}};
    for (int i = 0; i < 4; ++i) SDL_RenderCopyF(renderer, t, &src[i], &dst[i]);
    // The rectangles in one command: each command has a cost of its own to the software renderer.
    SDL_FRect between[3];
    int count = 0;
    for (const SDL_FRect& b :
         {SDL_FRect{px.x + rf, px.y, px.width - 2 * rf, px.height}, SDL_FRect{px.x, px.y + rf, rf, px.height - 2 * rf},
          SDL_FRect{px.x + px.width - rf, px.y + rf, rf, px.height - 2 * rf}})
        if (b.w > 0 && b.h > 0) between[count++] = b;  // SDL would still draw a line
    if (count == 0) return;
    SDL_SetRenderDrawBlendMode(renderer, s.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, s.r, s.g, s.b, s.a);
    SDL_RenderFillRectsF(renderer, between, count);
}

// A picture scaled and tinted once into a texture of its drawn size (by the renderer itself, so the
// pixels are the ones it would blend on every frame).
SDL_Texture* SceneRenderer::MakeScaledPicture(SDL_Texture* source, int width, int height, Color tint) {
    if (!SDL_RenderTargetSupported(renderer)) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, t) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    Modulate(source, tint.WithAlpha(1));
    SDL_RenderCopy(renderer, source, nullptr, nullptr);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer, previous);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

void SceneRenderer::DrawSliced(SDL_Texture* tex, int tw, int th, float bl, float bb, float br, float bt, const Rect& px,
                               float cornerScale, Color c) {
    Modulate(tex, c);
    float dl = bl * cornerScale, dr = br * cornerScale, dt = bt * cornerScale, db = bb * cornerScale;
    // Corners shrink together when the box is smaller than they are.
    float fx = dl + dr > px.width && dl + dr > 0 ? px.width / (dl + dr) : 1;
    float fy = dt + db > px.height && dt + db > 0 ? px.height / (dt + db) : 1;
    dl *= fx;
    dr *= fx;
    dt *= fy;
    db *= fy;
    float sx[4] = {0, bl, static_cast<float>(tw) - br, static_cast<float>(tw)};
    float sy[4] = {0, bt, static_cast<float>(th) - bb, static_cast<float>(th)};
    float dx[4] = {px.x, px.x + dl, px.x + px.width - dr, px.x + px.width};
    float dy[4] = {px.y, px.y + dt, px.y + px.height - db, px.y + px.height};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            SDL_Rect src{static_cast<int>(sx[i]), static_cast<int>(sy[j]), static_cast<int>(sx[i + 1] - sx[i]),
                         static_cast<int>(sy[j + 1] - sy[j])};
            SDL_FRect dst{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
            SDL_RenderCopyF(renderer, tex, &src, &dst);
        }
}

// Radial fills cut the rectangle with rays from a centre: a fan of triangles whose outer points
// lie on the rectangle's edge, with the corners inserted so no corner is cut off.
void SceneRenderer::DrawRadial(SDL_Texture* tex, const Rect& px, const Image& img, Color c) {
    float amount = img.FillAmount();
    if (amount <= 0) return;
    LayBase();
    // Work in a y-up box of the rectangle, 0..1 on both axes.
    Vector2 centre{0.5f, 0.5f};
    float start = 0, sweep = 0;  // radians, y up; positive = counter-clockwise
    constexpr float PI = Mathf::PI;
    int o = img.fillOrigin;
    switch (img.fillMethod) {
        case FillMethod::Radial90: {
            static constexpr Vector2 CORNERS[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            centre = CORNERS[((o % 4) + 4) % 4];
            float ccwStart[4] = {0, -PI / 2, PI, PI / 2};  // along the first edge counter-clockwise
            start = ccwStart[((o % 4) + 4) % 4];
            sweep = PI / 2;
            break;
        }
        case FillMethod::Radial180: {
            static constexpr Vector2 MIDS[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            centre = MIDS[((o % 4) + 4) % 4];
            float ccwStart[4] = {0, -PI / 2, PI, PI / 2};
            start = ccwStart[((o % 4) + 4) % 4];
            sweep = PI;
            break;
        }
        default: {
            float dirs[4] = {-PI / 2, 0, PI / 2, PI};  // bottom, right, top, left
            start = dirs[((o % 4) + 4) % 4];
            sweep = 2 * PI;
            break;
        }
    }
    float total = sweep * amount;
    float dir = img.fillClockwise ? -1.f : 1.f;
    if (img.fillMethod != FillMethod::Radial360 && img.fillClockwise) start += sweep;  // the same edge, walked the other way
    auto edgePoint = [&](float a) {
        Vector2 d{std::cos(a), std::sin(a)};
        float t = 1e9f;
        if (d.x > 1e-6f) t = std::min(t, (1 - centre.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, -centre.x / d.x);
        if (d.y > 1e-6f) t = std::min(t, (1 - centre.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, -centre.y / d.y);
        if (t > 1e8f) t = 0;
        return Vector2{centre.x + d.x * t, centre.y + d.y * t};
    };
    std::vector<float> angles;
    int steps = std::max(2, static_cast<int>(std::ceil(total / (PI / 36))));
    for (int i = 0; i <= steps; ++i) angles.push_back(start + dir * total * static_cast<float>(i) / static_cast<float>(steps));
    static constexpr Vector2 BOX_CORNERS[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (auto& bc : BOX_CORNERS) {
        Vector2 d = bc - centre;
        if (std::fabs(d.x) < 1e-6f && std::fabs(d.y) < 1e-6f) continue;
        float a = std::atan2(d.y, d.x);
        // Bring the corner's angle into the swept range, if it falls inside.
        for (int k = -2; k <= 2; ++k) {
            float cand = a + static_cast<float>(k) * 2 * PI;
            float rel = (cand - start) * dir;
            if (rel > 0 && rel < total) angles.push_back(cand);
        }
    }
    std::sort(angles.begin(), angles.end(), [&](float x, float y) { return (x - start) * dir < (y - start) * dir; });
    SDL_Color col = ToSdl(c);
    auto vertex = [&](Vector2 u) {
        SDL_Vertex v;
        v.position = {px.x + u.x * px.width, px.y + (1 - u.y) * px.height};
        v.color = col;
        v.tex_coord = {u.x, 1 - u.y};
        return v;
    };
    std::vector<SDL_Vertex> verts;
    verts.reserve(angles.size() * 3);
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        verts.push_back(vertex(centre));
        verts.push_back(vertex(edgePoint(angles[i])));
        verts.push_back(vertex(edgePoint(angles[i + 1])));
    }
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    SDL_RenderGeometry(renderer, tex, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

void SceneRenderer::DrawImage(const Image& img, const Rect& world, Color color, const Xf& xf) {
    if (world.width <= 0 || world.height <= 0) return;
    ++stats.images;
    Rect px = ToPixels(world);
    const SpritePtr& sprite = img.ActiveSprite();
    SDL_Texture* tex = sprite ? SpriteTexture(sprite) : nullptr;
    // Plain boxes go through FillRect, which sees to the base itself.
    if (tex || img.cornerRadius > 0) LayBase();
    float unitsToPx = std::fabs(xf.sy) * letterbox.scale;

    if (img.type == ImageType::Filled && img.FillAmount() < 1) {
        float f = img.FillAmount();
        if (f <= 0) return;
        if (img.fillMethod == FillMethod::Horizontal || img.fillMethod == FillMethod::Vertical) {
            bool horizontal = img.fillMethod == FillMethod::Horizontal;
            Rect part = px;
            SDL_Rect src{0, 0, sprite ? sprite->width : 0, sprite ? sprite->height : 0};
            if (horizontal) {
                part.width = px.width * f;
                int sw = static_cast<int>(std::lround(static_cast<float>(src.w) * f));
                if (img.fillOrigin == 1) {
                    part.x = px.x + px.width - part.width;
                    src.x = src.w - sw;
                }
                src.w = sw;
            } else {
                part.height = px.height * f;
                int sh = static_cast<int>(std::lround(static_cast<float>(src.h) * f));
                if (img.fillOrigin == 1)
                    src.h = sh;  // from the top
                else {
                    part.y = px.y + px.height - part.height;
                    src.y = src.h - sh;
                    src.h = sh;
                }
            }
            if (!tex) return FillRect(part, color);
            if (src.w <= 0 || src.h <= 0) return;
            Modulate(tex, color);
            SDL_FRect dst = ToF(part);
            SDL_RenderCopyF(renderer, tex, &src, &dst);
            return;
        }
        if (tex) Modulate(tex, Color::White());
        // Vertex colours carry the tint for radial fills.
        return DrawRadial(tex, px, img, color);
    }

    if (!tex) {
        if (img.cornerRadius > 0)
            DrawRounded(px, img.cornerRadius * unitsToPx, color);
        else
            FillRect(px, color);
        return;
    }
    if (img.type == ImageType::Sliced && sprite->HasBorder()) {
        float cornerScale = unitsToPx / sprite->pixelsPerUnit;
        DrawSliced(tex, sprite->width, sprite->height, sprite->borderLeft, sprite->borderBottom, sprite->borderRight,
                   sprite->borderTop, px, cornerScale, color);
        return;
    }
    Rect dst = px;
    if (img.preserveAspect && sprite->height > 0 && px.height > 0) {
        float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
        if (px.width / px.height > aspect) {
            dst.width = px.height * aspect;
            dst.x = px.x + (px.width - dst.width) * xf.pivotX;
        } else {
            dst.height = px.width / aspect;
            dst.y = px.y + (px.height - dst.height) * (1 - xf.pivotY);
        }
    }
    // The software renderer draws a scaled or tinted picture through a scratch copy of it on every
    // frame; one made at that size and tint is a plain copy.
    SDL_Color s = ToSdl(color);
    int w = static_cast<int>(dst.width), h = static_cast<int>(dst.height);  // the whole pixels it fills
    bool tinted = s.r != 255 || s.g != 255 || s.b != 255;
    if (softwareRenderer && (tinted || w != sprite->width || h != sprite->height) && w > 0 && h > 0 &&
        static_cast<long>(w) * h <= MAX_SCALED_PIXELS) {
        std::uint32_t rgb = (static_cast<std::uint32_t>(s.r) << 16) | (static_cast<std::uint32_t>(s.g) << 8) | s.b;
        SDL_Texture* made =
            pictures.Get({PictureKey::Kind::Picture, sprite->id, w, h, rgb}, [&] { return MakeScaledPicture(tex, w, h, color); });
        if (made) {
            SDL_SetTextureAlphaMod(made, s.a);
            SDL_FRect d{dst.x, dst.y, static_cast<float>(w), static_cast<float>(h)};
            SDL_RenderCopyF(renderer, made, nullptr, &d);
            return;
        }
    }
    Modulate(tex, color);
    SDL_FRect d = ToF(dst);
    SDL_RenderCopyF(renderer, tex, nullptr, &d);
}

// ---------------------------------------------------------------- texts

TextTexture SceneRenderer::MakeText(const std::vector<TextLine>& lines, int fontSize, float lineSpacing, bool bold,
                                    float renderScale, float alignX, Color base, bool tintable, int maxLines) {
    TextTexture out;
    out.renderScale = renderScale;
    out.tintable = tintable;
    int pxSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * renderScale)));
    TTF_Font* regular = fonts.Get(pxSize, bold);
    TTF_Font* heavy = fonts.Get(pxSize, true);
    if (!regular) return out;
    float lineUnits = TextMetrics::Get().LineHeight(fontSize) * lineSpacing;
    int linePx = std::max(1, static_cast<int>(std::lround(lineUnits * renderScale)));
    int fontPx = TTF_FontHeight(regular);
    std::size_t count = std::min(lines.size(), static_cast<std::size_t>(std::max(1, maxLines)));

    struct Piece {
        SDL_Surface* surface;
        int x, line;
    };
    std::vector<Piece> pieces;
    std::vector<int> widths(count, 0);
    Color white = Color::White();
    for (std::size_t li = 0; li < count; ++li) {
        for (auto& run : lines[li].runs) {
            if (run.text.empty()) continue;
            Color c = tintable ? white : run.hasColor ? run.color : base;
            c.a = run.hasColor && !tintable ? run.color.a : 1;
            TTF_Font* f = run.bold && heavy ? heavy : regular;
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, run.text.c_str(), ToSdl(c));
            if (!s) continue;
            pieces.push_back({s, widths[li], static_cast<int>(li)});
            widths[li] += s->w;
        }
    }
    int blockW = 1;
    for (int w : widths) blockW = std::max(blockW, w);
    int blockH = std::max(1, static_cast<int>(count) * linePx);
    blockH = std::max(blockH, fontPx);
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, blockW, blockH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) {
        for (auto& p : pieces) SDL_FreeSurface(p.surface);
        return out;
    }
    // Transparent pixels keep the text's colour so filtering does not darken the edges.
    SDL_Color bc = ToSdl(tintable ? white : base);
    SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, bc.r, bc.g, bc.b, 0));
    for (auto& p : pieces) {
        int lineW = widths[static_cast<std::size_t>(p.line)];
        int x = static_cast<int>(std::lround(static_cast<float>(blockW - lineW) * alignX)) + p.x;
        int y = p.line * linePx + (linePx - fontPx) / 2;
        SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);
        SDL_Rect dst{x, y, p.surface->w, p.surface->h};
        SDL_BlitSurface(p.surface, nullptr, block, &dst);
        SDL_FreeSurface(p.surface);
    }
    out.texture = SDL_CreateTextureFromSurface(renderer, block);
    out.width = blockW;
    out.height = blockH;
    SDL_FreeSurface(block);
    if (out.texture) {
        SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
    }
    return out;
}

SceneRenderer::TextLayout SceneRenderer::LayOut(const std::vector<TextLine>& lines, int fontSize, float lineSpacing, bool bold,
                                                float renderScale, float alignX, int maxLines, Color base) {
    TextLayout out;
    out.renderScale = renderScale;
    int pxSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * renderScale)));
    out.pixelSize = pxSize;
    TTF_Font* regular = fonts.Get(pxSize, bold);
    if (!regular) return out;
    int fontPx = TTF_FontHeight(regular);
    float lineUnits = TextMetrics::Get().LineHeight(fontSize) * lineSpacing;
    int linePx = std::max(1, static_cast<int>(std::lround(lineUnits * renderScale)));
    std::size_t count = std::min(lines.size(), static_cast<std::size_t>(std::max(1, maxLines)));
    std::vector<int> widths(count, 0);
    std::vector<std::size_t> lineStart(count + 1, 0);
    // Each run placed as SDL_ttf draws a shaped string: the pen moves in 1/64 pixels, each glyph
    // sits at the whole pixel below it, a glyph reaching left of the pen shifts the run right, and
    // the run is as wide as its ink or its whole pixels of advance. Runs follow each other.
    for (std::size_t li = 0; li < count; ++li) {
        lineStart[li] = out.glyphs.size();
        int lineW = 0;
        for (auto& run : lines[li].runs) {
            bool runBold = bold || run.bold;
            SDL_Color c = ToSdl(run.hasColor ? run.color : base);
            std::uint32_t rgb = (static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) | c.b;
            std::size_t first = out.glyphs.size();
            int pen = 0, minX = 0, maxX = 0;
            char32_t previous = 0;
            for (std::size_t i = 0; i < run.text.size();) {
                char32_t ch = DecodeUtf8At(run.text, i);
                if (previous) pen += glyphs.Kerning(pxSize, runBold, previous, ch);
                previous = ch;
                const GlyphCache::Glyph* g = glyphs.Get(pxSize, runBold, ch, rgb);
                if (!g) continue;
                int x = pen >> 6;
                if (g->page >= 0) {
                    minX = std::min(minX, x + g->left);
                    maxX = std::max(maxX, x + g->left + g->w);
                }
                out.glyphs.push_back({ch, runBold, run.hasColor, static_cast<float>(x), 0, run.color, *g});
                pen += g->advance64;
            }
            if (out.glyphs.size() == first) continue;
            maxX = std::max(maxX, pen >> 6);
            for (std::size_t i = first; i < out.glyphs.size(); ++i) out.glyphs[i].x += static_cast<float>(lineW - minX);
            lineW += maxX - minX;
        }
        widths[li] = lineW;
    }
    lineStart[count] = out.glyphs.size();
    int blockW = 1;
    for (int w : widths) blockW = std::max(blockW, w);
    out.width = blockW;
    out.height = std::max({1, static_cast<int>(count) * linePx, fontPx});
    for (std::size_t li = 0; li < count; ++li) {
        int x = static_cast<int>(std::lround(static_cast<float>(blockW - widths[li]) * alignX));
        int y = static_cast<int>(li) * linePx + (linePx - fontPx) / 2;
        for (std::size_t i = lineStart[li]; i < lineStart[li + 1]; ++i) {
            out.glyphs[i].x += static_cast<float>(x);
            out.glyphs[i].y = static_cast<float>(y);
        }
    }
    return out;
}

void SceneRenderer::DrawGlyphs(TextLayout& layout, float x, float y, float k, Color base) {
    SDL_Color baseColor = ToSdl(base);
    for (auto& lg : layout.glyphs) {
        SDL_Color c = baseColor;
        if (lg.hasColor) {
            c = ToSdl(lg.color);
            c.a = Byte(lg.color.a * base.a);
        }
        std::uint32_t rgb = (static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) | c.b;
        if (lg.glyph.rgb != rgb || !glyphs.Valid(lg.glyph)) {
            // Another colour, or its page was emptied for other glyphs.
            const GlyphCache::Glyph* g = glyphs.Get(layout.pixelSize, lg.bold, lg.ch, rgb);
            if (!g) continue;
            lg.glyph = *g;
        } else if (lg.glyph.page >= 0) {
            glyphs.Touch(lg.glyph.page);
        }
        const auto& g = lg.glyph;
        if (g.page < 0) continue;
        // One copy per glyph: the software renderer blits a copy straight, where it would
        // rasterise a quad of triangles.
        SDL_Texture* page = glyphs.Page(g.page);
        SDL_SetTextureAlphaMod(page, c.a);
        SDL_Rect src{g.x, g.y, g.w, g.h};
        SDL_FRect dst{x + (lg.x + static_cast<float>(g.left)) * k, y + (lg.y + static_cast<float>(g.top)) * k,
                      static_cast<float>(g.w) * k, static_cast<float>(g.h) * k};
        SDL_RenderCopyF(renderer, page, &src, &dst);
        ++stats.glyphs;
    }
}

// Whether no line of the text can reach the clip, above or below it, wherever its lines fall
// (a popup sliding in from below the screen): such a text is neither laid out nor rasterised. The
// lines are bounded without measuring a glyph: one per line break, or one per letter when it
// wraps, each at most a line of the largest size it may take; a size set inside the text (rich
// text) is not bounded, so such a text is always drawn.
bool SceneRenderer::OutsideClipVertically(const Text& txt, const Rect& px, float unitsToPx) const {
    const std::string& s = txt.GetText();
    if (clips.empty() || (txt.richText && s.find("<size") != std::string::npos)) return false;
    const Rect& clip = clips.back();
    std::size_t lines = 1;
    const bool wraps = txt.horizontalOverflow == HorizontalWrapMode::Wrap;
    // A line per line break; a wrapping text's letter (the first byte of one) may start one too.
    for (unsigned char c : s)
        if (c == '\n' || (wraps && (c & 0xC0) != 0x80)) ++lines;
    int largest = txt.resizeTextForBestFit ? std::max(txt.fontSize, txt.resizeTextMaxSize) : txt.fontSize;
    float line = TextMetrics::Get().LineHeight(std::max(largest, 1)) * std::max(txt.lineSpacing, 1.f) * unitsToPx;
    float tallest = txt.verticalOverflow == VerticalWrapMode::Truncate ? px.height : static_cast<float>(lines) * line;
    float a = AlignYFromTop(txt.alignment);
    // The lines start at px.y + (px.height - h) * a for a height h up to the tallest, and a glyph
    // may reach a line beyond its own.
    float top = std::min(px.y, px.y + (px.height - tallest) * a) - line;
    float bottom = std::max(px.y + px.height, px.y + px.height * a + tallest * (1 - a)) + line;
    return bottom <= clip.y || top >= clip.y + clip.height;
}

void SceneRenderer::DrawText(const Text& txt, const Rect& world, Color color, const Xf& xf, float rootScale) {
    const std::string& s = txt.GetText();
    if (s.empty()) return;
    LayBase();
    ++stats.texts;
    float unitsToPx = std::fabs(xf.sy) * letterbox.scale;
    if (unitsToPx <= 0.001f) return;
    if (OutsideClipVertically(txt, ToPixels(world), unitsToPx)) return;
    // Render at the canvas's scale; a node scaled by an animation reuses a texture of the next
    // quarter step up instead of drawing itself anew every frame.
    float base = std::max(0.01f, rootScale) * letterbox.scale;
    float ratio = unitsToPx / base;
    float renderScale = std::fabs(ratio - 1) < 0.02f ? base : base * std::max(0.25f, std::ceil(ratio * 4 - 0.001f) / 4);

    Vector2 size{xf.w, xf.h};
    bool wrap = txt.horizontalOverflow == HorizontalWrapMode::Wrap;
    bool truncate = txt.verticalOverflow == VerticalWrapMode::Truncate;
    Color tint = Color::White().WithAlpha(color.a);
    float alignX = AlignX(txt.alignment);

    std::string& key = keyBuffer;
    key.clear();
    key += s;
    auto add = [&key](char tag, long value) {
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        key += tag;
        key.append(digits, end);
    };
    add('\x1f', txt.fontSize);
    key += txt.bold ? 'b' : 'r';
    key += txt.richText ? 'R' : 'P';
    if (txt.resizeTextForBestFit) {
        add('f', txt.resizeTextMinSize);
        add('-', txt.resizeTextMaxSize);
    }
    if (wrap || txt.resizeTextForBestFit) add('w', std::lround(size.x * 4));
    if (truncate || txt.resizeTextForBestFit) add('h', std::lround(size.y * 4));
    add('s', std::lround(txt.lineSpacing * 100));
    add('a', static_cast<int>(txt.alignment) % 3);
    add('k', std::lround(renderScale * 100));
    Rect px = ToPixels(world);
    // One layout per text widget, kept while its look stays the same: a label that changes every
    // frame lays itself out again in its own entry.
    auto it = useGlyphCache ? layouts.find(&txt) : layouts.end();
    if (useGlyphCache && (it == layouts.end() || it->second.key != key) && !NeedsShaping(s)) {
        int eff = txt.EffectiveFontSize();
        auto lines = txt.Lines();
        float lineUnits = TextMetrics::Get().LineHeight(eff) * txt.lineSpacing;
        int maxLines = truncate && lineUnits > 0 ? static_cast<int>(std::floor((size.y + 0.5f) / lineUnits))
                                                 : static_cast<int>(lines.size());
        TextLayout fresh = LayOut(lines, eff, txt.lineSpacing, txt.bold, renderScale, alignX, maxLines, color);
        fresh.key = key;
        if (it == layouts.end())
            it = layouts.emplace(&txt, std::move(fresh)).first;
        else
            it->second = std::move(fresh);
    }
    if (it != layouts.end() && it->second.key == key) {
        TextLayout& layout = it->second;
        layout.lastUsed = frame;
        float k = unitsToPx / layout.renderScale;
        float w = static_cast<float>(layout.width) * k, h = static_cast<float>(layout.height) * k;
        DrawGlyphs(layout, px.x + (px.width - w) * alignX, px.y + (px.height - h) * AlignYFromTop(txt.alignment), k, color);
        return;
    }
    // Drawn whole by SDL_ttf, with the colour in the texture.
    SDL_Color rgb = ToSdl(color);
    add('c', (rgb.r << 16) | (rgb.g << 8) | rgb.b);
    const TextTexture& tt = texts.Get(key, [&] {
        int eff = txt.EffectiveFontSize();
        auto lines = txt.Lines();
        float lineUnits = TextMetrics::Get().LineHeight(eff) * txt.lineSpacing;
        int maxLines = truncate && lineUnits > 0 ? static_cast<int>(std::floor((size.y + 0.5f) / lineUnits))
                                                 : static_cast<int>(lines.size());
        return MakeText(lines, eff, txt.lineSpacing, txt.bold, renderScale, alignX, color.WithAlpha(1), false, maxLines);
    });
    if (!tt.texture) return;
    float k = unitsToPx / tt.renderScale;
    float w = static_cast<float>(tt.width) * k, h = static_cast<float>(tt.height) * k;
    SDL_FRect dst{px.x + (px.width - w) * alignX, px.y + (px.height - h) * AlignYFromTop(txt.alignment), w, h};
    Modulate(tt.texture, tint);
    SDL_RenderCopyF(renderer, tt.texture, nullptr, &dst);
}

void SceneRenderer::DrawToast(const std::string& text, float alpha) {
    LayBase();
    const int fontSize = 24;
    const float maxWidth = 460;
    float scale = letterbox.scale;
    std::string key = "\x1etoast\x1f";
    key += text;
    key += 'k';
    key += std::to_string(std::lround(scale * 100));
    const TextTexture& tt = texts.Get(key, [&] {
        auto lines = LayoutTextLines(ParseRichText(text, false), fontSize, false, maxWidth);
        return MakeText(lines, fontSize, 1, false, scale, 0.5f, Color::White(), true, 100);
    });
    if (!tt.texture) return;
    float w = static_cast<float>(tt.width) / tt.renderScale, h = static_cast<float>(tt.height) / tt.renderScale;
    Rect box{288 - w / 2 - 24, 150, w + 48, h + 28};
    Rect px = ToPixels(box);
    DrawRounded(px, 22 * scale, Color(0.13f, 0.13f, 0.15f, 0.88f * alpha));
    SDL_FRect dst{px.x + 24 * scale, px.y + 14 * scale, w * scale, h * scale};
    Modulate(tt.texture, Color::White().WithAlpha(alpha));
    SDL_RenderCopyF(renderer, tt.texture, nullptr, &dst);
}

}  // namespace Engine::Sdl
