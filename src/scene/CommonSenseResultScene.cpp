// The quiz result screen (a main-scene screen): the category gauges of an ability test or the
// level badge of a level test, the reward, and the list of every question with its O/X mark.
#include <string>

#include "engine/Node.h"
#include "engine/Widgets.h"
#include "foundation/ImageSwap.h"
#include "quiz/CommonSenseResultScreen.h"
#include "scene/Art.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"

namespace Quillhaven {

using namespace Engine;
using Crossword::UI::AnswerItem;
using Crossword::UI::AnswerItemController;
using Crossword::UI::CommonSenseResultScreen;
using Crossword::UI::ResultGaugeController;

namespace {

// One margin is taken off each side of the reference width, so the title, the summary card and the
// reward row share the same left and right edges.
constexpr float CONTENT_WIDTH = Kit::REFERENCE_SIZE.x - 2 * Kit::Spacing::MARGIN;
constexpr float ROW_HEIGHT = 64;
// Short names under the gauges, categories 1 to 10.
constexpr const char* GAUGE_LABELS[ResultGaugeController::GAUGE_COUNT] = {"인문", "용어", "일반", "시사", "속담",
                                                                          "문화", "역사", "과학", "정치", "경제"};

// Fields not named here, such as fit, keep the defaults of LabelStyle.
Kit::LabelStyle Style(int size, Kit::Role role = Kit::Role::Ink, bool bold = false, TextAnchor align = TextAnchor::MiddleCenter) {
    Kit::LabelStyle s;
    s.size = size;
    s.role = role;
    s.bold = bold;
    s.align = align;
    return s;
}

// One row of the question list: O/X mark, the word, and the plus control for its details.
Node* BuildRow(Node* parent) {
    Node* row = Kit::Rect(parent, "Answer Item", {0, 1}, {1, 1}, {0, 0}, {0, ROW_HEIGHT});
    // The row stays off while its parts are attached and is switched on at the end, after the
    // check has seen both references of the item.
    row->SetActive(false);
    auto* element = row->AddComponent<LayoutElement>();
    // The content's layout group controls child heights and does not force them to expand, so a
    // row gets its height from this value and not from the rectangle above.
    element->preferredHeight = ROW_HEIGHT;
    // The inset on every side is what keeps the boxes of neighbouring rows visibly apart.
    Node* box = Kit::Stretch(row, "Box", Kit::Spacing::XS);
    Kit::Fill(box, Kit::Role::SurfaceRaised, Kit::Radius::S);
    auto* item = row->AddComponent<AnswerItem>();
    Node* mark = Kit::Anchored(box, "Mark", {0, 0.5f}, {36, 0}, {40, 40});
    auto* markImage = Kit::Picture(mark, Art::ArtNames::MARK_O);
    auto* swap = mark->AddComponent<ImageSwap>();
    swap->image = markImage;
    // Activated means the O mark and deactivated the X mark; swapping the two would show right
    // answers as wrong.
    swap->activatedSprite = Resources::LoadSprite(Art::ArtNames::MARK_O);
    swap->deadtivatedSprite = Resources::LoadSprite(Art::ArtNames::MARK_X);
    item->oxImageSwap = swap;
    // 170 is half of the 340 width, so the word starts 72 from the left edge of the box. The mark
    // is 40 wide around 36 and ends at 56, which leaves a gap of 16.
    item->wordText = Kit::LabelAt(box, "Word", "", {0, 0.5f}, {72 + 170, 0}, {340, 44},
                                  Style(Kit::TypeScale::BODY, Kit::Role::Ink, true, TextAnchor::MiddleLeft));
    Button* plus = Kit::TextButton(box, "Plus Button", "+", {48, 48}, {-34, 0}, Kit::ButtonStyle::Secondary, {1, 0.5f});
    // The lambda holds a plain pointer to the item. Button and item belong to the same row.
    plus->onClick.Add([item] { item->OnPlusButtonClik(); });
    Kit::CheckSetInScene("Answer Item", {GV_SCENE_FIELD(item, oxImageSwap), GV_SCENE_FIELD(item, wordText)});
    row->SetActive(true);
    return row;
}

}  // namespace

}  // namespace Quillhaven

