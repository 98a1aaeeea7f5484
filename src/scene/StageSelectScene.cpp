// Stage selection: a level's eight stages as rings with stars, the level's gauge or its badge
// (the badge starts the level test), and the pager. Swipes page too.
#include <string>

#include "crossword/StageSelectButton.h"
#include "engine/TweenShortcuts.h"
#include "foundation/UpdateSwiper.h"
#include "scene/Art.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"
#include "scene/StagesScene.h"

using namespace Engine;
using namespace Quillhaven;
using Kit::Role;
using Quillhaven::Crossword::UI::StageSelectButton;
using Quillhaven::Crossword::UI::StageSelectButtonController;
using Quillhaven::Crossword::UI::StageSelectScreen;

namespace {

// Builds the stage selection screen once and leaves it switched off. The screen component receives
// the clicks of the badge and the pager, while the page's controller is handed the texts,
// pictures, stage buttons and swiper it works on. StageButton assembles one round stage, and
// BuildStageSelectScreen lays out the title, level card, grid and pager around it. The page stays
// inactive until the controller's references are filled, and the finished screen is then given to
// the main scene.
constexpr float CARD_TOP = -Kit::ControlSize::TOP_BAR_HEIGHT - 96;  // below the title
constexpr Vector2 CARD{528, 196};
constexpr float STAGE_SIZE = 112;
constexpr float SWIPE_DISTANCE = 90;

// Turns an ordinary text button into a round stage by adding layers to its node. Later siblings
// are drawn over earlier ones, so the order of creation is also the order of depth: ring, number,
// star, padlock. The parts are stored on the StageSelectButton component, and the caller places
// the node.
StageSelectButton* StageButton(Node* parent, int i, Vector2 pos) {
    Button* button = Kit::TextButton(parent, "stageSelectButton" + std::to_string(i), "", {STAGE_SIZE, STAGE_SIZE}, pos,
                                     Kit::ButtonStyle::Secondary);
    Node* n = button->GetNode();
    Kit::SetRole(n, Role::Surface);
    // A corner radius of half the side, 112 / 2 = 56, makes the square box a circle.
    Kit::ButtonBox(button)->cornerRadius = STAGE_SIZE / 2;
    auto* stage = n->AddComponent<StageSelectButton>();
    Node* ring = Kit::Stretch(n, "progressCircle", 6);
    stage->progressCircle = StagesScene::Ring(ring);
    Kit::LabelStyle number;
    number.size = Kit::TypeScale::TITLE;
    number.bold = true;
    stage->stageText = Kit::ButtonLabel(button);
    stage->stageText->fontSize = number.size;
    stage->stageText->resizeTextMaxSize = number.size;
    // The label came with the button, before the ring was added, so it has to be moved to the end
    // or the ring would be drawn over the number.
    stage->stageText->GetNode()->SetAsLastSibling();
    Kit::SetRole(stage->stageText->GetNode(), Role::Ink);
    Node* star = Kit::Anchored(n, "star", {1, 0}, {-14, 14}, {40, 40});
    Kit::Picture(star, Art::ArtNames::STAR);
    stage->star = star;
    // This group sits on the stage's own node, so one alpha value reaches the ring, number and
    // star together.
    stage->face = n->AddComponent<CanvasGroup>();
    Node* lock = Kit::Anchored(n, "lockIcon", {1, 1}, {-16, -16}, {40, 40});
    Kit::Fill(lock, Role::Surface, 20);
    Kit::Picture(Kit::Stretch(lock, "Glyph", 7), Art::ArtNames::LOCK, Role::Ink);
    lock->AddComponent<CanvasGroup>()->ignoreParentGroups = true;  // the padlock is not dimmed with its stage
    lock->SetActive(false);
    stage->lockIcon = lock;
    StagesScene::PopsIn(n);
    return stage;
}

}  // namespace

