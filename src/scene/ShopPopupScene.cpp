// The shop: the popup's own coin counter and one offer, 30 coins for a rewarded ad.
#include "engine/Ease.h"
#include "hud/CoinFlyAnimation.h"
#include "hud/TopUIController.h"
#include "scene/Art.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"
#include "scene/ShellArt.h"
#include "scene/ShellScene.h"
#include "shell/ShopPopup.h"

using namespace Engine;
using namespace Quillhaven;
using Kit::Role;
using Quillhaven::Crossword::UI::CoinFlyAnimation;
using Quillhaven::Crossword::UI::ShopPopup;
using Quillhaven::Crossword::UI::TopUIController;

namespace {

// The vertical offsets below are chosen for this height. From the top, the counter ends at 154,
// its added-coins text takes 160 to 192, and the offer runs from 201 to 351.
constexpr Vector2 WINDOW{480, 560};

// Passed as a function to NodeTemplate below, to build the coins of the flight.
Node* MakeShopCoin(Node* parent) {
    Node* coin = Kit::Centered(parent, "Coin", {44, 44});
    Kit::Picture(coin, Art::ArtNames::COIN);
    return coin;
}

}  // namespace

// Wires the popup to its own counter, and that counter to its own coin flight, so a reward is
// shown inside the window and not in the top bar.
void BuildShopPopup(MainScene& scene) {
    Kit::PopupParts parts = Kit::PopupRoot(scene.popupHolder, "Shop Popup", WINDOW, "상점");
    // Switched off before the popup component is added, so the shop starts hidden.
    parts.root->SetActive(false);
    auto* popup = parts.root->AddComponent<ShopPopup>();
    popup->window = parts.window;
    // Cast to the base class so that the object matches Escape, which is a member of Popup.
    ShellScene::CloseButton(parts.window)->onClick.Add(static_cast<Popups::Popup*>(popup), &Popups::Popup::Escape);

    // The shop's own counter, which the reward flies to.
    Kit::Counter counter = Kit::MakeCounter(parts.window, "coinObject", Art::ArtNames::COIN, {200, 60}, {0, -124}, {0.5f, 1});
    Kit::SetRole(counter.root, Role::SurfaceRaised);
    counter.icon->GetNode()->SetName("coinRT");
    auto* own = counter.root->AddComponent<TopUIController>();
    // Marks this controller as separate from the top bar's, which the game manager uses.
    own->mainBar = false;
    own->coinObject = counter.root;
    own->coinRT = counter.icon->GetNode();
    own->coinText = counter.amount;
    Kit::LabelStyle addStyle;
    addStyle.bold = true;
    addStyle.role = Role::Coin;
    Node* addBox = Kit::Anchored(counter.root, "coinAddText", {0.5f, 0}, {0, -22}, {200, 32});
    own->coinAddText = Kit::Label(addBox, "Text", "+0", addStyle);
    // Hides the text node but leaves its box active; whatever shows the added amount must activate
    // the text's own node.
    own->coinAddText->GetNode()->SetActive(false);

    // The offer.
    Node* offer = Kit::Anchored(parts.window, "rewardAdTransform", {0.5f, 0.5f}, {0, 4}, {416, 150});
    Kit::Fill(offer, Role::SurfaceRaised, Kit::Radius::M);
    Node* badge = Kit::Anchored(offer, "Icon", {0, 0.5f}, {64, 0}, {88, 88});
    // A radius of half the 88 side makes the badge a circle.
    Kit::Fill(badge, Role::Primary, 44);
    Kit::Picture(Kit::Stretch(badge, "Glyph", 18), Art::ShellArtNames::AD, Role::InkInverse);
    Kit::LabelStyle name;
    name.bold = true;
    name.align = TextAnchor::MiddleLeft;
    Kit::LabelAt(offer, "Name", "광고 보고 코인 받기", {0, 0.5f}, {250, 24}, {220, 40}, name);
    Node* amount = Kit::Anchored(offer, "Amount", {0, 0.5f}, {250, -24}, {220, 40});
    Kit::Picture(Kit::Anchored(amount, "Coin", {0, 0.5f}, {16, 0}, {32, 32}), Art::ArtNames::COIN);
    Kit::LabelStyle plus;
    plus.size = Kit::TypeScale::HEADING;
    plus.bold = true;
    plus.role = Role::Coin;
    plus.align = TextAnchor::MiddleLeft;
    // The 30 is literal text here and again in the note under the offer; if the reward changes,
    // both need changing. The value begins 44 from the left, past the coin, which ends at 32.
    Kit::Label(Kit::Rect(amount, "Value", {0, 0}, {1, 1}, {22, 0}, {-44, 0}), "Text", "+30", plus);
    popup->rewardAdTransform = offer;

    Button* watch = ShellScene::IconTextButton(parts.window, "rewardButton", Art::ShellArtNames::PLAY, "광고 보기",
                                               Kit::ControlSize::WIDE_BUTTON, {0, 64}, Kit::ButtonStyle::Primary, {0.5f, 0});
    // No cast is needed here, since the handler belongs to ShopPopup itself.
    watch->onClick.Add(popup, &ShopPopup::OnRewardButtonClick);
    Kit::LabelStyle note;
    note.size = Kit::TypeScale::CAPTION;
    note.role = Role::InkMuted;
    Kit::LabelAt(parts.window, "Note", "광고를 끝까지 보면 코인 30개를 드려요", {0.5f, 0}, {0, 132}, {420, 30}, note);

    // Last in the window, so the coins fly above everything in it.
    Node* flight = Kit::Stretch(parts.window, "Coin Flight");
    auto* fly = flight->AddComponent<CoinFlyAnimation>();
    fly->coinTemplate = NodeTemplate(MakeShopCoin);
    // Keys begin with time and value: the scale rises from 0 to 1 at the halfway point and returns
    // to 0 at the end.
    fly->targetScaleCurve = AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    // The fade reaches 1 after a fifth of the time and stays there, so the ending comes from the
    // scale curve.
    fly->coinFadeCurve = AnimationCurve({{0, 0, 0, 0}, {0.2f, 1, 0, 0}, {1, 1, 0, 0}});
    // Completes the chain from popup to counter to flight; fly could not be assigned earlier
    // because its node has to be created last.
    own->coinFlyAnimation = fly;
    popup->topUIController = own;

    scene.AddPopup(popup);
    // Runs after the last assignment, because coinFlyAnimation and topUIController are set just
    // above.
    Kit::CheckSetInScene("Shop Popup", {GV_SCENE_FIELD(popup, window), GV_SCENE_FIELD(popup, rewardAdTransform),
                                        GV_SCENE_FIELD(popup, topUIController), GV_SCENE_FIELD(own, coinRT),
                                        GV_SCENE_FIELD(own, coinText), GV_SCENE_FIELD(own, coinFlyAnimation)});
}
