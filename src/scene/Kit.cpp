/*
 * Builds the shared look of the interface: two palettes, node and label helpers, buttons,
 * switches, counters and the roots of screens and popups. Callers name a colour by role. SetRole
 * keeps that role in a Themed component on the node, which looks up the colour again when dark
 * mode changes. The control builders stack on the rectangle and graphic helpers, and a graphic has
 * to be on its node before SetRole is called, because painting happens at once. Buttons and
 * switches carry a small component that shows their held or switched state. CheckSetInScene is the
 * last step of a template and reports references left unset.
 */
#include "scene/Kit.h"

#include <stdexcept>

#include "BuildSettings.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TweenShortcuts.h"

namespace Quillhaven::Kit {

using namespace Engine;

namespace {

// Colours are stored by the numeric value of the role, so the order of the lines below does not
// matter. A role without a line keeps the value-initialized colour.
constexpr Palette MakeLight() {
    Palette p{};
    auto set = [&p](Role r, Color c) { p.colors[static_cast<std::size_t>(r)] = c; };
    set(Role::Background, Color::Hex(0xF4F1EA));
    set(Role::Surface, Color::Hex(0xFFFFFF));
    set(Role::SurfaceRaised, Color::Hex(0xEEEAF8));
    set(Role::Ink, Color::Hex(0x2B2D42));
    set(Role::InkMuted, Color::Hex(0x5F6373));
    set(Role::InkInverse, Color::Hex(0xFFFFFF));
    set(Role::Primary, Color::Hex(0x6A4FE8));
    set(Role::PrimarySoft, Color::Hex(0xE4DDFF));
    set(Role::Accent, Color::Hex(0xFFC233));
    set(Role::Success, Color::Hex(0x0E7C6B));
    set(Role::Danger, Color::Hex(0xC93340));
    set(Role::Coin, Color::Hex(0xF5B82E));
    set(Role::Scrim, Color(0.09f, 0.09f, 0.14f, 0.55f));
    set(Role::Divider, Color::Hex(0xD9D5E3));
    set(Role::PrimaryInk, Color::Hex(0x5A3FD6));
    set(Role::SuccessInk, Color::Hex(0x0B7060));
    set(Role::DangerInk, Color::Hex(0xB82B38));
    set(Role::CoinInk, Color::Hex(0x855400));
    set(Role::InkOnAccent, Color::Hex(0x2B2D42));
    return p;
}

// The same roles as in MakeLight; a new role needs a line in both, or it is left at its initial
// colour in one mode.
constexpr Palette MakeDark() {
    Palette p{};
    auto set = [&p](Role r, Color c) { p.colors[static_cast<std::size_t>(r)] = c; };
    set(Role::Background, Color::Hex(0x1F2330));
    set(Role::Surface, Color::Hex(0x2C3242));
    set(Role::SurfaceRaised, Color::Hex(0x39405A));
    set(Role::Ink, Color::Hex(0xE8EAF0));
    set(Role::InkMuted, Color::Hex(0xB4BACA));
    set(Role::InkInverse, Color::Hex(0xFFFFFF));
    set(Role::Primary, Color::Hex(0x6C56D9));
    set(Role::PrimarySoft, Color::Hex(0x45407A));
    set(Role::Accent, Color::Hex(0xFFCB52));
    set(Role::Success, Color::Hex(0x138070));
    set(Role::Danger, Color::Hex(0xC73845));
    set(Role::Coin, Color::Hex(0xF7C548));
    set(Role::Scrim, Color(0, 0, 0, 0.62f));
    set(Role::Divider, Color::Hex(0x464D63));
    set(Role::PrimaryInk, Color::Hex(0xBEB2FF));
    set(Role::SuccessInk, Color::Hex(0x3FD3BD));
    set(Role::DangerInk, Color::Hex(0xFFA0A6));
    set(Role::CoinInk, Color::Hex(0xF7C548));
    set(Role::InkOnAccent, Color::Hex(0x2B2D42));
    return p;
}

// What each button style is drawn with: box and label roles (box alpha 0 = no box).
struct StyleRoles {
    // The order of the fields matters, because RolesOf fills them by position.
    Role box, ink;
    float boxAlpha;
};
StyleRoles RolesOf(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Primary:
            return {Role::Primary, Role::InkInverse, 1};
        case ButtonStyle::Secondary:
            return {Role::SurfaceRaised, Role::Ink, 1};
        case ButtonStyle::Ghost:
            return {Role::Surface, Role::Ink, 0};
        case ButtonStyle::Danger:
            return {Role::Danger, Role::InkInverse, 1};
        case ButtonStyle::Success:
            return {Role::Success, Role::InkInverse, 1};
    }
    // Reached by a value outside the enumerators, which is then drawn as Primary.
    return {Role::Primary, Role::InkInverse, 1};
}

// Slides a kit switch's knob and tints its track when the value changes.
class SwitchLook : public DarkModeComponent {
public:
    // Switch fills these pointers after adding the component, and they must be set before Start
    // runs, which uses the toggle and the knob unchecked.
    Toggle* toggle = nullptr;
    Node* knob = nullptr;
    Image* track = nullptr;
    Tween slide;

