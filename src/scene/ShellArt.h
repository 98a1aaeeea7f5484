#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/Sprite.h"

namespace Quillhaven::Art {

// The shell's icons: white glyphs tinted by the kit's roles (the Google mark keeps its colours).
struct ShellArtNames {
    static constexpr const char* BACK = "icon_back";
    static constexpr const char* GEAR = "icon_gear";
    static constexpr const char* PLUS = "icon_plus";
    static constexpr const char* CLOSE = "icon_close";
    static constexpr const char* MUSIC = "icon_music";
    static constexpr const char* SPEAKER = "icon_speaker";
    static constexpr const char* VIBRATION = "icon_vibration";
    static constexpr const char* MOON = "icon_moon";
    static constexpr const char* SUN = "icon_sun";
    static constexpr const char* GOOGLE = "icon_google";
    static constexpr const char* GUEST = "icon_guest";
    static constexpr const char* PLAY = "icon_play";
    static constexpr const char* CHART = "icon_chart";
    static constexpr const char* CALENDAR = "icon_calendar";
    static constexpr const char* BULB = "icon_bulb";
    static constexpr const char* AD = "icon_ad";
    static constexpr const char* STAR_OUTLINE = "icon_star";
    static constexpr const char* DOOR = "icon_door";
};

// Paints the shell's icons (pure computation, like the rest of the art).
void PaintShellIcons(std::vector<std::pair<std::string, Engine::SpritePtr>>& out);

}  // namespace Quillhaven::Art
