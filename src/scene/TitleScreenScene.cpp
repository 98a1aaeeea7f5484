// The title screen: the logo, the player's badge, the start button and the three tiles (ability
// test, daily word, statistics), with room at the bottom for the banner.
#include "daily/DailyCommonsenseLoader.h"
#include "framework/ScaleTweenAnimation.h"
#include "scene/Art.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"
#include "scene/ShellArt.h"
#include "scene/ShellScene.h"
#include "shell/TitleScreen.h"

using namespace Engine;
using namespace Quillhaven;
using Kit::Role;
using Quillhaven::Crossword::UI::TitleScreen;

namespace {

// Assembles the title screen under scene.screenHolder from top to bottom: logo, badge card, start
// button and a row of three tiles. One TitleScreen component on the root ties it together: the
// builder stores in it the nodes it changes later and binds each button's onClick to one of its
// methods. PopsIn gives the logo, the card and the buttons a ScaleTweenAnimation each. The screen
// goes to the scene once its parts are in place, and the field check closes the build.
void PopsIn(Node* node) { node->AddComponent<GameScreens::ScaleTweenAnimation>(); }

}  // namespace

void BuildTitleScreen(MainScene& scene) {
    Node* root = Kit::ScreenRoot(scene.screenHolder, "Title Screen");
    // Off from here on: this function does not switch the root back on, so AddScreen receives the
    // screen inactive.
    root->SetActive(false);
    auto* screen = root->AddComponent<TitleScreen>();

    Node* logo = ShellScene::Logo(root, "Logo", {0.5f, 1}, {0, -250}, 112);
    PopsIn(logo);

    // The badge card: the picture of the player's level and its number.
    Image* card = Kit::Panel(root, "Badge", {420, 128}, {0, 48});
    PopsIn(card->GetNode());
    Node* badge = Kit::Anchored(card->GetNode(), "badgeImage", {0, 0.5f}, {80, 0}, {108, 108});
    screen->badgeImage = Kit::Picture(badge, Art::ArtNames::BADGE_ZERO);
    Kit::LabelStyle caption;
    caption.size = Kit::TypeScale::LABEL;
    caption.role = Role::InkMuted;
    caption.align = TextAnchor::MiddleLeft;
    Kit::LabelAt(card->GetNode(), "Caption", "나의 레벨", {0, 0.5f}, {256, 26}, {200, 32}, caption);
    Kit::LabelStyle level;
    level.size = Kit::TypeScale::DISPLAY;
    level.bold = true;
    level.role = Role::Primary;
    level.align = TextAnchor::MiddleLeft;
    screen->badgeLevelText = Kit::LabelAt(card->GetNode(), "badgeLevelText", "0", {0, 0.5f}, {256, -20}, {200, 60}, level);

    Button* start = ShellScene::IconTextButton(root, "gameStartButton", Art::ShellArtNames::PLAY, "게임 시작",
                                               Kit::ControlSize::WIDE_BUTTON, {0, -90}, Kit::ButtonStyle::Primary);
    start->onClick.Add(screen, &TitleScreen::OnGameStartButtonClick);
    PopsIn(start->GetNode());

    // Three tiles under the start button.
    constexpr Vector2 TILE{132, 140};
    // Tile centres lie 132 + 12 = 144 apart, which makes the row 3 * 132 + 2 * 12 = 420 wide, the
    // same as the badge card above.
    constexpr float GAP = 12;
    // Counted down from the start button's centre at -90: 42, the L gap and half a tile (70) give
    // the tiles' centre, -202 less the gap. Moving the start button means changing the -90 here
    // too.
    float y = -90 - 42 - Kit::Spacing::L - TILE.y / 2;
    Button* ability = ShellScene::TileButton(root, "wordMatchingGameButton", Art::ShellArtNames::BULB, "능력 테스트", TILE,
                                             {-(TILE.x + GAP), y}, Role::Primary);
    ability->onClick.Add(screen, &TitleScreen::OnWordMatchingGameButtonClick);
    PopsIn(ability->GetNode());
    // The mark sits at the tile's top right corner. TitleScreen gets this whole node, so switching
    // it off hides the fill and the text together.
    Node* ad = Kit::Anchored(ability->GetNode(), "commonSenseTestADImage", {1, 1}, {-20, -20}, {40, 28});
    Kit::Fill(ad, Role::Accent, 8);
    Kit::LabelStyle adLabel;
    adLabel.size = Kit::TypeScale::CAPTION;
    adLabel.bold = true;
    adLabel.role = Role::InkOnAccent;
    Kit::Label(ad, "Text", "AD", adLabel);
    screen->commonSenseTestADImage = ad;

    Button* daily = ShellScene::TileButton(root, "dailyCommonsenseButton", Art::ShellArtNames::CALENDAR, "오늘의 상식", TILE,
                                           {0, y}, Role::Accent);
    daily->onClick.Add(screen, &TitleScreen::OnDailyCommonsenseButtonClick);
    PopsIn(daily->GetNode());
    Button* stats = ShellScene::TileButton(root, "statisticsButton", Art::ShellArtNames::CHART, "통계", TILE, {TILE.x + GAP, y},
                                           Role::Success);
    stats->onClick.Add(screen, &TitleScreen::OnStatisticsButtonClick);
    PopsIn(stats->GetNode());

    screen->dailyCommonsenseLoader = root->AddComponent<Crossword::UI::DailyCommonsenseLoader>();

    scene.AddScreen(screen);
    Kit::CheckSetInScene("Title Screen", {GV_SCENE_FIELD(screen, badgeImage), GV_SCENE_FIELD(screen, badgeLevelText),
                                          GV_SCENE_FIELD(screen, commonSenseTestADImage)});
}