    void Start() override {
        toggle->onValueChanged.Add(this, [this](bool on) { Animate(on); });
        // A value set before the subscription raised no animation here, so the look is brought in
        // line once at the start.
        Snap();
    }
    void DarkModeChanged(bool mode) override {
        darkMode = mode;
        // The guards cover a theme call that comes before the pointers are filled; without a
        // toggle the track counts as off.
        if (track) track->color = ColorOf(toggle && toggle->IsOn() ? Role::Success : Role::Divider);
    }
    // The knob's offset from the centre. A track of 80 by 44 gives 18; its knob is 36 wide and so
    // ends at 36, 4 short of the track's edge at 40.
    float KnobX(bool on) const {
        float half = (GetNode()->sizeDelta.x - GetNode()->sizeDelta.y) / 2;
        return on ? half : -half;
    }
    void Snap() {
        // A slide still running would go on moving the knob after it has been placed.
        slide.Kill();
        knob->anchoredPosition.x = KnobX(toggle->IsOn());
        DarkModeChanged(DarkMode::UseDarkMode());
    }
    void Animate(bool on) {
        // The old slide is stopped first, so that quick toggling does not leave two of them
        // pulling the knob in opposite directions. The new one starts from wherever the knob is.
        slide.Kill();
        slide = Tweens::DOAnchorPosX(knob, KnobX(on), 0.18f).SetLink(knob);
        Tweens::DOColor(track, ColorOf(on ? Role::Success : Role::Divider), 0.18f).SetLink(track->GetNode());
    }
};

// Shows that a kit button is held: the box darkens (the button's tint), its label or icon shrinks
// a little, and a button without a box shows one while held.
class PressLook : public Component {
public:
    static constexpr float HELD_SCALE = 0.94f;
    Button* button = nullptr;
    // Kept here because Show must know whether the box is normally invisible.
    ButtonStyle style = ButtonStyle::Primary;

