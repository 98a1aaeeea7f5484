#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/Sprite.h"

namespace Quillhaven::Art {

// Names of the game's pictures in Resources. Board pictures come in light and "_dark" pairs (the
// names the crossword board looks up); the rest are single.
struct ArtNames {
    static constexpr const char* COIN = "coin";
    static constexpr const char* MARK_O = "mark_o";
    static constexpr const char* MARK_X = "mark_x";
    static constexpr const char* PROGRESS_RING = "progress_ring";  // white: tinted by the image colour
    static constexpr const char* STAR = "star";
    static constexpr const char* STAR_EMPTY = "star_empty";
    static constexpr const char* ARROW_LEFT = "arrow_left";
    static constexpr const char* ARROW_RIGHT = "arrow_right";
    static constexpr const char* ZOOM_IN = "zoom_in";
    static constexpr const char* ZOOM_OUT = "zoom_out";
    static constexpr const char* QUESTION = "question";
    static constexpr const char* LOCK = "lock";              // white: tinted by the image colour
    static constexpr const char* CHECK = "check";            // white: tinted by the image colour
    static constexpr const char* BACKSPACE = "backspace";    // take back one letter
    static constexpr const char* BADGE_ZERO = "badge_zero";  // before any level is reached
    static constexpr const char* BADGE_PREFIX = "badge_";    // badge_0, badge_1, ...: one per five levels
    static constexpr int BADGE_COUNT = 6;
};

// Paints every picture (pure computation on no shared state, so it may run on a loading thread).
// Scale 1 paints two pixels per reference unit, sharp on a window twice the reference size;
// 0.5 paints one, enough for a window at the reference size and four times quicker.
std::vector<std::pair<std::string, Engine::SpritePtr>> PaintAll(float scale = 1);
// The pictures PaintAll(scale) makes, read from the file at cachePath when this version of the
// painting code wrote it at this scale; else painted and written there for the next start.
std::vector<std::pair<std::string, Engine::SpritePtr>> PaintOrRead(float scale, const std::string& cachePath);
// The key the picture file is written under.
std::string PictureFileKey(float scale);
// Paints every picture and registers it with Resources::RegisterSprite.
void RegisterAll(float scale = 1);
// The painting scale for a window that shows the reference screen at pixelsPerUnit.
inline float ScaleFor(float pixelsPerUnit) { return pixelsPerUnit <= 1.05f ? 0.5f : 1.f; }
// The badge pictures in level order (badge_0 ... ), after RegisterAll.
std::vector<Engine::SpritePtr> BadgeSprites();

}  // namespace Quillhaven::Art