void BuildCommonSenseResult(Quillhaven::MainScene& scene) {
    using namespace Quillhaven;
    using namespace Engine;

    Node* root = Kit::ScreenRoot(scene.screenHolder, "Common Sense Result");
    auto* screen = root->AddComponent<CommonSenseResultScreen>();
    screen->id = GameScreens::ScreenID::CommonSenseResult;
    // Positions below are anchored to the top edge, where y runs negative going down. Offsets such
    // as top - 40 therefore count from the underside of the top bar.
    const float top = -Kit::ControlSize::TOP_BAR_HEIGHT;

    Kit::LabelAt(root, "Title", "테스트 결과", {0.5f, 1}, {0, top - 40}, {CONTENT_WIDTH, 56},
                 Style(Kit::TypeScale::TITLE, Kit::Role::Ink, true));

    // The summary card: gauges or badge, and the reward.
    Image* card = Kit::Panel(root, "Summary", {CONTENT_WIDTH, 320}, {0, top - 230});
    Node* cardNode = card->GetNode();
    // Panel anchors to the parent's centre, so the anchors are moved to the top edge to make top -
    // 230 mean what it does for the title. With a height of 320 the card covers 70 to 390 below
    // the bar, and the reward row, 56 high around 418, begins exactly at 390.
    cardNode->anchorMin = cardNode->anchorMax = {0.5f, 1};

    // The gauges and the badge are stretched over the same card, and both are left on here. The
    // screen gets a reference to each so that it can choose between them.
    Node* gauges = Kit::Stretch(cardNode, "Gauges");
    auto* gaugeController = gauges->AddComponent<ResultGaugeController>();
    const float column = (CONTENT_WIDTH - 2 * Kit::Spacing::L) / static_cast<float>(ResultGaugeController::GAUGE_COUNT);
    for (std::size_t i = 0; i < ResultGaugeController::GAUGE_COUNT; ++i) {
        // The half puts each gauge in the middle of its column: the first sits half a column in
        // from the left inset, the last half a column short of the right one.
        float x = Kit::Spacing::L + column * (static_cast<float>(i) + 0.5f);
        // Lifting the centre by half the maximum height puts the foot of the track at 56. The
        // label below is 30 high around 32, so it ends at 47.
        Node* track =
            Kit::Anchored(gauges, "Track " + std::to_string(i + 1), {0, 0}, {x, 56 + ResultGaugeController::GAUGE_MAX_HEIGHT / 2},
                          {ResultGaugeController::GAUGE_WIDTH, ResultGaugeController::GAUGE_MAX_HEIGHT});
        Kit::Fill(track, Kit::Role::Divider, ResultGaugeController::GAUGE_WIDTH / 2);
        Node* gauge = Kit::Anchored(track, "Gauge", {0.5f, 0}, {0, 0}, {ResultGaugeController::GAUGE_WIDTH, 0});
        // With the pivot at the foot and a height of 0, a gauge starts empty and grows upwards
        // when its height is set.
        gauge->pivot = {0.5f, 0};
        Kit::Fill(gauge, Kit::Role::Success, ResultGaugeController::GAUGE_WIDTH / 2);
        // The index is the one used for GAUGE_LABELS, so slot i must stay the category whose name
        // stands at i. The node names count from 1.
        gaugeController->guages[i] = gauge;
        Kit::LabelAt(gauges, "Label " + std::to_string(i + 1), GAUGE_LABELS[i], {0, 0}, {x, 32}, {column, 30},
                     Style(Kit::TypeScale::CAPTION, Kit::Role::InkMuted));
    }
    screen->resultGaugeController = gaugeController;

    Node* badge = Kit::Stretch(cardNode, "Badge");
    Node* badgePicture = Kit::Anchored(badge, "Picture", {0.5f, 0.5f}, {0, 40}, {190, 190});
    screen->badgeImage = Kit::Picture(badgePicture, Art::ArtNames::BADGE_ZERO);
    Kit::LabelAt(badge, "Caption", "레벨", {0.5f, 0}, {-40, 60}, {80, 44}, Style(Kit::TypeScale::BODY, Kit::Role::InkMuted));
    screen->badgeLevelText =
        Kit::LabelAt(badge, "Level", "1", {0.5f, 0}, {30, 62}, {80, 56}, Style(Kit::TypeScale::TITLE, Kit::Role::Primary, true));
    screen->badgeObject = badge;

    // The reward: the coin the flight starts from, and the amount.
    Node* reward = Kit::Anchored(root, "Reward", {0.5f, 1}, {0, top - 418}, {CONTENT_WIDTH, 56});
    Kit::LabelAt(reward, "Caption", "획득 코인", {0.5f, 0.5f}, {-90, 0}, {150, 48},
                 Style(Kit::TypeScale::BODY, Kit::Role::InkMuted));
    Node* coin = Kit::Anchored(reward, "Coin", {0.5f, 0.5f}, {20, 0}, {48, 48});
    Kit::Picture(coin, Art::ArtNames::COIN);
    screen->coinIcon = coin;
    screen->coinText = Kit::LabelAt(reward, "Amount", "0", {0.5f, 0.5f}, {100, 0}, {100, 56},
                                    Style(Kit::TypeScale::TITLE, Kit::Role::Coin, true, TextAnchor::MiddleLeft));

    // The list of every question.
    Node* list = Kit::Rect(root, "Answer Items", {0, 0}, {1, 0}, {0, 130 + 340 / 2.f}, {-2 * Kit::Spacing::MARGIN, 340});
    // This group covers the list alone, apart from the group ScreenRoot puts on the whole screen,
    // so the list can be faded by itself.
    auto* group = list->AddComponent<CanvasGroup>();
    screen->answerItemCanvasGroup = group;
    auto* items = list->AddComponent<AnswerItemController>();
    Node* view = Kit::Stretch(list, "View");
    view->AddComponent<RectMask2D>();
    // Fill turns touches off, and the row boxes leave them off too. The view has to take them, or
    // a drag that starts on a row would not reach the scroll.
    Kit::Fill(view, Kit::Role::Surface, Kit::Radius::M)->raycastTarget = true;
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    // The indicator is a child of the list and not of the view, which keeps it outside the view's
    // mask.
    Kit::ScrollIndicator(scroll, list, -3);
    Node* content = Kit::Rect(view, "Content", {0, 1}, {1, 1}, {0, 0}, {0, 0});
    // The top edge stays fixed and the content grows downwards as rows are added.
    content->pivot = {0.5f, 1};
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->padding = RectOffset{8, 8, 8, 8};
    layout->childControlHeight = true;
    layout->childControlWidth = true;
    layout->childForceExpandHeight = false;
    auto* fitter = content->AddComponent<ContentSizeFitter>();
    // The fitter sets the content height from the rows: three rows of 64 with 8 of padding above
    // and below need 208, before any spacing.
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = content;
    items->content = content;
    Node* idle = Kit::Stretch(list, "Idle Rows");
    // Whatever is parented here is hidden, because the node itself is off.
    idle->SetActive(false);
    items->itemParent = idle;
    // The template is a function of the parent, so a row can be built under whichever node is
    // passed in.
    items->answerItemTemplate = NodeTemplate([](Node* p) { return BuildRow(p); });
    screen->answerItemController = items;

    Button* close = Kit::TextButton(root, "Close Button", "확인", Kit::ControlSize::WIDE_BUTTON, {0, 88},
                                    Kit::ButtonStyle::Primary, {0.5f, 0});
    close->onClick.Add([screen] { screen->Escape(); });

    // The check comes before AddScreen, so in a build with developer controls an unset reference
    // throws before the screen is registered.
    Kit::CheckSetInScene(
        "Common Sense Result",
        {GV_SCENE_FIELD(screen, badgeObject), GV_SCENE_FIELD(screen, badgeImage), GV_SCENE_FIELD(screen, badgeLevelText),
         GV_SCENE_FIELD(screen, resultGaugeController), GV_SCENE_FIELD(screen, answerItemController),
         GV_SCENE_FIELD(screen, answerItemCanvasGroup), GV_SCENE_FIELD(screen, coinIcon), GV_SCENE_FIELD(screen, coinText),
         GV_SCENE_FIELD(items, content), GV_SCENE_FIELD(items, itemParent)});
    scene.AddScreen(screen);
}
