// The template "Prefabs/Play Screen", built for every visit: the meaning panel with its zoom,
// the board and letter row, the O and X marks, and the hint, reset and correction buttons.
#include <string>

#include "BuildSettings.h"
#include "crossword/FirstStageGuide.h"
#include "crossword/GameController.h"
#include "crossword/PlayScreen.h"
#include "engine/Resources.h"
#include "engine/TweenShortcuts.h"
#include "foundation/PressChecker.h"
#include "scene/Art.h"
#include "scene/BoardBuilder.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"
#include "scene/StagesScene.h"
#include "wordplay/CrosswordMapManager.h"

using namespace Engine;
using namespace Quillhaven;
using namespace Quillhaven::Crossword;
using Kit::Role;
using Quillhaven::Crossword::UI::FirstStageGuide;
using Quillhaven::Crossword::UI::PlayScreen;

namespace {

// Offsets from the screen's top edge with y up, so going down is negative: the top bar ends at -96
// and the meaning panel starts at -108.
constexpr float TOP = -Kit::ControlSize::TOP_BAR_HEIGHT;
constexpr Vector2 PANEL{540, 150};
constexpr float PANEL_TOP = TOP - 12;
// 14 units under the panel: -108 - 150 - 14 = -272. The frame, the board and the O and X marks are
// all placed from this value, so they move together when the panel's height changes.
constexpr float BOARD_TOP = PANEL_TOP - PANEL.y - 14;
constexpr float GRID_HEIGHT = BoardController::MAP_SIZE_Y * BoardController::CellSize;
constexpr float GRID_WIDTH = BoardController::MAP_SIZE_X * BoardController::CellSize;
constexpr float MARK_SIZE = 240;
// Held zoom: the meaning at 1.67 times its size.
constexpr int BIG_MEANING_SIZE = 40;

// The meaning panel's header, left to right: the category, the word's clue number, the clue list.
constexpr float HEADER_GAP = 12;
constexpr float CATEGORY_CHIP_LEFT = Kit::Spacing::L, CATEGORY_CHIP_WIDTH = 180;
constexpr float NUMBER_CHIP_LEFT = CATEGORY_CHIP_LEFT + CATEGORY_CHIP_WIDTH + HEADER_GAP, NUMBER_CHIP_WIDTH = 100;
// Each left edge is the previous right edge plus the gap: the category covers 24 to 204, the
// number 216 to 316, the clue button 328 to 460. The zoom button starts at 476 of the panel's 540,
// so widening the row by more than 16 runs it into that button.
constexpr float CLUE_BUTTON_LEFT = NUMBER_CHIP_LEFT + NUMBER_CHIP_WIDTH + HEADER_GAP, CLUE_BUTTON_WIDTH = 132;

// A rounded chip of the header holding one bold caption, its text node named textName.
Text* HeaderChip(Node* panel, const std::string& name, const std::string& textName, float left, float width, Kit::Role fill,
                 Kit::Role ink) {
    Node* chip = Kit::Anchored(panel, name, {0, 1}, {left + width / 2, -Kit::Spacing::L - 2}, {width, 36});
    Kit::Fill(chip, fill, 18);
    Kit::LabelStyle style;
    style.size = Kit::TypeScale::CAPTION;
    style.bold = true;
    style.role = ink;
    return Kit::Label(chip, textName, "", style);
}

// A meaning panel: the category chip over the meaning, which scrolls when it is long.
WordMeaningController* MeaningPanel(Node* parent, const std::string& name, Vector2 size, float top, int textSize) {
    Image* card = Kit::Panel(parent, name, size);
    Node* n = card->GetNode();
    // Kit::Panel pins the card to the parent's centre; moving the anchors to the top edge lets top
    // be measured from there. With top -108 and a height of 150 the centre comes to -183. A taller
    // panel given the same top grows downwards only.
    n->anchorMin = n->anchorMax = {0.5f, 1};
    n->anchoredPosition = {0, top - size.y / 2};
    card->raycastTarget = true;  // the panel is solid: taps on it do not reach the board
    auto* meaning = n->AddComponent<WordMeaningController>();

    meaning->typeText =
        HeaderChip(n, "Type", "typeText", CATEGORY_CHIP_LEFT, CATEGORY_CHIP_WIDTH, Role::PrimarySoft, Role::Primary);

    // From under the chips to the panel's foot: three lines of a solved word's meaning and Hanja.
    Node* viewport = Kit::Rect(n, "Viewport", {0, 0}, {1, 1}, {0, -25}, {-2 * Kit::Spacing::L, -58});
    // The view's size is relative to the panel: at a panel height of 150 it is 150 - 58 = 92 high,
    // and the shift of -25 starts it 54 below the panel's top, clear of the chips that end at 44.
    // The mask keeps scrolled text from showing over those chips.
    viewport->AddComponent<RectMask2D>();
    Kit::Fill(viewport, Role::Surface, 0, 0)->raycastTarget = true;  // catches drags for the scroll
    auto* scroll = viewport->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Node* content = Kit::Rect(viewport, "content", {0, 1}, {1, 1}, {0, 0}, {0, 0});
    // With the pivot on its top edge the content keeps its top in place when its height changes,
    // so added lines extend downwards.
    content->pivot = {0.5f, 1};
    scroll->content = content;
    scroll->viewport = viewport;
    Kit::ScrollIndicator(scroll, n, Kit::Spacing::L / 2 + 2);
    meaning->content = content;
    Node* text = Kit::Rect(content, "meaningText", {0, 1}, {1, 1}, {0, 0}, {0, static_cast<float>(textSize) * 2});
    text->pivot = {0.5f, 1};
    auto* t = text->AddComponent<Text>();
    t->fontSize = textSize;
    t->alignment = TextAnchor::UpperLeft;
    t->lineSpacing = 1.15f;
    t->verticalOverflow = VerticalWrapMode::Overflow;
    Kit::SetRole(text, Role::Ink);
    meaning->meaningText = t;
    return meaning;
}

// The first-stage guide over the whole screen: four shades round the step's target, a bubble with
// the step's text, a tap anywhere for the next step and a skip button.
void BuildGuide(Node* root, GameController* game, Node* board, Node* letters, Node* hint) {
    // The guide has to be built after the panel, the board and the controls: it reads
    // game->wordMeaningController for one step's target, and as a later child of the root it lies
    // over them.
    Node* overlay = Kit::Stretch(root, "Guide");
    auto* guide = overlay->AddComponent<FirstStageGuide>();
    Image* catcher = Kit::Fill(overlay, Role::Surface, 0, 0);
    catcher->raycastTarget = true;  // every tap lands here while the guide shows
    auto* next = overlay->AddComponent<Button>();
    next->targetGraphic = catcher;
    next->transition = Selectable::Transition::None;
    next->onClick.Add(guide, &FirstStageGuide::OnNextClick);
    guide->overlay = overlay;
    const char* names[] = {"Above", "Below", "Left", "Right"};
    // Names pair with shades by index, so the array must not hold more than these four. Each shade
    // starts with no size in the bottom left corner. Kit::Fill takes no taps, so a tap on a shade
    // still reaches the catcher.
    for (std::size_t i = 0; i < guide->shades.size(); ++i) {
        guide->shades[i] = Kit::Anchored(overlay, names[i], {0, 0}, {0, 0}, {0, 0});
        Kit::Fill(guide->shades[i], Role::Scrim);
    }
    Image* bubble = Kit::Panel(overlay, "Bubble", {500, 150});
    guide->bubble = bubble->GetNode();
    Kit::LabelStyle body;
    body.size = Kit::TypeScale::BODY;
    body.align = TextAnchor::MiddleLeft;
    // In the 500 by 150 bubble the body is 150 - 52 = 98 high and, raised by 14, covers 40 to 138
    // from the foot. The count row covers 12 to 40, so the two meet without overlapping.
    guide->stepText =
        Kit::Label(Kit::Rect(guide->bubble, "Body", {0, 0}, {1, 1}, {0, 14}, {-2 * Kit::Spacing::L, -52}), "stepText", "", body);
    guide->stepText->lineSpacing = 1.15f;
    Kit::LabelStyle count;
    count.size = Kit::TypeScale::CAPTION;
    count.role = Role::InkMuted;
    count.align = TextAnchor::MiddleLeft;
    guide->countText = Kit::LabelAt(guide->bubble, "Count", "", {0, 0}, {Kit::Spacing::L + 100, 26}, {200, 28}, count);
    Kit::LabelAt(guide->bubble, "Tap", "화면을 누르면 다음으로", {1, 0}, {-Kit::Spacing::L - 110, 26}, {220, 28}, count)
        ->alignment = TextAnchor::MiddleRight;
    Button* skip = Kit::TextButton(overlay, "skipButton", "건너뛰기", {150, 52}, {-Kit::Spacing::MARGIN - 75, 140},
                                   Kit::ButtonStyle::Secondary, {1, 0});
    skip->onClick.Add(guide, &FirstStageGuide::Skip);
    guide->padding = Kit::Spacing::S;
    guide->topInset = Kit::ControlSize::TOP_BAR_HEIGHT;
    // Each step pairs a target node with its text. The coin amounts are written into these texts,
    // while the tag on the hint button prints HINT_PRICE, so a change of price has to be made in
    // both places.
    guide->steps = {
        {board, "가로세로 판이에요. 칸을 누르면 그 칸을 지나는 가로 낱말을 고르고, 한 번 더 누르면 세로 낱말을 골라요."},
        {game->wordMeaningController->GetNode(),
         "고른 낱말의 뜻이 여기에 나와요. 돋보기를 누르고 있으면 크게 볼 수 있고, 단서 목록에서 다른 낱말을 고를 수도 있어요."},
        {letters,
         "글자를 차례대로 눌러 빈칸을 채우세요. 틀리면 코인 1개가 빠져요. 힌트 옆의 지우기 버튼은 마지막 글자를 무료로 "
         "되돌려요."},
        {hint, "막힐 때는 힌트! 코인 5개로 다음 글자를 채워 드려요."},
    };
    overlay->SetActive(false);
    game->guide = guide;
    Kit::CheckSetInScene("Prefabs/Play Screen: guide", {GV_SCENE_FIELD(guide, overlay), GV_SCENE_FIELD(guide, bubble),
                                                        GV_SCENE_FIELD(guide, stepText), GV_SCENE_FIELD(guide, countText)});
}

// Builds one play screen under the given parent and returns it still inactive, so references are
// set before its components wake. Order matters: the zoom, the chips and the guide need the
// meaning panel, and later children lie over earlier ones, which is how the enlarged panel and the
// marks come to cover the board.
Node* BuildPlayScreenTemplate(Node* parent) {
    Node* root = Kit::ScreenRoot(parent, "Play Screen");
    root->SetActive(false);
    auto* screen = root->AddComponent<PlayScreen>();
    auto* game = root->AddComponent<GameController>();
    screen->gameController = game;

    // The board, framed, under the meaning panel.
    Image* frame = Kit::Panel(root, "Board Frame", {GRID_WIDTH + 16, GRID_HEIGHT + 16}, {0, 0}, Role::Surface, Kit::Radius::M);
    // The frame shares the grid's centre and is 16 larger both ways, which leaves a border of 8 on
    // each side.
    frame->GetNode()->anchorMin = frame->GetNode()->anchorMax = {0.5f, 1};
    frame->GetNode()->anchoredPosition = {0, BOARD_TOP - GRID_HEIGHT / 2};
    BoardWidgets board = BuildBoard(root);
    board.root->anchorMin = board.root->anchorMax = {0.5f, 1};
    board.root->anchoredPosition = {0, BOARD_TOP - board.root->sizeDelta.y / 2};
    game->boardController = board.board;
    game->boardHighlightController = board.highlight;
    game->letterSelectionButtonController = board.letterButtons;

    game->wordMeaningController = MeaningPanel(root, "Meaning Panel", PANEL, PANEL_TOP, Kit::TypeScale::BODY);
    Node* panel = game->wordMeaningController->GetNode();
    // 52 square and centred 28 below the panel's top, so it ends at 54, exactly where the text
    // view begins.
    Button* zoom = Kit::IconButton(panel, "zoomButton", Art::ArtNames::ZOOM_IN, {52, 52},
                                   {-Kit::Spacing::L - 14, -Kit::Spacing::L - 4}, Kit::ButtonStyle::Secondary, {1, 1});
    game->zoomPressChecker = zoom->GetNode()->AddComponent<PressChecker>();
    Kit::LabelStyle stage;
    stage.size = Kit::TypeScale::BODY;
    stage.bold = true;
    stage.role = Role::Ink;
    stage.align = TextAnchor::MiddleLeft;
    // The clue number and direction of the word shown, beside its category.
    game->wordNumberText =
        HeaderChip(panel, "WordNumber", "wordNumberText", NUMBER_CHIP_LEFT, NUMBER_CHIP_WIDTH, Role::SurfaceRaised, Role::Ink);
    Node* numberChip = game->wordNumberText->GetNode()->Parent();
    // A tick on the chip's corner while the word shown is solved.
    game->solvedMark = Kit::Anchored(numberChip, "solvedMark", {1, 1}, {-6, -10}, {26, 26});
    Kit::Fill(game->solvedMark, Role::Success, 13);
    Kit::Picture(Kit::Stretch(game->solvedMark, "Glyph", 4), Art::ArtNames::CHECK, Role::InkInverse);
    game->solvedMark->SetActive(false);
    // The list of every clue, between the number and the zoom.
    Button* clues =
        Kit::TextButton(panel, "clueListButton", "단서 목록", {CLUE_BUTTON_WIDTH, 44},
                        {CLUE_BUTTON_LEFT + CLUE_BUTTON_WIDTH / 2, -Kit::Spacing::L - 2}, Kit::ButtonStyle::Secondary, {0, 1});
    clues->onClick.Add(screen, &PlayScreen::OnClueListButtonClick);
    // The stage's name at the top, beside the back button (the header has no room left for it).
    int stageNumber = CrosswordMapManager::Instance()->ActivePackIndex() + 1;
    // Starts 112 from the left and is centred at -48, the middle of the 96 high top bar. The
    // number is read while the template is built: pack index 0 shows as stage 1.
    Kit::LabelAt(root, "Stage", "스테이지 " + std::to_string(stageNumber), {0, 1}, {112 + 90, -48}, {180, 40}, stage);

    // The enlarged panel, shown over the board while the zoom button is held.
    game->bigWordMeaningController =
        MeaningPanel(root, "Big Meaning Panel", {PANEL.x, PANEL.y + GRID_HEIGHT}, PANEL_TOP, BIG_MEANING_SIZE);
    Kit::SetRole(game->bigWordMeaningController->GetNode(), Role::SurfaceRaised);
    game->bigWordMeaningController->GetNode()->SetActive(false);

    // The O and X marks over the board.
    Node* ox = Kit::Anchored(root, "answerOXResult", {0.5f, 1}, {0, BOARD_TOP - GRID_HEIGHT / 2}, {MARK_SIZE, MARK_SIZE});
    auto* result = ox->AddComponent<AnswerOXResult>();
    Node* animator = Kit::Stretch(ox, "animator");
    auto* group = animator->AddComponent<CanvasGroup>();
    // Lets taps through to the board while a mark lies over it.
    group->blocksRaycasts = false;
    // The animation's starting pose, invisible and at 0.4 of full size. The group sits on the same
    // node as the animation, so the pointer the lambda captures belongs to the node it animates.
    group->alpha = 0;
    animator->localScale = {0.4f, 0.4f, 1};
    animator->AddComponent<MarkAnimation>()->build = [group](Node* n) {
        // Join starts the fade-in together with the growth; the fade ends at 0.16 s, the growth at
        // 0.28 s. After a hold until 0.62 s the mark fades out, done at 0.82 s.
        Sequence s = Tweens::NewSequence();
        s.Append(Tweens::DOScale(n, 1.f, 0.28f).SetEase(Ease::OutBack));
        s.Join(Tweens::DOFade(group, 1.f, 0.16f));
        s.AppendInterval(0.34f);
        s.Append(Tweens::DOFade(group, 0.f, 0.2f));
        return s;
    };
    result->animator = animator;
    result->oMark = Kit::Stretch(animator, "oMark");
    Kit::Picture(result->oMark, Art::ArtNames::MARK_O);
    result->xMark = Kit::Stretch(animator, "xMark");
    Kit::Picture(result->xMark, Art::ArtNames::MARK_X);
    animator->SetActive(false);
    game->answerOXResult = result;

    // The controls under the letter row: hint, take back one letter, rewrite, report a mistake.
    Node* controls = Kit::Anchored(root, "Controls", {0.5f, 0}, {0, 92}, {540, 72});
    constexpr Vector2 BUTTON{138, 68};
    constexpr Vector2 HINT{156, 68};
    constexpr float GAP = 12;
    game->hintController = controls->AddComponent<HintController>();
    // x is the centre of the button being placed, measured from the row's centre; the 540 wide row
    // begins at -270. The centres come to -192, -68, 47 and 197, so the last button ends at 266,
    // and only 4 units are left for wider buttons or gaps.
    float x = -270 + HINT.x / 2;
    Button* hint = Kit::TextButton(controls, "hintButton", "힌트", HINT, {x, 0}, Kit::ButtonStyle::Primary);
    hint->onClick.Add(game->hintController, &HintController::OnHintButtonClick);
    // Shifts the text left to make room for the price tag, which covers 12 to 76 from the button's
    // right edge.
    Kit::ButtonLabel(hint)->GetNode()->anchoredPosition.x = -22;
    Node* price = Kit::Anchored(hint->GetNode(), "Price", {1, 0.5f}, {-44, 0}, {64, 36});
    Kit::Fill(price, Role::Surface, 18, 0.25f);
    Kit::Picture(Kit::Anchored(price, "Coin", {0, 0.5f}, {18, 0}, {26, 26}), Art::ArtNames::COIN);
    Kit::LabelStyle priceStyle;
    priceStyle.size = Kit::TypeScale::LABEL;
    priceStyle.bold = true;
    priceStyle.role = Role::InkInverse;
    Kit::LabelAt(price, "Amount", std::to_string(HintController::HINT_PRICE), {1, 0.5f}, {-16, 0}, {28, 32}, priceStyle);

    x += HINT.x / 2 + GAP + 68 / 2.f;
    Button* takeBack =
        Kit::IconButton(controls, "takeBackButton", Art::ArtNames::BACKSPACE, {68, 68}, {x, 0}, Kit::ButtonStyle::Secondary);
    takeBack->onClick.Add(game, &GameController::OnTakeBackButtonClick);
    x += 68 / 2.f + GAP + BUTTON.x / 2;
    Button* reset = Kit::TextButton(controls, "resetButton", "다시 쓰기", BUTTON, {x, 0}, Kit::ButtonStyle::Secondary);
    reset->onClick.Add(game, &GameController::OnResetButtonClick);
    x += BUTTON.x + GAP;
    Button* modify = Kit::TextButton(controls, "modifyReviewButton", "수정 요청", BUTTON, {x, 0}, Kit::ButtonStyle::Secondary);
    modify->onClick.Add(screen, &PlayScreen::OnModifyReviewButtonClick);
#if GV_DEVELOPER_CONTROLS
    Button* debug = Kit::TextButton(panel, "debugButton", "클리어", {88, 36}, {-Kit::Spacing::L - 44, 26},
                                    Kit::ButtonStyle::Secondary, {1, 0});
    debug->onClick.Add(game, &GameController::OnDebugButtonClick);
#endif

    BuildGuide(root, game, frame->GetNode(), board.letterButtons->GetNode(), hint->GetNode());

    StagesScene::PopsIn(game->wordMeaningController->GetNode());
    StagesScene::PopsIn(controls);

    // Fields are listed by hand, so a new reference is checked only once it is added here. The
    // guide's own fields are checked in BuildGuide.
    Kit::CheckSetInScene("Prefabs/Play Screen",
                         {GV_SCENE_FIELD(screen, gameController), GV_SCENE_FIELD(game, boardController),
                          GV_SCENE_FIELD(game, letterSelectionButtonController), GV_SCENE_FIELD(game, boardHighlightController),
                          GV_SCENE_FIELD(game, answerOXResult), GV_SCENE_FIELD(game, hintController),
                          GV_SCENE_FIELD(game, wordMeaningController), GV_SCENE_FIELD(game, bigWordMeaningController),
                          GV_SCENE_FIELD(game, zoomPressChecker), GV_SCENE_FIELD(game, wordNumberText),
                          GV_SCENE_FIELD(result, animator), GV_SCENE_FIELD(result, oMark), GV_SCENE_FIELD(result, xMark)});
    return root;
}

}  // namespace

// Only registers the builder under its template name. Nothing is built while the main scene is
// assembled, so the scene argument goes unused; it stays because the parts list calls every
// builder through the same signature.
void BuildPlayScreen(MainScene&) { Resources::RegisterTemplate(PlayScreen::TEMPLATE, BuildPlayScreenTemplate); }
