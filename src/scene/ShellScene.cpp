/*
 * Builds widgets the shell's screens share, from Kit's nodes, fills, labels and buttons. Functions
 * create their nodes under the given parent and return the node, button or Row, so the caller can
 * attach click handlers or fill the free space. Colours are given as roles, and OnFill picks a
 * readable role for text and glyphs placed on a coloured fill.
 */
#include "scene/ShellScene.h"

#include "scene/ShellArt.h"

namespace Quillhaven::ShellScene {

using namespace Engine;
using Kit::Role;

namespace {

// Text and glyphs on a fill: white on the strong colours, dark on the yellow ones.
Role OnFill(Role fill) { return fill == Role::Accent || fill == Role::Coin ? Role::InkOnAccent : Role::InkInverse; }

// The shadow is created first so that it lies behind the tile, and sits lower by 6% of the tile's
// size.
void Tile(Node* parent, const std::string& name, const std::string& letter, Vector2 pos, float size, Role face) {
    Node* shadow = Kit::Centered(parent, name + " Shadow", {size, size}, {pos.x, pos.y - size * 0.06f});
    Kit::Fill(shadow, Role::Ink, size * 0.2f, 0.18f);
    Node* tile = Kit::Centered(parent, name, {size, size}, pos);
    Kit::Fill(tile, face, size * 0.2f);
    Kit::LabelStyle ls;
    ls.size = static_cast<int>(size * 0.56f);
    ls.bold = true;
    ls.role = OnFill(face);
    Kit::Label(tile, "Text", letter, ls);
}

}  // namespace

Node* Logo(Node* parent, const std::string& name, Vector2 anchor, Vector2 pos, float tile) {
    float gap = tile * 0.1f;
    // With tile 100 the gap is 10 and the node 210 by 270. The tile centres are 55 to either side
    // and at heights 85 and -25, so the upper tile touches the top edge and 60 stays free at the
    // bottom.
    Node* logo = Kit::Anchored(parent, name, anchor, pos, {2 * tile + gap, 2 * tile + gap + tile * 0.6f});
    float half = (tile + gap) / 2;
    float top = tile * 0.3f;  // room for the caption below
    Tile(logo, "Tile 세", "세", {half, top + half}, tile, Role::Primary);
    Tile(logo, "Tile 가", "가", {-half, top - half}, tile, Role::Primary);
    Tile(logo, "Tile 로", "로", {half, top - half}, tile, Role::Accent);
    Kit::LabelStyle caption;
    caption.size = Kit::TypeScale::LABEL;
    caption.role = Role::InkMuted;
    caption.bold = true;
    // Wider than the tiles by design of the numbers: with tile 100 it gets 360 against the logo's
    // 210.
    Kit::LabelAt(logo, "Caption", "가로세로 낱말 퍼즐", {0.5f, 0}, {0, tile * 0.15f}, {2 * tile + 160, tile * 0.4f}, caption);
    return logo;
}

Row ListRow(Node* parent, const std::string& name, std::string_view icon, const std::string& label, float y, float width,
            Role iconRole) {
    Row row;
    // Hangs from the parent's top centre, so rows further down need a more negative y.
    row.root = Kit::Anchored(parent, name, {0.5f, 1}, {0, y}, {width, 76});
    Kit::Fill(row.root, Role::SurfaceRaised, Kit::Radius::M);
    Node* badge = Kit::Anchored(row.root, "Icon", {0, 0.5f}, {38, 0}, {48, 48});
    Kit::Fill(badge, iconRole, 24);
    Kit::Picture(Kit::Stretch(badge, "Glyph", 10), icon, OnFill(iconRole));
    Kit::LabelStyle ls;
    ls.align = TextAnchor::MiddleLeft;
    ls.bold = true;
    // Stretched over the row, then inset by 80 on the left and 116 on the right (98 less and plus
    // 18). The icon ends at 62 and the control begins 114 from the right, so the label meets
    // neither.
    Node* text = Kit::Rect(row.root, "Label", {0, 0}, {1, 1}, {-18, 0}, {-196, 0});
    Kit::Label(text, "Text", label, ls);
    row.control = Kit::Anchored(row.root, "Control", {1, 0.5f}, {-64, 0}, {100, 56});
    return row;
}

Button* IconTextButton(Node* parent, const std::string& name, std::string_view icon, const std::string& label, Vector2 size,
                       Vector2 pos, Kit::ButtonStyle style, Vector2 anchor) {
    Button* button = Kit::TextButton(parent, name, label, size, pos, style, anchor);
    Node* text = Kit::ButtonLabel(button)->GetNode();
    float iconSize = size.y * 0.5f;
    // Moves and narrows the label to make room for the icon: a height of 80 gives an icon of 40
    // and a shift of 24.
    text->anchoredPosition.x = iconSize * 0.6f;
    text->sizeDelta.x = -(iconSize + 2 * Kit::Spacing::M);
    Node* glyph = Kit::Anchored(button->GetNode(), "Icon", {0, 0.5f}, {Kit::Spacing::XL + iconSize / 2, 0}, {iconSize, iconSize});
    Role ink = (style == Kit::ButtonStyle::Secondary || style == Kit::ButtonStyle::Ghost) ? Role::Ink : Role::InkInverse;
    // Compares the text of the name, not the pointer. The Google mark is drawn without a role,
    // since a tint would spoil its own colours.
    if (icon == Art::ShellArtNames::GOOGLE)
        Kit::Picture(glyph, icon);
    else
        Kit::Picture(glyph, icon, ink);
    return button;
}

Button* TileButton(Node* parent, const std::string& name, std::string_view icon, const std::string& label, Vector2 size,
                   Vector2 pos, Role iconRole) {
    Button* button = Kit::TextButton(parent, name, label, size, pos, Kit::ButtonStyle::Secondary);
    Node* text = Kit::ButtonLabel(button)->GetNode();
    // Both anchors lie on the parent's bottom edge, so the 36 below is a fixed height, while the
    // negative width is a margin taken from the button's width.
    text->anchorMin = {0, 0};
    text->anchorMax = {1, 0};
    text->pivot = {0.5f, 0};
    text->anchoredPosition = {0, Kit::Spacing::M};
    text->sizeDelta = {-Kit::Spacing::M, 36};
    Kit::ButtonLabel(button)->fontSize = Kit::TypeScale::LABEL;
    // The upper limit for resizing is set as well, so fitting the text cannot take it past the
    // label size.
    Kit::ButtonLabel(button)->resizeTextMaxSize = Kit::TypeScale::LABEL;
    // Placed by a share of the height: at 200 high, the circle's centre is 72 below the top.
    Node* circle = Kit::Anchored(button->GetNode(), "Icon", {0.5f, 1}, {0, -size.y * 0.36f}, {64, 64});
    Kit::Fill(circle, iconRole, 32);
    Kit::Picture(Kit::Stretch(circle, "Glyph", 14), icon, OnFill(iconRole));
    return button;
}

Button* CloseButton(Node* window, const std::string& name) {
    Button* button =
        Kit::IconButton(window, name, Art::ShellArtNames::CLOSE, {56, 56}, {-40, -40}, Kit::ButtonStyle::Ghost, {1, 1});
    // Depends on Kit::IconButton naming its glyph node "Icon"; a rename there must be followed
    // here.
    Kit::SetRole(button->GetNode()->Find("Icon"), Role::InkMuted);
    return button;
}

}  // namespace Quillhaven::ShellScene
