// The clear screen: the star, the level's gauge filling up, the reward coins that fly to the top
// bar, and the next-stage and stage-selection buttons.
#include "crossword/ClearScreen.h"
#include "engine/TweenShortcuts.h"
#include "scene/Art.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"
#include "scene/StagesScene.h"

using namespace Engine;
using namespace Quillhaven;
using Kit::Role;
using Quillhaven::Crossword::UI::ClearScreen;
using Quillhaven::Crossword::UI::ClearUIController;

// Builds the screen from the top of the card down, handing the widgets that change at run time to
// ClearUIController and the button clicks to ClearScreen. Fixed texts and pictures are not kept.
// The root is still switched off when the function ends.
void BuildClearScreen(MainScene& scene) {
    Node* root = Kit::ScreenRoot(scene.screenHolder, "Clear Screen");
    // Switched off before any component is added, so none of them wakes while its fields are still
    // null.
    root->SetActive(false);
    auto* screen = root->AddComponent<ClearScreen>();
    auto* ui = root->AddComponent<ClearUIController>();
    screen->clearUIController = ui;

    Image* card = Kit::Panel(root, "Card", {496, 560}, {0, 40});
    Node* c = card->GetNode();
    StagesScene::PopsIn(c);

    Node* glow = Kit::Anchored(c, "Glow", {0.5f, 1}, {0, -4}, {200, 200});
    Kit::Fill(glow, Role::Accent, 100, 0.25f);
    // A loop count of -1 never ends by itself, so the link ties the tween to the glow node's life.
    // Yoyo plays each second loop backwards, which makes one full pulse last 1.8 seconds.
    Tweens::DOScale(glow, 1.15f, 0.9f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo).SetLink(glow);
    Kit::Picture(Kit::Anchored(c, "Star", {0.5f, 1}, {0, -4}, {150, 150}), Art::ArtNames::STAR);

    Kit::LabelStyle title;
    title.size = Kit::TypeScale::DISPLAY;
    title.bold = true;
    title.role = Role::Primary;
    Kit::LabelAt(c, "Title", "클리어!", {0.5f, 1}, {0, -136}, {400, 64}, title);

    Kit::LabelStyle caption;
    caption.size = Kit::TypeScale::LABEL;
    caption.role = Role::InkMuted;
    caption.align = TextAnchor::MiddleLeft;
    Kit::LabelAt(c, "Level Caption", "레벨", {0.5f, 1}, {-150, -214}, {80, 32}, caption);
    Kit::LabelStyle level;
    level.size = Kit::TypeScale::HEADING;
    level.bold = true;
    level.align = TextAnchor::MiddleLeft;
    // Left alignment keeps the number's first digit in place beside the caption when the level
    // grows to two or three digits.
    ui->levelText = Kit::LabelAt(c, "levelText", "1", {0.5f, 1}, {-90, -214}, {80, 36}, level);
    ui->gaugeImage = StagesScene::Gauge(c, "gaugeImage", {400, 26}, {0, -254}, {0.5f, 1});

    // The reward: the coin the flight starts from, and the amount.
    Node* reward = Kit::Anchored(c, "Reward", {0.5f, 1}, {0, -320}, {220, 64});
    Kit::Fill(reward, Role::SurfaceRaised, 32);
    ui->coinIconTf = Kit::Anchored(reward, "coinIconTf", {0, 0.5f}, {40, 0}, {48, 48});
    Kit::Picture(ui->coinIconTf, Art::ArtNames::COIN);
    Kit::LabelStyle plus;
    plus.size = Kit::TypeScale::HEADING;
    plus.bold = true;
    plus.align = TextAnchor::MiddleRight;
    Kit::LabelAt(reward, "Plus", "+", {0, 0.5f}, {92, 0}, {24, 40}, plus);
    // The plus sign is right-aligned in a box ending at 92 + 12 = 104 and the amount is
    // left-aligned in one starting at 150 - 46 = 104, so they meet there whatever the amount's
    // length.
    plus.align = TextAnchor::MiddleLeft;
    ui->coinText = Kit::LabelAt(reward, "coinText", "0", {0, 0.5f}, {150, 0}, {92, 40}, plus);

    Button* next =
        Kit::TextButton(c, "nextStageButton", "다음 스테이지", {420, 76}, {0, 136}, Kit::ButtonStyle::Primary, {0.5f, 0});
    // The buttons are 76 tall with centres at 136 and 48, which leaves 12 units between them. Only
    // the next-stage node is handed to the controller.
    next->onClick.Add(screen, &ClearScreen::OnNextLevelButtonClick);
    ui->nextStageButton = next->GetNode();
    Button* exit = Kit::TextButton(c, "exitButton", "스테이지 선택", {420, 76}, {0, 48}, Kit::ButtonStyle::Secondary, {0.5f, 0});
    exit->onClick.Add(screen, &ClearScreen::OnExitButtonClick);

    scene.AddScreen(screen);
    // Lists each field assigned above; a new widget field on either component belongs here too.
    Kit::CheckSetInScene("Clear Screen", {GV_SCENE_FIELD(screen, clearUIController), GV_SCENE_FIELD(ui, nextStageButton),
                                          GV_SCENE_FIELD(ui, gaugeImage), GV_SCENE_FIELD(ui, levelText),
                                          GV_SCENE_FIELD(ui, coinText), GV_SCENE_FIELD(ui, coinIconTf)});
}
