// The statistics screen: the tree of right answers per category, the badge row and the how-to.
#include <array>
#include <memory>

#include "engine/Resources.h"
#include "engine/Widgets.h"
#include "framework/ScaleTweenAnimation.h"
#include "scene/Art.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"
#include "statistics/StatisticsBadgeButton.h"
#include "statistics/StatisticsBadgeButtonController.h"
#include "statistics/StatisticsController.h"
#include "statistics/StatisticsScreen.h"
#include "wordplay/CrosswordMapManager.h"

using namespace Engine;
using namespace Quillhaven;
using Quillhaven::Art::ArtNames;
using Quillhaven::Crossword::UI::StatisticsBadgeButton;
using Quillhaven::Crossword::UI::StatisticsBadgeButtonController;
using Quillhaven::Crossword::UI::StatisticsController;
using Quillhaven::Crossword::UI::StatisticsScreen;
using Quillhaven::GameScreens::ScaleTweenAnimation;

namespace {

// Builds the statistics screen from three parts: a tree with a branch for each category, a row of
// badges and a how-to overlay. Grey copies of the badge pictures are made first, because the badge
// buttons need them. The tree is built before the row, since the row's controller keeps a pointer
// to the tree's controller. Scrolling badges are not created here: the row registers a template
// under BADGE_BUTTON_TEMPLATE that builds one on request. The screen component holds the parts
// together and is given to the main scene last.
constexpr const char* BADGE_BUTTON_TEMPLATE = "Prefabs/Statistics Badge Button";
constexpr Vector2 BADGE_BUTTON{112, 140};
constexpr Vector2 TREE{528, 560};
// Where the branches start, above the trunk. A full branch ends 178 units under the tree's top
// whatever its height, so the crown sits low enough that the fullest branch and its leaf stay under
// the caption; the category names and the counts sit between the crown and the ground.
constexpr float CROWN_Y = 104;
constexpr float FOOT_FONT = 20;
// Ten branches at this pitch span 9 * 48 = 432 units between the first and last centres, and the
// crown bar adds 12 beyond each end. Changing it also changes the width of the names and counts,
// which are 4 units narrower than the pitch.
constexpr float BRANCH_PITCH = 48;
// Short names of the ten categories, under their branches.
constexpr std::array<const char*, 10> CATEGORY_LABELS{"인문", "용어", "일반", "시사", "속담",
                                                      "문화", "역사", "과학", "정치", "경제"};
// Leaves take these roles in turn by i % 3, so the tenth leaf has the same role as the first.
constexpr std::array<Kit::Role, 3> LEAF_ROLES{Kit::Role::Success, Kit::Role::Accent, Kit::Role::Primary};

// The grey form of a badge picture: its luminance, lifted a little so it reads as "not yet".
SpritePtr GrayscaleOf(const SpritePtr& picture) {
    // A missing picture gives a null entry instead of being skipped, so the grey list keeps the
    // same indexes as the badge list.
    if (!picture) return nullptr;
    // A full copy of the sprite, pixels included, so the coloured original is left untouched.
    auto grey = std::make_shared<Sprite>(*picture);
    grey->name = picture->name + "_gray";
    // Copying also copied the id, so a new one is needed to tell the grey picture from its
    // original.
    grey->id = Sprite::NextId();
    // Steps through four bytes per pixel. The i + 3 test keeps the last read inside the buffer,
    // and an empty buffer skips the loop.
    for (std::size_t i = 0; i + 3 < grey->rgba.size(); i += 4) {
        auto channel = [&](std::size_t k) { return static_cast<float>(grey->rgba[i + k]); };
        // These are the usual luma weights and add up to 1, so l stays between 0 and 255. It must
        // be computed before the pixel is written, because channel reads from the same buffer.
        float l = 0.299f * channel(0) + 0.587f * channel(1) + 0.114f * channel(2);
        // Squeezes the range and raises its dark end: black becomes 70, a luminance of 100 becomes
        // 130 and white becomes 223.
        auto v = static_cast<std::uint8_t>(std::min(255.f, 70.f + l * 0.6f));
        // Only the three colour bytes change. The fourth, alpha, is kept, so the grey picture has
        // the same outline as the coloured one.
        grey->rgba[i] = grey->rgba[i + 1] = grey->rgba[i + 2] = v;
    }
    return grey;
}

// Runs each time the template is instantiated, with the new holder as parent. The coloured and the
// grey picture share one rectangle, and the amount of grey left on top shows the progress. Both
// start with the same placeholder picture.
Node* BuildBadgeButton(Node* parent, const std::vector<SpritePtr>& greys) {
    Node* n = Kit::Anchored(parent, "StatisticsBadgeButton", {0, 0.5f}, {0, 0}, BADGE_BUTTON);
    auto* hit = n->AddComponent<Image>();
    hit->color = Color(1, 1, 1, 0);  // the whole cell takes the tap
    auto* badge = n->AddComponent<StatisticsBadgeButton>();
    auto* button = n->AddComponent<Button>();
    button->targetGraphic = hit;
    // The target graphic is fully transparent, so a colour change on press would not be seen.
    button->transition = Selectable::Transition::None;
    button->onClick.Add(badge, &StatisticsBadgeButton::OnButtonClick);
    Node* picture = Kit::Anchored(n, "badgeOriginImage", {0.5f, 1}, {0, -48}, {80, 80});
    badge->badgeOriginImage = Kit::Picture(picture, ArtNames::BADGE_ZERO);
    // Must be created after the coloured picture, at the same place and size, so that it covers it
    // exactly.
    Node* grey = Kit::Anchored(n, "badgeGrayscaleImage", {0.5f, 1}, {0, -48}, {80, 80});
    badge->badgeGrayscaleImage = Kit::Picture(grey, ArtNames::BADGE_ZERO);
    // Only a Filled image draws part of itself. With a fill amount of 0.4 the grey covers the
    // upper 32 of the 80 units and the colour shows below.
    badge->badgeGrayscaleImage->type = ImageType::Filled;
    badge->badgeGrayscaleImage->fillMethod = FillMethod::Vertical;
    badge->badgeGrayscaleImage->fillOrigin = 1;  // grey from the top: colour rises as levels pass
    badge->grayscaleSprites = greys;
    Kit::LabelStyle ls;
    ls.size = Kit::TypeScale::CAPTION;
    ls.bold = true;
    ls.role = Kit::Role::InkMuted;
    badge->stageText = Kit::LabelAt(n, "stageText", "", {0.5f, 0}, {0, 22}, {BADGE_BUTTON.x, 28}, ls);
    Kit::CheckSetInScene(BADGE_BUTTON_TEMPLATE, {GV_SCENE_FIELD(badge, badgeOriginImage),
                                                 GV_SCENE_FIELD(badge, badgeGrayscaleImage), GV_SCENE_FIELD(badge, stageText)});
    return n;
}

// Builds the fixed parts, then one branch with its name and counts per category, and returns the
// controller holding the pieces that change. Heights in here are measured from the bottom of the
// tree panel, except for the caption, which hangs from the top.
StatisticsController* BuildTree(Node* parent) {
    // The y value is a centre: 200 + 560 / 2 = 480 below the parent's top, which leaves the
    // panel's upper edge 200 units down.
    Node* tree = Kit::Anchored(parent, "treeRT", {0.5f, 1}, {0, -200 - TREE.y / 2}, TREE);
    tree->AddComponent<ScaleTweenAnimation>();
    Kit::Fill(tree, Kit::Role::Surface, Kit::Radius::L);
    auto* controller = tree->AddComponent<StatisticsController>();
    controller->treeRT = tree;

    // Ground, trunk (the gauge) and the crown bar the branches grow from.
    Node* ground = Kit::Anchored(tree, "Ground", {0.5f, 0}, {0, 10}, {TREE.x - 2 * Kit::Spacing::XL, 6});
    Kit::Fill(ground, Kit::Role::Divider, 3);
    // The trunk reaches from the ground line at 10 to the crown at 104, so it is 94 units high
    // with its centre at 10 + 47 = 57. Both values are derived from CROWN_Y and follow it when it
    // changes.
    Node* trunkTrack = Kit::Anchored(tree, "TrunkTrack", {0.5f, 0}, {0, 10 + (CROWN_Y - 10) / 2}, {28, CROWN_Y - 10});
    Kit::Fill(trunkTrack, Kit::Role::Divider, 8);
    Node* trunk = Kit::Stretch(trunkTrack, "bottomGauge");
    Image* gauge = Kit::Fill(trunk, Kit::Role::Success, 8);
    gauge->type = ImageType::Filled;
    gauge->fillMethod = FillMethod::Vertical;
    gauge->fillOrigin = 0;  // grows up from the ground
    controller->bottomGauge = gauge;
    // Drawn before the branches, so their lower ends lie over the bar.
    Node* crown = Kit::Anchored(tree, "Crown", {0.5f, 0}, {0, CROWN_Y}, {BRANCH_PITCH * 9 + 24, 8});
    Kit::Fill(crown, Kit::Role::Success, 4);

    Kit::LabelStyle label;
    label.size = FOOT_FONT;
    label.bold = true;
    label.role = Kit::Role::Ink;
    Kit::LabelStyle count = label;
    count.bold = false;
    count.role = Kit::Role::InkMuted;
    for (int i = 0; i < StatisticsController::CATEGORY_COUNT; ++i) {
        // Centres the ten branches on the trunk: the first is at -4.5 * 48 = -216, the last at
        // 216, and the middle pair at -24 and 24.
        float x = (static_cast<float>(i) - 4.5f) * BRANCH_PITCH;
        Node* branch = Kit::Anchored(tree, "Branch" + std::to_string(i + 1), {0.5f, 0}, {x, CROWN_Y},
                                     {StatisticsController::BRANCH_WIDTH, 0});
        // With the pivot at its foot, a branch grows upwards from the crown when its height is
        // raised. It starts with a height of 0.
        branch->pivot = {0.5f, 0};
        Kit::Fill(branch, Kit::Role::Success, StatisticsController::BRANCH_WIDTH / 2, 0.85f);
        // Anchored to the top of its branch, so the leaf rises with the branch and needs no
        // position of its own.
        Node* leaf = Kit::Anchored(branch, "Leaf", {0.5f, 1}, {0, 0}, {30, 30});
        Kit::Fill(leaf, LEAF_ROLES[static_cast<std::size_t>(i) % LEAF_ROLES.size()], 15);
        controller->branches[static_cast<std::size_t>(i)] = branch;
        // Names and counts sit under the crown, leaving the trunk free.
        float footX = x + (i < 5 ? -10.f : 10.f);
        Kit::LabelAt(tree, "Label" + std::to_string(i + 1), CATEGORY_LABELS[static_cast<std::size_t>(i)], {0.5f, 0},
                     {footX, CROWN_Y - 20}, {BRANCH_PITCH - 4, 24}, label);
        controller->rightTexts[static_cast<std::size_t>(i)] = Kit::LabelAt(tree, "Right" + std::to_string(i + 1), "0", {0.5f, 0},
                                                                           {footX, CROWN_Y - 46}, {BRANCH_PITCH - 4, 22}, count);
        // The bar makes a fraction of the two counts, right answers over questions asked. At 59
        // below the crown it lies midway between them, at 46 and 72.
        Node* bar = Kit::Anchored(tree, "Over" + std::to_string(i + 1), {0.5f, 0}, {footX, CROWN_Y - 59}, {24, 2});
        Kit::Fill(bar, Kit::Role::InkMuted, 1);
        controller->askedTexts[static_cast<std::size_t>(i)] = Kit::LabelAt(tree, "Asked" + std::to_string(i + 1), "0", {0.5f, 0},
                                                                           {footX, CROWN_Y - 72}, {BRANCH_PITCH - 4, 22}, count);
    }

    Kit::LabelStyle top;
    top.size = Kit::TypeScale::LABEL;
    top.role = Kit::Role::InkMuted;
    controller->topText = Kit::LabelAt(tree, "topText", "", {0.5f, 1}, {0, -30}, {TREE.x - 2 * Kit::Spacing::L, 36}, top);
    return controller;
}

// Lays out a fixed all-levels button on the left and a scrolling strip on the right, and registers
// the template for the badges in that strip. The tree's controller must exist already, as it is
// stored here.
StatisticsBadgeButtonController* BuildBadgeRow(Node* parent, StatisticsController* tree, const std::vector<SpritePtr>& greys) {
    // The centre is at 48 + 70 + 8 = 126 and the height is 156, so the row's lower edge is 48
    // units above the bottom of its parent.
    Node* row = Kit::Anchored(parent, "BadgeRow", {0.5f, 0}, {0, 48 + BADGE_BUTTON.y / 2 + 8}, {TREE.x, BADGE_BUTTON.y + 16});
    row->AddComponent<ScaleTweenAnimation>();
    Kit::Fill(row, Kit::Role::Surface, Kit::Radius::L);
    auto* controller = row->AddComponent<StatisticsBadgeButtonController>();
    controller->statisticsController = tree;
    // The controller gets only the name. It must be the same name that is registered at the end of
    // this function.
    controller->badgeButtonTemplate = BADGE_BUTTON_TEMPLATE;

    // The all-levels button, fixed at the row's left end.
    Node* all = Kit::Anchored(row, "AllLevelButton", {0, 0.5f}, {8 + BADGE_BUTTON.x / 2, 0}, BADGE_BUTTON);
    auto* allHit = all->AddComponent<Image>();
    allHit->color = Color(1, 1, 1, 0);
    auto* allButton = all->AddComponent<Button>();
    allButton->targetGraphic = allHit;
    allButton->transition = Selectable::Transition::None;
    allButton->onClick.Add(controller, &StatisticsBadgeButtonController::OnAllLevelBadgeButtonClick);
    Node* allIcon = Kit::Anchored(all, "Icon", {0.5f, 1}, {0, -48}, {80, 80});
    Kit::Fill(allIcon, Kit::Role::Primary, 40);
    Kit::LabelStyle allStyle;
    allStyle.size = Kit::TypeScale::LABEL;
    allStyle.bold = true;
    allStyle.role = Kit::Role::InkInverse;
    Kit::Label(allIcon, "Caption", "전체", allStyle);
    Kit::LabelStyle stage;
    stage.size = Kit::TypeScale::CAPTION;
    stage.bold = true;
    stage.role = Kit::Role::InkMuted;
    controller->allBadgeText = Kit::LabelAt(all, "allBadgeText", "", {0.5f, 0}, {0, 22}, {BADGE_BUTTON.x, 28}, stage);
    // The label's parent must be the button itself.
    Node* allTextBox = controller->allBadgeText->GetNode()->Parent();
    // LabelAt puts its text inside a box node of its own, so the text is taken out of the box
    // here. Its rectangle was relative to that box, which is why the box's anchors, position and
    // size are copied onto it next.
    controller->allBadgeText->GetNode()->SetParent(all, false);
    controller->allBadgeText->GetNode()->anchorMin = allTextBox->anchorMin;
    controller->allBadgeText->GetNode()->anchorMax = allTextBox->anchorMax;
    controller->allBadgeText->GetNode()->anchoredPosition = allTextBox->anchoredPosition;
    controller->allBadgeText->GetNode()->sizeDelta = allTextBox->sizeDelta;
    controller->allBadgeText->GetNode()->SetName("allBadgeText");
    // Comes last, because the box is still read above and would take the text with it if destroyed
    // while still its parent.
    allTextBox->Destroy();

    // The scrolling badges.
    float viewLeft = 16 + BADGE_BUTTON.x;
    // The view is stretched over the row, so its size is given as a difference: 528 - 136 = 392
    // wide. With the centre moved 60 to the right it runs from x = 128 to 520, clear of the
    // button, which ends at 120.
    Node* view = Kit::Rect(row, "ScrollView", {0, 0}, {1, 1}, {viewLeft / 2 - 4, 0}, {-viewLeft - 8, -8});
    view->AddComponent<RectMask2D>();
    auto* hit = view->AddComponent<Image>();
    // An invisible image over the whole view lets a drag start in the gaps between badges.
    hit->color = Color(1, 1, 1, 0);
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->vertical = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Node* content = Kit::Rect(view, "Content", {0, 0}, {0, 1}, {0, 0}, {0, 0});
    // The content has no width at first and gets one from the fitter as badges are added. A pivot
    // on the left edge makes it grow to the right, so the first badge stays at the start of the
    // strip.
    content->pivot = {0, 0.5f};
    auto* layout = content->AddComponent<HorizontalLayoutGroup>();
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    layout->childAlignment = TextAnchor::MiddleLeft;
    auto* fit = content->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = content;
    controller->contentRT = content;
    controller->scrollRect = scroll;

    // The highlight behind the chosen button.
    Node* effect = Kit::Centered(all, "badgeEffect", {BADGE_BUTTON.x - 8, BADGE_BUTTON.y - 4});
    Kit::Fill(effect, Kit::Role::PrimarySoft, Kit::Radius::M);
    // It was added after the icon and the text, so it has to be moved to the front of the child
    // list to be drawn behind them.
    effect->SetAsFirstSibling();
    controller->badgeEffect = effect;

    // The list is captured by value on purpose: greys refers to a local vector of
    // BuildStatisticsScreen, which is gone when the template is used later. The copies share the
    // sprites and keep them alive.
    Resources::RegisterTemplate(BADGE_BUTTON_TEMPLATE, [greys](Node* holder) { return BuildBadgeButton(holder, greys); });
    return controller;
}

// Builds an overlay that covers its parent, with a card in the middle. The caller hides it, and
// the card's button closes it through the screen.
Node* BuildHowTo(Node* parent, StatisticsScreen* screen) {
    Node* howto = Kit::Stretch(parent, "howto");
    // The scrim takes pointer hits, so taps beside the card do not reach the tree or the badges
    // behind it. Fill needs no qualifier because the compiler also searches the namespace of its
    // Kit::Role argument.
    Fill(howto, Kit::Role::Scrim)->raycastTarget = true;
    Kit::Panel(howto, "Card", {500, 480});
    // Looks the panel's node up by the name given one line above, so the two strings must be
    // changed together.
    Node* card = howto->Find("Card");
    Kit::LabelStyle heading;
    heading.size = Kit::TypeScale::HEADING;
    heading.bold = true;
    Kit::LabelAt(card, "Title", "통계 보는 법", {0.5f, 1}, {0, -48}, {420, 48}, heading);
    Kit::LabelStyle body;
    body.size = Kit::TypeScale::LABEL;
    body.role = Kit::Role::InkMuted;
    body.align = TextAnchor::UpperLeft;
    body.fit = false;
    // The box runs from 90 to 390 below the card's top. The title ends at 72 and the button starts
    // at 480 - 88 = 392, so a longer text has no room to grow into.
    Text* text = Kit::LabelAt(card, "Body",
                              "나무의 가지 열 개는 상식의 열 가지 분야입니다. 레벨 테스트에서 맞힌 비율만큼 가지가 "
                              "자랍니다.\n\n"
                              "아래의 배지를 누르면 다섯 레벨씩, '전체'를 누르면 지금까지 통과한 모든 레벨을 모아 "
                              "봅니다.\n\n"
                              "배지에서 아직 통과하지 않은 레벨은 분야마다 두 문제를 모두 틀린 것으로 셉니다.",
                              {0.5f, 1}, {0, -240}, {436, 300}, body);
    text->lineSpacing = 1.15f;
    Button* close = Kit::TextButton(card, "closeButton", "확인", {200, 64}, {0, 56}, Kit::ButtonStyle::Primary, {0.5f, 0});
    close->onClick.Add(screen, &StatisticsScreen::HideHowTo);
    return howto;
}

}  // namespace

