/*
 * Builds styled scene pieces under a node the caller supplies. Gauges and rings are filled images
 * over a Divider track that start empty, and the fill image is handed back so that progress is
 * shown by setting its fill amount. Popup pieces are placed from the window's edges, and the
 * button widths come from its sizeDelta, so the window must have its size before the buttons are
 * built.
 */
#include "scene/StagesScene.h"

#include "framework/ScaleTweenAnimation.h"
#include "scene/Art.h"

namespace Quillhaven::StagesScene {

using namespace Engine;

Image* Gauge(Node* parent, const std::string& name, Vector2 size, Vector2 pos, Vector2 anchor, Kit::Role fill) {
    Node* track = Kit::Anchored(parent, name, anchor, pos, size);
    Kit::Fill(track, Kit::Role::Divider, size.y / 2);
    Node* bar = Kit::Stretch(track, "Fill");
    Image* image = Kit::Fill(bar, fill, size.y / 2);
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    image->fillOrigin = 0;
    image->SetFillAmount(0);
    return image;
}

Image* Ring(Node* node, Kit::Role fill) {
    Node* track = Kit::Stretch(node, "Ring Track");
    Kit::Picture(track, Art::ArtNames::PROGRESS_RING, Kit::Role::Divider);
    Node* ring = Kit::Stretch(node, "Ring");
    Image* image = Kit::Picture(ring, Art::ArtNames::PROGRESS_RING, fill);
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Radial360;
    image->fillOrigin = 2;  // from the top
    image->fillClockwise = true;
    image->SetFillAmount(0);
    return image;
}

ButtonPair PopupButtons(Node* window, const std::string& leftName, const std::string& leftLabel, const std::string& rightName,
                        const std::string& rightLabel) {
    ButtonPair pair;
    const float y = Kit::Spacing::XL + Kit::ControlSize::BUTTON.y / 2;
    // With no right name the single button spans the inner width and pair.right stays null, so
    // callers must test it before use.
    if (rightName.empty()) {
        pair.left = Kit::TextButton(window, leftName, leftLabel, {window->sizeDelta.x - 2 * Kit::Spacing::XL, 72}, {0, y},
                                    Kit::ButtonStyle::Primary, {0.5f, 0});
        return pair;
    }
    // Two buttons and the M gap fill the inner width exactly. If that width were 400 and the gap
    // 16, each button would be 192 wide with its centre 104 from the middle.
    const float width = (window->sizeDelta.x - 2 * Kit::Spacing::XL - Kit::Spacing::M) / 2;
    const float offset = (width + Kit::Spacing::M) / 2;
    pair.left = Kit::TextButton(window, leftName, leftLabel, {width, 72}, {-offset, y}, Kit::ButtonStyle::Secondary, {0.5f, 0});
    pair.right = Kit::TextButton(window, rightName, rightLabel, {width, 72}, {offset, y}, Kit::ButtonStyle::Primary, {0.5f, 0});
    return pair;
}

Text* PopupMessage(Node* window, const std::string& name, Vector2 pos, Vector2 size, const std::string& text) {
    Kit::LabelStyle body;
    body.size = Kit::TypeScale::BODY;
    body.role = Kit::Role::Ink;
    Text* t = Kit::LabelAt(window, name, text, {0.5f, 1}, pos, size, body);
    t->lineSpacing = 1.2f;
    return t;
}

void PopsIn(Node* node) { node->AddComponent<GameScreens::ScaleTweenAnimation>(); }

}  // namespace Quillhaven::StagesScene
