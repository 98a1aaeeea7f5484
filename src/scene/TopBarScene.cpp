// The top bar: back on the left, the coin counter (the shop behind it) and the options on the
// right, and the coin flight above everything.
#include "engine/Ease.h"
#include "engine/Widgets.h"
#include "hud/CoinFlyAnimation.h"
#include "hud/TopUIController.h"
#include "scene/Art.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"
#include "scene/ShellArt.h"

using namespace Engine;
using namespace Quillhaven;
using Kit::Role;
using Quillhaven::Crossword::UI::CoinFlyAnimation;
using Quillhaven::Crossword::UI::TopUIController;

namespace {

// Builds the bar under scene.topBarHolder and wires it to a TopUIController on the bar itself.
// Taps on back, options and the counter go to the controller's methods, and the controller is
// handed the nodes it works on. The coin flight is a separate node under scene.overlay; its
// CoinFlyAnimation has MakeFlyingCoin as the template for its coins, and the controller reaches it
// through coinFlyAnimation. The field check comes last, after the pointers are stored.
constexpr Vector2 COIN_SIZE{44, 44};
constexpr Vector2 COUNTER_SIZE{180, 56};

Node* MakeFlyingCoin(Node* parent) {
    Node* coin = Kit::Centered(parent, "Coin", COIN_SIZE);
    Kit::Picture(coin, Art::ArtNames::COIN);
    return coin;
}

}  // namespace

void BuildTopBar(MainScene& scene) {
    float h = Kit::ControlSize::TOP_BAR_HEIGHT;
    // Stretched over the holder's width; lowering the centre by h / 2 puts the bar's upper edge on
    // the holder's.
    Node* bar = Kit::Rect(scene.topBarHolder, "Top Bar", {0, 1}, {1, 1}, {0, -h / 2}, {0, h});
    auto* top = bar->AddComponent<TopUIController>();

    Button* back = Kit::IconButton(bar, "backButton", Art::ShellArtNames::BACK, Kit::ControlSize::ICON_BUTTON,
                                   {Kit::Spacing::MARGIN + 32, 0}, Kit::ButtonStyle::Secondary, {0, 0.5f});
    back->onClick.Add(top, &TopUIController::OnBackButtonClick);
    top->backButton = back->GetNode();

    Button* option = Kit::IconButton(bar, "optionButton", Art::ShellArtNames::GEAR, Kit::ControlSize::ICON_BUTTON,
                                     {-(Kit::Spacing::MARGIN + 32), 0}, Kit::ButtonStyle::Secondary, {1, 0.5f});
    option->onClick.Add(top, &TopUIController::OnOptionButtonClick);
    top->optionButton = option->GetNode();

    // The counter is one button: a tap anywhere on it opens the shop.
    Kit::Counter counter = Kit::MakeCounter(bar, "coinObject", Art::ArtNames::COIN, COUNTER_SIZE,
                                            {-(Kit::Spacing::MARGIN + 64 + Kit::Spacing::M + COUNTER_SIZE.x / 2), 0}, {1, 0.5f});
    Kit::SetRole(counter.root, Role::SurfaceRaised);
    // The background has to take raycasts, as it is the surface on which the Button added next
    // receives its taps.
    counter.root->GetComponent<Image>()->raycastTarget = true;
    auto* coinButton = counter.root->AddComponent<Button>();
    coinButton->targetGraphic = counter.root->GetComponent<Image>();
    coinButton->onClick.Add(top, &TopUIController::OnCoinButtonClick);
    Node* plus = Kit::Anchored(counter.root, "Plus", {1, 0.5f}, {-24, 0}, {36, 36});
    Kit::Fill(plus, Role::Primary, 18);
    Kit::Picture(Kit::Stretch(plus, "Glyph", 8), Art::ShellArtNames::PLUS, Role::InkInverse);
    // Makes room for the plus. With a centred pivot, 36 narrower and 18 further left keeps the
    // label's left edge where it was and pulls the right edge in by 36, so the shift must stay
    // half of the cut.
    counter.amount->GetNode()->sizeDelta.x -= 36;
    counter.amount->GetNode()->anchoredPosition.x -= 18;
    counter.icon->GetNode()->SetName("coinRT");
    top->coinObject = counter.root;
    top->coinRT = counter.icon->GetNode();
    top->coinText = counter.amount;

    Kit::LabelStyle addStyle;
    addStyle.size = Kit::TypeScale::BODY;
    addStyle.bold = true;
    addStyle.role = Role::Coin;
    // Centred 22 under the counter's lower edge and 32 high, so the box begins 6 below the
    // counter.
    Node* addBox = Kit::Anchored(counter.root, "coinAddText", {0.5f, 0}, {0, -22}, {COUNTER_SIZE.x, 32});
    top->coinAddText = Kit::Label(addBox, "Text", "+0", addStyle);
    top->coinAddText->GetNode()->SetActive(false);  // shown while its animation runs

    Node* flight = Kit::Stretch(scene.overlay, "Coin Flight");
    auto* fly = flight->AddComponent<CoinFlyAnimation>();
    fly->coinTemplate = NodeTemplate(MakeFlyingCoin);
    // The counter grows and comes back: the curve rises to the pulse and falls to rest.
    fly->targetScaleCurve = AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    // The fade curve reaches 1 at a fifth of the time and holds it to the end, unlike the scale
    // curve, which returns to 0.
    fly->coinFadeCurve = AnimationCurve({{0, 0, 0, 0}, {0.2f, 1, 0, 0}, {1, 1, 0, 0}});
    top->coinFlyAnimation = fly;

    Kit::CheckSetInScene("Top Bar", {GV_SCENE_FIELD(top, coinRT), GV_SCENE_FIELD(top, coinText), GV_SCENE_FIELD(top, coinAddText),
                                     GV_SCENE_FIELD(top, coinObject), GV_SCENE_FIELD(top, backButton),
                                     GV_SCENE_FIELD(top, optionButton), GV_SCENE_FIELD(top, coinFlyAnimation)});
}
