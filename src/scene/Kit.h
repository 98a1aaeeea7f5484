#pragma once
// The scene kit: one palette, one type scale, spacing tokens and the few builders every screen and
// popup template is made of, so that a template reads like its layout.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/Widgets.h"
#include "foundation/DarkMode.h"

namespace Quillhaven::Kit {

// The screen every layout is drawn for; the canvas scales it to the window.
inline constexpr Engine::Vector2 REFERENCE_SIZE = Engine::REFERENCE_SIZE;

// What a colour is for. Every graphic the kit makes carries its role and follows dark mode.
enum class Role : std::uint8_t {
    Background,     // behind everything on a screen
    Surface,        // cards and popup windows
    SurfaceRaised,  // rows and wells inside a card
    Ink,            // main text
    InkMuted,       // secondary text
    InkInverse,     // text on Primary, Danger and Success
    Primary,        // the main action, the brand
    PrimarySoft,    // selected rows, highlights
    Accent,         // category chips, stars
    Success,        // right answers, progress
    Danger,         // wrong answers, destructive actions
    Coin,           // the coin's gold
    Scrim,          // the dim behind a popup
    Divider,        // hair lines, empty tracks
    // The brand, success, danger and coin colours as text or an icon on the surfaces above; a
    // text or picture given Primary, Success, Danger, Coin or Accent is drawn in these.
    PrimaryInk,
    SuccessInk,
    DangerInk,
    CoinInk,
    InkOnAccent,  // text and icons on Accent and Coin (dark in both modes)
    Count
};
inline constexpr std::size_t ROLE_COUNT = static_cast<std::size_t>(Role::Count);

struct Palette {
    std::array<Engine::Color, ROLE_COUNT> colors;
    constexpr Engine::Color Of(Role role) const { return colors[static_cast<std::size_t>(role)]; }
};
extern const Palette LIGHT;
extern const Palette DARK;
const Palette& PaletteFor(bool darkMode);
// The colour of a role in the current mode.
Engine::Color ColorOf(Role role);
// The role a text or a picture in this role is drawn with: fills' colours are too light (or, in
// dark mode, too dark) to read on a surface, so each has an ink of its own.
Role InkFor(Role role);

// Font sizes in reference units.
struct TypeScale {
    static constexpr int DISPLAY = 52;  // the game's name, big results
    static constexpr int TITLE = 36;    // screen titles
    static constexpr int HEADING = 28;  // popup titles, card headings
    static constexpr int BODY = 24;     // running text, button labels
    static constexpr int LABEL = 21;    // small buttons, list rows
    static constexpr int CAPTION = 20;  // hints, footnotes
    // Nothing is drawn smaller, also when a text shrinks to fit (about 14 sp on a 360 dp phone).
    static constexpr int SMALLEST = 20;
};

// Spacing and corner radii in reference units.
struct Spacing {
    static constexpr float XS = 4, S = 8, M = 16, L = 24, XL = 32, XXL = 48;
    // Room left at the screen's edges.
    static constexpr float MARGIN = 24;
};
struct Radius {
    static constexpr float S = 10, M = 16, L = 24;
};

// Standard sizes of controls.
struct ControlSize {
    static constexpr Engine::Vector2 BUTTON{240, 72};
    static constexpr Engine::Vector2 WIDE_BUTTON{420, 84};
    static constexpr Engine::Vector2 ICON_BUTTON{64, 64};
    static constexpr Engine::Vector2 SWITCH{88, 48};
    static constexpr float TOP_BAR_HEIGHT = 96;
};

// Keeps a graphic in its role's colour, in light and dark mode.
class Themed : public DarkModeComponent {
public:
    Role role = Role::Surface;
    float alpha = 1;                     // multiplied into the role's alpha
    Engine::Graphic* graphic = nullptr;  // the node's own graphic when not set
    void DarkModeChanged(bool darkMode) override;
    // Changes the role and applies it now.
    void SetRole(Role value, float alphaValue = 1);
};
// The Themed component of a kit-made graphic (nullptr for others).
Themed* ThemeOf(Engine::Node* node);
// Gives the node's graphic a role (adding Themed when it has none yet).
void SetRole(Engine::Node* node, Role role, float alpha = 1);

// ---------------------------------------------------------------- rectangles

// A child with explicit anchors (y up: {0, 0} is the bottom left of the parent).
Engine::Node* Rect(Engine::Node* parent, const std::string& name, Engine::Vector2 anchorMin, Engine::Vector2 anchorMax,
                   Engine::Vector2 pos, Engine::Vector2 size);
// A child of a fixed size pinned to one point of the parent ({0.5, 0.5} = the centre).
Engine::Node* Anchored(Engine::Node* parent, const std::string& name, Engine::Vector2 anchor, Engine::Vector2 pos,
                       Engine::Vector2 size);
// A child of a fixed size at the parent's centre.
Engine::Node* Centered(Engine::Node* parent, const std::string& name, Engine::Vector2 size, Engine::Vector2 pos = {0, 0});
// A child filling the parent, less an inset on every side.
Engine::Node* Stretch(Engine::Node* parent, const std::string& name, float inset = 0);

// ---------------------------------------------------------------- graphics

// A box in a role's colour on the node (rounded when radius > 0). It takes no taps.
Engine::Image* Fill(Engine::Node* node, Role role, float radius = 0, float alpha = 1);
// The thin bar that shows a scrolled text or list has more: a child of parent (outside the
// view's mask), its right edge offset right of the view's.
Engine::Node* ScrollIndicator(Engine::ScrollRect* scroll, Engine::Node* parent, float offset);
// A card: a rounded Surface box of the given size at pos on parent's anchor point.
Engine::Image* Panel(Engine::Node* parent, const std::string& name, Engine::Vector2 size, Engine::Vector2 pos = {0, 0},
                     Role role = Role::Surface, float radius = Radius::L);
// A picture by name, kept in proportion; untinted unless a role is given.
Engine::Image* Picture(Engine::Node* node, std::string_view sprite);
Engine::Image* Picture(Engine::Node* node, std::string_view sprite, Role tint, float alpha = 1);
// A text filling its parent (pass a sized node, e.g. from Anchored). Shrinks to fit when needed.
struct LabelStyle {
    int size = TypeScale::BODY;
    Engine::TextAnchor align = Engine::TextAnchor::MiddleCenter;
    Role role = Role::Ink;
    bool bold = false;
    bool fit = true;  // shrink (down to TypeScale::SMALLEST) rather than overflow the box
};
Engine::Text* Label(Engine::Node* parent, const std::string& name, const std::string& text, const LabelStyle& style = {});
// A text (child "Text") of a node of the given size at pos on parent's anchor point.
Engine::Text* LabelAt(Engine::Node* parent, const std::string& name, const std::string& text, Engine::Vector2 anchor,
                      Engine::Vector2 pos, Engine::Vector2 size, const LabelStyle& style = {});

// ---------------------------------------------------------------- controls

enum class ButtonStyle : std::uint8_t {
    Primary,    // filled with the brand colour
    Secondary,  // raised surface with ink text
    Ghost,      // no box, ink text or icon
    Danger,     // filled red
    Success,    // filled green
};
// A button with only its box, for rows that lay out their own content.
Engine::Button* BoxButton(Engine::Node* parent, const std::string& name, Engine::Vector2 size, Engine::Vector2 pos = {0, 0},
                          ButtonStyle style = ButtonStyle::Secondary, Engine::Vector2 anchor = {0.5f, 0.5f},
                          float radius = Radius::M);
// A button with a text label (child "Text"). The node is placed on parent's anchor point.
Engine::Button* TextButton(Engine::Node* parent, const std::string& name, const std::string& label, Engine::Vector2 size,
                           Engine::Vector2 pos = {0, 0}, ButtonStyle style = ButtonStyle::Primary,
                           Engine::Vector2 anchor = {0.5f, 0.5f});
// A button showing a picture (child "Icon").
Engine::Button* IconButton(Engine::Node* parent, const std::string& name, std::string_view sprite, Engine::Vector2 size,
                           Engine::Vector2 pos = {0, 0}, ButtonStyle style = ButtonStyle::Ghost,
                           Engine::Vector2 anchor = {0.5f, 0.5f});
// The label and background of a kit button (nullptr where it has none).
Engine::Text* ButtonLabel(Engine::Button* button);
Engine::Image* ButtonBox(Engine::Button* button);
// Restyles a kit button (e.g. a chosen tab).
void SetButtonStyle(Engine::Button* button, ButtonStyle style);

// An on/off switch: a pill track with a knob that slides when the value changes (child "Knob").
Engine::Toggle* Switch(Engine::Node* parent, const std::string& name, Engine::Vector2 pos = {0, 0},
                       Engine::Vector2 anchor = {0.5f, 0.5f});
// Moves a kit switch's knob to where its value puts it, without the slide.
void SnapSwitch(Engine::Toggle* toggle);

// A pill with an icon on the left and a number (child "Amount"), e.g. the coin counter.
struct Counter {
    Engine::Node* root = nullptr;
    Engine::Image* icon = nullptr;
    Engine::Text* amount = nullptr;
};
Counter MakeCounter(Engine::Node* parent, const std::string& name, std::string_view sprite, Engine::Vector2 size,
                    Engine::Vector2 pos = {0, 0}, Engine::Vector2 anchor = {0.5f, 0.5f});

// ---------------------------------------------------------------- pages

// The full-screen root of a screen template or main-scene screen: a node filling its holder with
// a Background fill and a canvas group for fades.
Engine::Node* ScreenRoot(Engine::Node* parent, const std::string& name, Role background = Role::Background);
// The root of a popup: fills the screen with a dim that swallows taps, and holds the window panel
// (child "Window", size at the centre) that the slide animation moves.
struct PopupParts {
    Engine::Node* root = nullptr;
    Engine::Node* window = nullptr;
    Engine::Text* title = nullptr;  // nullptr when made without a title
};
PopupParts PopupRoot(Engine::Node* parent, const std::string& name, Engine::Vector2 windowSize, const std::string& title = "");

// ---------------------------------------------------------------- checks

// One reference a template sets on its components ("set in the scene").
struct SceneField {
    const char* name;
    bool set;
};
#define GV_SCENE_FIELD(owner, field) \
    ::Quillhaven::Kit::SceneField { #field, (owner)->field != nullptr }
// Checks a template's references once it is built: every missing one is logged as an error naming
// the template and the field; developer builds (the test builds) then stop with std::logic_error.
// True when all are set.
bool CheckSetInScene(std::string_view templateName, std::initializer_list<SceneField> fields);

}  // namespace Quillhaven::Kit