    // The press state is polled, and the look changes only when it differs from what is shown. A
    // button that stops being interactable while held goes back to rest on the next pass.
    void LateUpdate() override {
        bool down = button && button->IsPressed() && button->IsInteractable();
        if (down != shown) Show(down);
    }
    // No LateUpdate follows while the component is disabled, so the held look is undone here;
    // otherwise the button would come back shrunken.
    void OnDisable() override {
        if (shown) Show(false);
    }
    void Restyle(ButtonStyle value) {
        style = value;
        // ApplyStyle has just painted the colours at rest, so a button under the finger gets its
        // held look again.
        if (shown) Show(true);
    }

private:
    void Show(bool down) {
        shown = down;
        // The children are scaled and not the button node, so the box and its touch area keep
        // their size.
        for (const auto& child : GetNode()->Children()) {
            float s = down ? HELD_SCALE : 1.f;
            child->localScale = {s, s, 1};
        }
        // The other styles have a visible box, which the button's pressed colour darkens.
        if (style != ButtonStyle::Ghost) return;
        if (Image* box = ButtonBox(button)) {
            StyleRoles roles = RolesOf(style);
            // Held, the box appears in PrimarySoft at full alpha; released, it goes back to the
            // Ghost alpha of 0.
            SetRole(box->GetNode(), down ? Role::PrimarySoft : roles.box, down ? 1.f : roles.boxAlpha);
        }
    }
    bool shown = false;
};

// The colours at rest go on first and Restyle comes last, since it may put the held look over
// them. A null button changes nothing, and a button without a label child gets its box restyled
// alone.
void ApplyStyle(Button* button, ButtonStyle style) {
    StyleRoles roles = RolesOf(style);
    if (Image* box = ButtonBox(button)) SetRole(box->GetNode(), roles.box, roles.boxAlpha);
    if (Text* label = ButtonLabel(button)) SetRole(label->GetNode(), roles.ink);
    if (auto* look = button ? button->GetNode()->GetComponent<PressLook>() : nullptr) look->Restyle(style);
}

Button* MakeButton(Node* parent, const std::string& name, Vector2 size, Vector2 pos, ButtonStyle style, Vector2 anchor,
                   float radius) {
    Node* n = Anchored(parent, name, anchor, pos, size);
    Image* box = Fill(n, RolesOf(style).box, radius, RolesOf(style).boxAlpha);
    // Fill turns touches off, and the box is the button's touch area. This holds for Ghost as
    // well, whose box is there but transparent.
    box->raycastTarget = true;
    auto* button = n->AddComponent<Button>();
    button->targetGraphic = box;
    // This goes to the box through targetGraphic, while PressLook handles the children.
    button->colors.pressedColor = Color(0.82f, 0.82f, 0.86f);
    auto* look = n->AddComponent<PressLook>();
    look->button = button;
    look->style = style;
    return button;
}

}  // namespace

const Palette LIGHT = MakeLight();
const Palette DARK = MakeDark();

const Palette& PaletteFor(bool darkMode) { return darkMode ? DARK : LIGHT; }
// The result is the colour for the mode at the time of the call. Code that stores it must recolour
// itself on a mode change, as SwitchLook does; SetRole takes care of that for its node.
Color ColorOf(Role role) { return PaletteFor(DarkMode::UseDarkMode()).Of(role); }

// Turns a box colour into the variant meant for text and pictures. Roles without a variant, the
// ink ones included, come back unchanged, so applying it twice gives the same result.
Role InkFor(Role role) {
    switch (role) {
        case Role::Primary:
            return Role::PrimaryInk;
        case Role::Success:
            return Role::SuccessInk;
        case Role::Danger:
            return Role::DangerInk;
        case Role::Coin:
        case Role::Accent:
            return Role::CoinInk;
        default:
            return role;
    }
}

void Themed::DarkModeChanged(bool mode) {
    darkMode = mode;
    // An explicitly set graphic wins over the one found on the node. Without either nothing is
    // painted, but the role and alpha are kept for a later call.
    Graphic* g = graphic ? graphic : GetNode()->GetComponent<Graphic>();
    if (!g) return;
    // Text and pictures are read against what is behind them; boxes are what is behind.
    auto* image = dynamic_cast<Image*>(g);
    // Text fails the cast and counts as ink, as does an image with a sprite; an image without one
    // is a box. In light mode Primary thus gives 0x5A3FD6 on a label and 0x6A4FE8 on a button's
    // box.
    bool ink = !image || image->sprite;
    Color c = PaletteFor(mode).Of(ink ? InkFor(role) : role);
    // The alphas multiply, so Scrim keeps its own 0.55 at alpha 1 and would drop to 0.275 at 0.5.
    g->color = c.WithAlpha(c.a * alpha);
}