// Expects scene.screenHolder to exist already. Both root and page are switched off before their
// components are filled in, so keep new controller references between the creation of the
// controller and the page's SetActive(true) near the end.
void BuildStageSelectScreen(MainScene& scene) {
    Node* root = Kit::ScreenRoot(scene.screenHolder, "Stage Select Screen");
    root->SetActive(false);
    auto* screen = root->AddComponent<StageSelectScreen>();

    Kit::LabelStyle title;
    title.size = Kit::TypeScale::TITLE;
    title.bold = true;
    Kit::LabelAt(root, "Title", "스테이지 선택", {0.5f, 1}, {0, -Kit::ControlSize::TOP_BAR_HEIGHT - 44}, {480, 56}, title);

    Node* page = Kit::Stretch(root, "Page");
    page->SetActive(false);  // the controller wakes with its references set
    auto* controller = page->AddComponent<StageSelectButtonController>();
    screen->stageSelectButtonController = controller;

    // The level card: the gauge while stages are open, the badge once all eight are solved.
    Image* card = Kit::Panel(page, "Level Card", CARD, {0, 0});
    Node* cardNode = card->GetNode();
    // The panel was placed with a plain position, so it is hung from the top centre here. The y
    // value is the card's centre: CARD_TOP marks its upper edge, and half of 196 puts the centre
    // 98 units lower.
    cardNode->anchorMin = cardNode->anchorMax = {0.5f, 1};
    cardNode->anchoredPosition = {0, CARD_TOP - CARD.y / 2};
    StagesScene::PopsIn(cardNode);

    // The gauge and the badge area below both stretch over the whole card, so they occupy the same
    // space. Everything that belongs to the gauge state must be a child of this node to be shown
    // and hidden with it.
    Node* gauge = Kit::Stretch(cardNode, "badgeGaugeObject");
    controller->badgeGaugeObject = gauge;
    Node* levelBadge = Kit::Anchored(gauge, "Level", {0, 0.5f}, {84, 0}, {112, 112});
    Kit::Fill(levelBadge, Role::PrimarySoft, 56);
    Kit::LabelStyle small;
    small.size = Kit::TypeScale::CAPTION;
    small.role = Role::Primary;
    small.bold = true;
    Kit::LabelAt(levelBadge, "Caption", "레벨", {0.5f, 0.5f}, {0, 26}, {96, 24}, small);
    Kit::LabelStyle big;
    big.size = Kit::TypeScale::DISPLAY - 8;
    big.bold = true;
    big.role = Role::Primary;
    controller->guegeLevelText = Kit::LabelAt(levelBadge, "guegeLevelText", "1", {0.5f, 0.5f}, {0, -10}, {96, 52}, big);
    Kit::LabelStyle heading;
    heading.size = Kit::TypeScale::BODY;
    heading.bold = true;
    heading.align = TextAnchor::MiddleLeft;
    Kit::LabelAt(gauge, "Heading", "배지까지", {0, 0.5f}, {340, 42}, {300, 32}, heading);
    // Positions are centres, so boxes of different widths need different x values to share a left
    // edge: 340 - 300 / 2 and, for the hint below, 350 - 320 / 2 both give 190.
    controller->badgeGaugeImage = StagesScene::Gauge(gauge, "badgeGaugeImage", {300, 22}, {340, 0}, {0, 0.5f});
    // This style serves twice: for the line under the gauge and for the hint beside the badge.
    Kit::LabelStyle hint;
    hint.size = Kit::TypeScale::CAPTION;
    hint.role = Role::InkMuted;
    hint.align = TextAnchor::MiddleLeft;
    Kit::LabelStyle theme;
    theme.size = Kit::TypeScale::BODY;
    theme.role = Role::Primary;
    theme.align = TextAnchor::MiddleLeft;
    controller->themeText = Kit::LabelAt(gauge, "themeText", "", {0, 0.5f}, {340, -34}, {300, 30}, theme);
    Kit::LabelAt(gauge, "Hint", "모두 풀면 레벨 테스트가 열려요", {0, 0.5f}, {350, -66}, {320, 28}, hint);

    Node* badgeArea = Kit::Stretch(cardNode, "Badge Area");
    // Created before the badge so that it glows from behind. At 150 units against the badge's 132
    // it shows a 9 unit rim, which grows to 18 at the tween's peak, where 150 * 1.12 = 168.
    Node* effect = Kit::Anchored(badgeArea, "badgeEffect", {0, 0.5f}, {84, 0}, {150, 150});
    Kit::Fill(effect, Role::Accent, 75, 0.35f);
    // The pulse loops without end, so it is linked to its node and stops when that node is
    // destroyed.
    Tweens::DOScale(effect, 1.12f, 0.7f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo).SetLink(effect);
    controller->badgeEffect = effect;
    // The badge picture is the level test's button; its parent is the badge area.
    Node* badge = Kit::Anchored(badgeArea, "badgeButton", {0, 0.5f}, {84, 0}, {132, 132});
    controller->badgeImage = Kit::Picture(badge, Art::ArtNames::BADGE_ZERO);
    // The button can only be pressed where a graphic takes pointer hits, and this picture is the
    // only graphic on its node.
    controller->badgeImage->raycastTarget = true;
    auto* badgeButton = badge->AddComponent<Button>();
    badgeButton->targetGraphic = controller->badgeImage;
    badgeButton->colors.pressedColor = Color(0.82f, 0.82f, 0.86f);
    badgeButton->onClick.Add(screen, &StageSelectScreen::OnBadgeButtonClick);
    Kit::LabelStyle badgeLevel;
    badgeLevel.size = Kit::TypeScale::HEADING;
    badgeLevel.bold = true;
    badgeLevel.align = TextAnchor::MiddleLeft;
    Kit::LabelAt(badgeArea, "Caption", "레벨", {0, 0.5f}, {216, 34}, {64, 36}, badgeLevel);
    // The caption has already been built with the default role, so changing the style now colours
    // only the number. The two boxes meet at x = 248: 216 + 32 on one side, 288 - 40 on the other.
    badgeLevel.role = Role::Primary;
    controller->badgeLevelText = Kit::LabelAt(badgeArea, "badgeLevelText", "1", {0, 0.5f}, {288, 34}, {80, 36}, badgeLevel);
    controller->badgeHintText =
        Kit::LabelAt(badgeArea, "Hint", StageSelectButtonController::TEST_HINT, {0, 0.5f}, {350, -30}, {320, 56}, hint);
    controller->badgeHintText->lineSpacing = 1.1f;
    // Added after the badge so that it lies over its lower right edge. It starts hidden.
    Node* passed = Kit::Anchored(badgeArea, "passedMark", {0, 0.5f}, {138, -44}, {44, 44});
    Kit::Fill(passed, Role::Primary, 22);
    Kit::Picture(Kit::Stretch(passed, "Glyph", 8), Art::ArtNames::CHECK, Role::InkInverse);
    passed->SetActive(false);
    controller->passedMark = passed;

    // The eight stages, four to a row.
    Node* grid = Kit::Stretch(page, "Stages");
    // This is the centre line of the first row, not its top edge: 196 for the card, a gap of 40
    // and half a stage, 56, make 292 units below CARD_TOP.
    const float gridTop = CARD_TOP - CARD.y - 40 - STAGE_SIZE / 2;
    for (int i = 0; i < StageSelectButtonController::BUTTON_COUNT; ++i) {
        const int column = i % 4, row = i / 4;
        // Columns are spread evenly about the middle with a pitch of 112 + 18 = 130, giving x =
        // -195, -65, 65 and 195. Stage i = 5 falls in column 1, row 1, so it sits at x = -65 and
        // 112 + 34 = 146 units below the first row.
        float x = (static_cast<float>(column) - 1.5f) * (STAGE_SIZE + 18);
        float y = gridTop - static_cast<float>(row) * (STAGE_SIZE + 34);
        StageSelectButton* stage = StageButton(grid, i, {x, 0});
        // The anchor changes from the button's default to the top centre, which gives the position
        // a new meaning. That is why the full position is set afterwards and the one passed to
        // StageButton is provisional.
        stage->GetNode()->anchorMin = stage->GetNode()->anchorMax = {0.5f, 1};
        stage->GetNode()->anchoredPosition = {x, y};
        // The slot in the array must match the number in the node's name, as both come from i.
        controller->stageSelectButtons[static_cast<std::size_t>(i)] = stage;
    }

    // The pager.
    Node* pager = Kit::Anchored(page, "Pager", {0.5f, 0}, {0, 170}, {400, 72});
    Button* prev = Kit::IconButton(pager, "prevButton", Art::ArtNames::ARROW_LEFT, Kit::ControlSize::ICON_BUTTON, {-150, 0},
                                   Kit::ButtonStyle::Secondary);
    prev->onClick.Add(screen, &StageSelectScreen::OnPrevButtonClick);
    Button* next = Kit::IconButton(pager, "nextButton", Art::ArtNames::ARROW_RIGHT, Kit::ControlSize::ICON_BUTTON, {150, 0},
                                   Kit::ButtonStyle::Secondary);
    next->onClick.Add(screen, &StageSelectScreen::OnNextButtonClick);
    Kit::LabelStyle pageStyle;
    pageStyle.size = Kit::TypeScale::HEADING;
    pageStyle.bold = true;
    controller->pageText = Kit::LabelAt(pager, "pageText", "1/1", {0.5f, 0.5f}, {0, 0}, {200, 48}, pageStyle);

    // The swiper sits on the root rather than on the page, and the controller reaches it through
    // pageSwiper.
    auto* swiper = root->AddComponent<UpdateSwiper>();
    swiper->variation = SWIPE_DISTANCE;
    controller->pageSwiper = swiper;
    // This only sets the page's own flag. The root is still switched off, so the page becomes
    // active in the tree when the root does.
    page->SetActive(true);

    scene.AddScreen(screen);
    // References wired by hand above are named here. A new one should be added to the list; the
    // stage buttons are not in it, as the loop fills them.
    Kit::CheckSetInScene("Stage Select Screen",
                         {GV_SCENE_FIELD(screen, stageSelectButtonController), GV_SCENE_FIELD(controller, badgeImage),
                          GV_SCENE_FIELD(controller, badgeLevelText), GV_SCENE_FIELD(controller, badgeGaugeObject),
                          GV_SCENE_FIELD(controller, badgeGaugeImage), GV_SCENE_FIELD(controller, guegeLevelText),
                          GV_SCENE_FIELD(controller, themeText), GV_SCENE_FIELD(controller, pageText),
                          GV_SCENE_FIELD(controller, pageSwiper), GV_SCENE_FIELD(controller, badgeEffect),
                          GV_SCENE_FIELD(controller, badgeHintText), GV_SCENE_FIELD(controller, passedMark)});
}