// Assembles the parts in order of need and of depth: the pictures, the tree, the row that refers
// to the tree, and the overlay at the end. References are checked before the screen is added to
// the scene.
void BuildStatisticsScreen(MainScene& scene) {
    std::vector<SpritePtr> greys;
    for (const SpritePtr& badge : Art::BadgeSprites()) greys.push_back(GrayscaleOf(badge));

    Node* root = Kit::ScreenRoot(scene.screenHolder, "Statistics");
    auto* screen = root->AddComponent<StatisticsScreen>();

    Kit::LabelStyle title;
    title.size = Kit::TypeScale::TITLE;
    title.bold = true;
    Text* titleText =
        Kit::LabelAt(root, "titleText", "통계", {0.5f, 1}, {0, -Kit::ControlSize::TOP_BAR_HEIGHT - 44}, {300, 56}, title);
    // The field holds the box around the text, not the text's own node, so hiding it hides the
    // whole label. The empty state below is stored in the same way.
    screen->titleText = titleText->GetNode()->Parent();
    screen->titleText->SetActive(false);
    Button* help =
        Kit::IconButton(root, "howToButton", ArtNames::QUESTION, Kit::ControlSize::ICON_BUTTON,
                        {-Kit::Spacing::MARGIN - 32, -Kit::ControlSize::TOP_BAR_HEIGHT - 44}, Kit::ButtonStyle::Ghost, {1, 1});
    Kit::SetRole(help->GetNode()->Find("Icon"), Kit::Role::Primary);
    help->onClick.Add(screen, &StatisticsScreen::OnHowToButtonClick);

    StatisticsController* tree = BuildTree(root);
    screen->statisticsController = tree;
    screen->statisticsBadgeButtonController = BuildBadgeRow(root, tree, greys);
    Kit::LabelStyle empty;
    empty.size = Kit::TypeScale::BODY;
    empty.role = Kit::Role::Ink;
    // A child of the tree panel rather than of the root, so it moves and scales with the tree.
    Text* emptyText = Kit::LabelAt(tree->treeRT, "emptyState",
                                   "아직 통과한 레벨 테스트가 없어요.\n한 레벨의 여덟 스테이지를 모두 풀고\n배지를 눌러 레벨 "
                                   "테스트에 도전해 보세요.",
                                   {0.5f, 0.5f}, {0, 40}, {TREE.x - 2 * Kit::Spacing::XL, 120}, empty);
    emptyText->lineSpacing = 1.2f;
    screen->emptyState = emptyText->GetNode()->Parent();
    screen->emptyState->SetActive(false);
    // Built after the tree and the row so that, as the last child of the root, it is drawn over
    // both.
    screen->howto = BuildHowTo(root, screen);
    screen->howto->SetActive(false);

    auto* rowController = screen->statisticsBadgeButtonController;
    Kit::CheckSetInScene("Statistics",
                         {GV_SCENE_FIELD(screen, statisticsController), GV_SCENE_FIELD(screen, statisticsBadgeButtonController),
                          GV_SCENE_FIELD(screen, titleText), GV_SCENE_FIELD(screen, howto), GV_SCENE_FIELD(screen, emptyState),
                          GV_SCENE_FIELD(tree, treeRT), GV_SCENE_FIELD(tree, bottomGauge), GV_SCENE_FIELD(tree, topText),
                          GV_SCENE_FIELD(rowController, contentRT), GV_SCENE_FIELD(rowController, badgeEffect),
                          GV_SCENE_FIELD(rowController, scrollRect), GV_SCENE_FIELD(rowController, allBadgeText)});
    scene.AddScreen(screen);
}