void Themed::SetRole(Role value, float alphaValue) {
    role = value;
    alpha = alphaValue;
    DarkModeChanged(DarkMode::UseDarkMode());
}

Themed* ThemeOf(Node* node) { return node ? node->GetComponent<Themed>() : nullptr; }

// An existing Themed is reused, so a second call replaces the role instead of adding a rival
// component. The node must not be null, although ThemeOf accepts that.
void SetRole(Node* node, Role role, float alpha) {
    Themed* theme = ThemeOf(node);
    if (!theme) theme = node->AddComponent<Themed>();
    theme->SetRole(role, alpha);
}

// ---------------------------------------------------------------- rectangles

Node* Rect(Node* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos, Vector2 size) {
    return parent->CreateChild(name, anchorMin, anchorMax, pos, size);
}

Node* Anchored(Node* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size) {
    // With both anchors at one point the size is the real size; with anchors apart, as Rect
    // allows, it is added to the span between them.
    return Rect(parent, name, anchor, anchor, pos, size);
}

Node* Centered(Node* parent, const std::string& name, Vector2 size, Vector2 pos) {
    return Anchored(parent, name, {0.5f, 0.5f}, pos, size);
}

Node* Stretch(Node* parent, const std::string& name, float inset) {
    Node* n = parent->CreateChild(name);
    n->StretchToParent();
    // The inset is taken off both sides: 8 in a parent 200 wide leaves 184.
    n->sizeDelta = {-2 * inset, -2 * inset};
    return n;
}

// ---------------------------------------------------------------- graphics

Image* Fill(Node* node, Role role, float radius, float alpha) {
    auto* img = node->AddComponent<Image>();
    img->cornerRadius = radius;
    // Boxes let touches through by default; callers that need to catch them switch this on through
    // the returned image.
    img->raycastTarget = false;
    SetRole(node, role, alpha);
    return img;
}

Node* ScrollIndicator(ScrollRect* scroll, Node* parent, float offset) {
    constexpr float WIDTH = 4;
    Node* bar = Rect(parent, "ScrollIndicator", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {WIDTH, 0});
    Fill(bar, Role::InkMuted, WIDTH / 2, 0.45f);
    // The bar starts hidden and without height. The scroll is handed the bar and its offset below.
    bar->SetActive(false);
    scroll->verticalIndicator = bar;
    scroll->indicatorOffset = offset;
    return bar;
}

Image* Panel(Node* parent, const std::string& name, Vector2 size, Vector2 pos, Role role, float radius) {
    return Fill(Centered(parent, name, size, pos), role, radius);
}

// No Themed is added here, so the picture keeps its own colours in both modes. The overload with a
// tint adds one.
Image* Picture(Node* node, std::string_view sprite) {
    auto* img = node->AddComponent<Image>();
    img->sprite = Resources::LoadSprite(std::string(sprite));
    img->preserveAspect = true;
    img->raycastTarget = false;
    return img;
}

Image* Picture(Node* node, std::string_view sprite, Role tint, float alpha) {
    Image* img = Picture(node, sprite);
    // The sprite is already in place at this point, which is what makes Themed choose the ink
    // colour and not the box colour.
    SetRole(node, tint, alpha);
    return img;
}

Text* Label(Node* parent, const std::string& name, const std::string& text, const LabelStyle& style) {
    Node* n = Stretch(parent, name);
    auto* t = n->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = style.size;
    t->alignment = style.align;
    t->bold = style.bold;
    if (style.fit) {
        t->resizeTextForBestFit = true;
        t->resizeTextMaxSize = style.size;
        // Text may shrink to three fifths of its size, 30 to 18 for instance, but not below
        // SMALLEST. The outer min covers a style that is itself smaller than SMALLEST, so the
        // minimum cannot exceed the maximum.
        t->resizeTextMinSize = std::min(style.size, std::max(TypeScale::SMALLEST, style.size * 3 / 5));
    }
    SetRole(n, style.role);
    return t;
}

Text* LabelAt(Node* parent, const std::string& name, const std::string& text, Vector2 anchor, Vector2 pos, Vector2 size,
              const LabelStyle& style) {
    // The name and position belong to this outer box, while the returned Text sits on a child
    // stretched over it. To move the label, move the parent of its node.
    Node* box = Anchored(parent, name, anchor, pos, size);
    return Label(box, "Text", text, style);
}

// ---------------------------------------------------------------- controls

Button* BoxButton(Node* parent, const std::string& name, Vector2 size, Vector2 pos, ButtonStyle style, Vector2 anchor,
                  float radius) {
    // The button comes without content, so ButtonLabel gives null until a child named Text is
    // added.
    return MakeButton(parent, name, size, pos, style, anchor, radius);
}

Button* TextButton(Node* parent, const std::string& name, const std::string& label, Vector2 size, Vector2 pos, ButtonStyle style,
                   Vector2 anchor) {
    // Half the height gives fully round ends; on taller buttons the radius stops at L.
    Button* button = MakeButton(parent, name, size, pos, style, anchor, std::min(size.y / 2, Radius::L));
    LabelStyle ls;
    // A button 64 high gets the body size, one 48 high the smaller label size.
    ls.size = size.y >= 64 ? TypeScale::BODY : TypeScale::LABEL;
    ls.bold = true;
    ls.role = RolesOf(style).ink;
    // ButtonLabel finds the label by this child name, so both places must agree.
    Text* t = Label(button->GetNode(), "Text", label, ls);
    t->GetNode()->sizeDelta = {-Spacing::M, 0};
    return button;
}

Button* IconButton(Node* parent, const std::string& name, std::string_view sprite, Vector2 size, Vector2 pos, ButtonStyle style,
                   Vector2 anchor) {
    Button* button = MakeButton(parent, name, size, pos, style, anchor, std::min(size.y / 2, Radius::L));
    // The icon is inset by 18 percent of the shorter side on every edge: a button 64 by 64 leaves
    // 11.52 around it.
    Node* icon = Stretch(button->GetNode(), "Icon", std::min(size.x, size.y) * 0.18f);
    // A Ghost icon keeps the picture's own colours; the others are tinted with the ink of the
    // style.
    if (style == ButtonStyle::Ghost)
        Picture(icon, sprite);
    else
        Picture(icon, sprite, RolesOf(style).ink);
    return button;
}

Text* ButtonLabel(Button* button) {
    Node* n = button ? button->GetNode()->Find("Text") : nullptr;
    return n ? n->GetComponent<Text>() : nullptr;
}

Image* ButtonBox(Button* button) { return button ? button->GetNode()->GetComponent<Image>() : nullptr; }

void SetButtonStyle(Button* button, ButtonStyle style) { ApplyStyle(button, style); }

Toggle* Switch(Node* parent, const std::string& name, Vector2 pos, Vector2 anchor) {
    Vector2 size = ControlSize::SWITCH;
    Node* n = Anchored(parent, name, anchor, pos, size);
    auto* look = n->AddComponent<SwitchLook>();
    // The track gets a plain Image and no Themed, because its role changes with the value.
    // SwitchLook recolours it; a Themed would put one fixed role back on each mode change.
    Image* track = n->AddComponent<Image>();
    track->cornerRadius = size.y / 2;
    track->color = ColorOf(Role::Success);
    // Eight less than the height leaves 4 above and below the knob, the same gap KnobX leaves at
    // the ends.
    Node* knob = Centered(n, "Knob", {size.y - 8, size.y - 8});
    Fill(knob, Role::InkInverse, (size.y - 8) / 2);
    auto* toggle = n->AddComponent<Toggle>();
    toggle->targetGraphic = track;
    toggle->transition = Selectable::Transition::None;
    look->toggle = toggle;
    look->knob = knob;
    look->track = track;
    return toggle;
}

// Useful right after setting a value in code: it ends the slide and puts the knob in place. A null
// toggle, or one without SwitchLook, is ignored.
void SnapSwitch(Toggle* toggle) {
    if (auto* look = toggle ? toggle->GetNode()->GetComponent<SwitchLook>() : nullptr) look->Snap();
}

Counter MakeCounter(Node* parent, const std::string& name, std::string_view sprite, Vector2 size, Vector2 pos, Vector2 anchor) {
    Counter c;
    c.root = Anchored(parent, name, anchor, pos, size);
    Fill(c.root, Role::Surface, size.y / 2, 0.9f);
    float iconSize = size.y - 10;
    // At a height of 56 the icon is 46 wide around 28, so it covers 5 to 51.
    c.icon = Picture(Anchored(c.root, "Icon", {0, 0.5f}, {iconSize / 2 + 5, 0}, {iconSize, iconSize}), sprite);
    // The rectangle fills what the icon leaves free. For a counter of 200 by 56 it is 130 wide and
    // covers 63 to 193, which is 12 after the icon and 7 before the right end.
    Node* amount = Rect(c.root, "Amount", {0, 0}, {1, 1}, {(iconSize + 10) / 2, 0}, {-(iconSize + 24), 0});
    LabelStyle ls;
    ls.size = TypeScale::BODY;
    ls.bold = true;
    c.amount = amount->AddComponent<Text>();
    c.amount->fontSize = ls.size;
    c.amount->bold = true;
    c.amount->alignment = TextAnchor::MiddleCenter;
    // One line whatever the balance: a long one shrinks to fit (seven digits at the least).
    c.amount->horizontalOverflow = HorizontalWrapMode::Overflow;
    c.amount->resizeTextForBestFit = true;
    c.amount->resizeTextMaxSize = ls.size;
    c.amount->resizeTextMinSize = TypeScale::SMALLEST;
    c.amount->SetText("0");
    SetRole(amount, Role::Ink);
    return c;
}

// ---------------------------------------------------------------- pages

Node* ScreenRoot(Node* parent, const std::string& name, Role background) {
    Node* n = Stretch(parent, name);
    Fill(n, background);
    // One group over the whole page lets it be faded or blocked as a unit.
    n->AddComponent<CanvasGroup>();
    return n;
}

PopupParts PopupRoot(Node* parent, const std::string& name, Vector2 windowSize, const std::string& title) {
    PopupParts p;
    p.root = Stretch(parent, name);
    p.root->AddComponent<CanvasGroup>();
    // The dim layer is created before the window, so it lies behind it.
    Node* dim = Stretch(p.root, "Dim");
    Fill(dim, Role::Scrim)->raycastTarget = true;  // taps under an open popup go nowhere
    p.window = Centered(p.root, "Window", windowSize);
    Fill(p.window, Role::Surface, Radius::L)->raycastTarget = true;
    // Without a title no label is made and p.title keeps its default, so callers that pass an
    // empty one must not count on it.
    if (!title.empty()) {
        LabelStyle ls;
        ls.size = TypeScale::HEADING;
        ls.bold = true;
        p.title = LabelAt(p.window, "Title", title, {0.5f, 1}, {0, -44}, {windowSize.x - 2 * Spacing::XL, 56}, ls);
    }
    return p;
}

// ---------------------------------------------------------------- checks

bool CheckSetInScene(std::string_view templateName, std::initializer_list<SceneField> fields) {
    std::string missing;
    for (const SceneField& f : fields) {
        if (f.set) continue;
        Log::Error("Template \"" + std::string(templateName) + "\": the field " + f.name + " is not set in the scene");
        // The comma goes in front of each name but the first, giving for example "content,
        // itemParent".
        missing += missing.empty() ? f.name : std::string(", ") + f.name;
    }
    if (missing.empty()) return true;
    // With developer controls a gap stops the build of the scene. Otherwise the errors are logged,
    // false is returned and the caller carries on unless it tests the result.
    if (BuildSettings::DEVELOPER_CONTROLS)
        throw std::logic_error("Template \"" + std::string(templateName) + "\" leaves unset: " + missing);
    return false;
}

}  // namespace Quillhaven::Kit
