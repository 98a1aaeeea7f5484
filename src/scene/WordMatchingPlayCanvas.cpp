// The quiz screen template "Prefabs/Word Matching Play Canvas": progress, clock and answer rate at
// the top, the meaning card, the one-row board with its count-down, O/X and correct-word overlays,
// the letter buttons, and the mode's explanation.
#include <string>

#include "BuildSettings.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/TweenShortcuts.h"
#include "engine/Widgets.h"
#include "foundation/PressChecker.h"
#include "quiz/WordMatchingPlayScreen.h"
#include "scene/Art.h"
#include "scene/BoardBuilder.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"
#include "wordplay/AnswerOXResult.h"

namespace Quillhaven {

using namespace Engine;
using Crossword::WordMatchingGameController;
using Crossword::UI::WordMatchingPlayScreen;

namespace {

// Makes the quiz screen as a template: BuildWordMatchingPlay registers Build under the screen's
// path, and Build returns a finished tree. On the root sit WordMatchingPlayScreen and
// WordMatchingGameController, whose fields Build fills with the parts it creates while the root is
// inactive. The regular parts come first and the overlays after them, so that the overlays lie on
// top. Each overlay has a MarkAnimation that builds its tween, and for the wrong word, the
// count-down and time over its last frame calls OnAnimationEnd on the matching animator.
constexpr float WIDTH = Kit::REFERENCE_SIZE.x;
constexpr float CONTENT_WIDTH = WIDTH - 2 * Kit::Spacing::MARGIN;
constexpr float READY_STEP = 0.7f;         // each number of the count-down
constexpr float TIME_OUT_LENGTH = 1.8f;    // the time-over card
constexpr float WRONG_WORD_LENGTH = 1.6f;  // the correct word after a wrong answer
constexpr float OX_LENGTH = 0.7f;          // the O or X mark
constexpr int BIG_MEANING_SIZE = 40;

Kit::LabelStyle Style(int size, Kit::Role role = Kit::Role::Ink, bool bold = false, TextAnchor align = TextAnchor::MiddleCenter) {
    Kit::LabelStyle s;
    s.size = size;
    s.role = role;
    s.bold = bold;
    s.align = align;
    return s;
}

// A pop: from small and clear to full size, then a hold.
Tween PopIn(Node* n, float duration) {
    // The small scale is set when the tween is made, not when it starts to play, so the node is
    // already at 0.6 before the first animated frame.
    n->localScale = {0.6f, 0.6f, 1};
    // OutBack runs a little past full size before settling at 1, which gives the pop its bounce.
    return Tweens::DOScale(n, 1.0f, duration).SetEase(Ease::OutBack);
}

// The meaning card: category chip and the meaning in a scrolled box.
Crossword::WordMeaningController* BuildMeaningCard(Node* parent, const std::string& name, Vector2 size, Vector2 pos,
                                                   int meaningSize) {
    Image* card = Kit::Panel(parent, name, size, pos);
    Node* n = card->GetNode();
    // Moves the anchor to the parent's top centre, so pos counts from the top edge. The normal
    // card, 230 high at top - 250, therefore lies between 135 and 365 below the top bar.
    n->anchorMin = n->anchorMax = {0.5f, 1};
    auto* meaning = n->AddComponent<Crossword::WordMeaningController>();
    // Adding half the chip's size, 110 and 18, to the L margin puts its left and upper edges
    // exactly L inside the card.
    Node* chip = Kit::Anchored(n, "Type", {0, 1}, {Kit::Spacing::L + 110, -Kit::Spacing::L - 18}, {220, 36});
    Kit::Fill(chip, Kit::Role::PrimarySoft, 18);
    meaning->typeText = Kit::Label(chip, "Text", "", Style(Kit::TypeScale::CAPTION, Kit::Role::Primary, true));
    // Lowering the centre by 30 and cutting the height by 60 + L leaves 60 + L / 2 free above for
    // the chip and L / 2 below. A card 230 high gets a view of 170 - L.
    Node* view = Kit::Rect(n, "View", {0, 0}, {1, 1}, {0, -30}, {-2 * Kit::Spacing::L, -60 - Kit::Spacing::L});
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    // The node that scrolls starts with no height and holds the text as a child. The controller is
    // given both nodes, content and text, and the scroll area moves content.
    Node* content = Kit::Rect(view, "Content", {0, 1}, {1, 1}, {0, 0}, {0, 0});
    // Hung by its upper edge, so the start of the meaning stays in place when the height changes.
    content->pivot = {0.5f, 1};
    scroll->content = content;
    Kit::ScrollIndicator(scroll, n, Kit::Spacing::L / 2 + 2);
    meaning->content = content;
    Node* textNode = Kit::Rect(content, "Meaning", {0, 1}, {1, 1}, {0, 0}, {0, 40});
    textNode->pivot = {0.5f, 1};
    auto* text = textNode->AddComponent<Text>();
    text->fontSize = meaningSize;
    text->alignment = TextAnchor::UpperLeft;
    text->lineSpacing = 1.15f;
    // The text node is 40 high at first; longer meanings run past it and are clipped by the view's
    // mask instead of being cut to that height.
    text->verticalOverflow = VerticalWrapMode::Overflow;
    Kit::SetRole(textNode, Kit::Role::Ink);
    meaning->meaningText = text;
    return meaning;
}

// Builds the screen from the header down, then the overlays, and returns the active root. Local
// pointers captured by the handlers and tweens refer to nodes and components of this same tree.
Node* Build(Node* parent) {
    Node* root = Kit::ScreenRoot(parent, "Word Matching Play Canvas");
    // Stays off until the last step, so the root becomes active with its components' fields
    // already filled.
    root->SetActive(false);
    auto* screen = root->AddComponent<WordMatchingPlayScreen>();
    screen->id = GameScreens::ScreenID::WordMatchingPlay;
    auto* game = root->AddComponent<WordMatchingGameController>();
    screen->gameController = game;

    // Negative because y grows upwards from the top anchor; the sections below subtract their own
    // distance from it, so a change of the bar's height moves them together.
    const float top = -Kit::ControlSize::TOP_BAR_HEIGHT;

    // Progress and clock.
    Node* header = Kit::Anchored(root, "Header", {0.5f, 1}, {0, top - 36}, {CONTENT_WIDTH, 56});
    // A centre at 70 with a width of 140 sets the pill flush with the header's left edge; the
    // clock does the same on the right with 106 and 212.
    Node* progress = Kit::Anchored(header, "Progress", {0, 0.5f}, {70, 0}, {140, 52});
    Kit::Fill(progress, Kit::Role::Surface, 26);
    game->progressText = Kit::Label(progress, "Text", "", Style(Kit::TypeScale::BODY, Kit::Role::Ink, true));
    Node* time = Kit::Anchored(header, "Time", {1, 0.5f}, {-106, 0}, {212, 52});
    Kit::Fill(time, Kit::Role::Surface, 26);
    Kit::LabelAt(time, "Caption", "남은 시간", {0, 0.5f}, {62, 0}, {100, 40},
                 Style(Kit::TypeScale::CAPTION, Kit::Role::InkMuted));
    game->timeText =
        Kit::LabelAt(time, "Clock", "--:--", {1, 0.5f}, {-52, 0}, {92, 44}, Style(Kit::TypeScale::BODY, Kit::Role::Danger, true));
    // The controller gets the whole pill, so the caption and the digits can be shown or hidden as
    // one.
    game->timeObject = time;

    // Answer rate: a track of ANSWER_RATE_GAUGE_WIDTH with the gauge growing from its left.
    Node* rate = Kit::Anchored(root, "Answer Rate", {0.5f, 1}, {0, top - 96}, {CONTENT_WIDTH, 40});
    Kit::LabelAt(rate, "Caption", "정답률", {0, 0.5f}, {34, 0}, {68, 36},
                 Style(Kit::TypeScale::CAPTION, Kit::Role::InkMuted, true));
    // The position is a centre, so half the width is added to put the track's left edge at 76,
    // which is 8 past the caption's end at 68. The gauge's full width is the same constant.
    Node* track = Kit::Anchored(rate, "Track", {0, 0.5f}, {76 + WordMatchingGameController::ANSWER_RATE_GAUGE_WIDTH / 2, 0},
                                {WordMatchingGameController::ANSWER_RATE_GAUGE_WIDTH, 16});
    Kit::Fill(track, Kit::Role::Divider, 8);
    Node* gauge = Kit::Anchored(track, "Gauge", {0, 0.5f}, {0, 0}, {0, 16});
    // With the pivot on the left edge, a new width extends the gauge to the right only; a centred
    // pivot would spread it both ways from the track's start.
    gauge->pivot = {0, 0.5f};
    Kit::Fill(gauge, Kit::Role::Success, 8);
    game->answerRateGauge = gauge;
    game->percentText = Kit::LabelAt(rate, "Percent", "0%", {1, 0.5f}, {-30, 0}, {60, 36},
                                     Style(Kit::TypeScale::LABEL, Kit::Role::Success, true, TextAnchor::MiddleRight));

    // The meaning of the question, with the zoom control held for the enlarged copy.
    game->wordMeaningController = BuildMeaningCard(root, "Meaning", {CONTENT_WIDTH, 230}, {0, top - 250}, Kit::TypeScale::BODY);
    Button* zoom = Kit::IconButton(game->wordMeaningController->GetNode(), "Zoom Button", Art::ArtNames::ZOOM_IN, {56, 56},
                                   {-40, -38}, Kit::ButtonStyle::Ghost, {1, 1});
    Kit::SetRole(zoom->GetNode()->Find("Icon"), Kit::Role::Ink);  // a white picture: dark on light, light on dark
    // A hold has to be noticed, not a finished click, so the button gets a PressChecker and no
    // onClick handler.
    game->zoomPressChecker = zoom->GetNode()->AddComponent<PressChecker>();

    // The one-row board: cells are made per question, laid out in a centred row.
    Node* boardArea = Kit::Anchored(root, "Board Area", {0.5f, 1}, {0, top - 440}, {CONTENT_WIDTH, 96});
    Kit::Fill(boardArea, Kit::Role::SurfaceRaised, Kit::Radius::M);
    Node* boardNode =
        Kit::Centered(boardArea, "Board", {CONTENT_WIDTH - 2 * Kit::Spacing::M, Crossword::BoardController::CellSize});
    auto* row = boardNode->AddComponent<HorizontalLayoutGroup>();
    row->childAlignment = TextAnchor::MiddleCenter;
    row->spacing = 4;
    // Without forced expansion the cells stay together in the middle, 4 apart, instead of being
    // spread over the row's width.
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    game->boardController = boardNode->AddComponent<Crossword::BoardController>();
    // Cells named by position, so scripts can tell them apart.
    game->boardController->cellTemplate = [](Node* p) {
        // Destroyed cells can still be among the children, so only live ones are counted. With
        // five destroyed cells and two live ones in the list, the next is "Cell 2", not "Cell 7".
        int live = 0;
        for (const auto& c : p->Children()) live += c->IsDestroyed() ? 0 : 1;
        return Crossword::BuildBoardCell(p, "Cell " + std::to_string(live));
    };
    // A sibling of the board, not a child: inside it the layout group would arrange this node as
    // one more cell, and it would be counted in the cell names. Coming after the board, it is
    // drawn over the cells.
    Node* highlightNode = Kit::Stretch(boardArea, "Board Highlight");
    game->boardHighlightController = highlightNode->AddComponent<Crossword::BoardHighlightController>();
    game->boardHighlightController->cellHighlightSprite =
        Crossword::LoadDarkModeSprite(Crossword::BoardSpriteNames::CELL_HIGHLIGHT);
    game->boardHighlightController->cellHighlightSelectedSprite =
        Crossword::LoadDarkModeSprite(Crossword::BoardSpriteNames::CELL_SELECTED);
    Node* cursor = Kit::Stretch(highlightNode, "Cursor");
    auto* cursorImage = Kit::Picture(cursor, Crossword::BoardSpriteNames::CELL_CURSOR);
    // The picture has to fill whatever rectangle the cursor is given, even one that is not square.
    cursorImage->preserveAspect = false;
    cursor->SetActive(false);
    game->boardHighlightController->boardGradation = cursor;

    // Reset and hint under the board.
    Node* tools = Kit::Anchored(root, "Tools", {0.5f, 1}, {0, top - 530}, {CONTENT_WIDTH, 60});
    // Centres at -110 and 110 with a width of 200 leave a gap of 20 between the two buttons.
    Button* reset = Kit::TextButton(tools, "Reset Button", "다시 쓰기", {200, 56}, {-110, 0}, Kit::ButtonStyle::Secondary);
    reset->onClick.Add([game] { game->OnResetButtonClick(); });
    Button* hint = Kit::TextButton(tools, "Hint Button", "힌트 (5코인)", {200, 56}, {110, 0}, Kit::ButtonStyle::Primary);
    game->hintController = hint->GetNode()->AddComponent<Crossword::HintController>();
    // A lambda cannot capture a member directly, so a local pointer lets the handler hold the
    // controller itself.
    Crossword::HintController* hintController = game->hintController;
    hint->onClick.Add([hintController] { hintController->OnHintButtonClick(); });

    // The letter buttons.
    game->letterSelectionButtonController = Crossword::BuildLetterButtonRow(root);
    Node* letters = game->letterSelectionButtonController->GetNode();
    // The row is built elsewhere with its own placement. Both anchors are set to the top centre
    // before the position, so that -620 counts from the top bar like the other sections.
    letters->anchorMin = letters->anchorMax = {0.5f, 1};
    letters->anchoredPosition = {0, top - 620};

    // The mode's explanation and the correction report.
    Image* infoCard = Kit::Panel(root, "Info", {CONTENT_WIDTH, 140}, {0, 200}, Kit::Role::SurfaceRaised, Kit::Radius::M);
    // Anchored to the bottom edge, so the 200 given above is a height: the card covers 130 to 270
    // above the bottom, clear of the review button, which ends at 120.
    infoCard->GetNode()->anchorMin = infoCard->GetNode()->anchorMax = {0.5f, 0};
    Node* infoBox = Kit::Stretch(infoCard->GetNode(), "Box", Kit::Spacing::M);
    screen->infoText = Kit::Label(infoBox, "Text", "", Style(Kit::TypeScale::CAPTION, Kit::Role::InkMuted));
    Button* review = Kit::TextButton(root, "Review Button", "수정 요청", {160, 48}, {-Kit::Spacing::MARGIN - 80, 96},
                                     Kit::ButtonStyle::Ghost, {1, 0});
    review->onClick.Add([screen] { screen->OnModifyReviewButtonClick(); });
    // Outside a template, if constexpr still compiles the branch it drops, so the inner #if is
    // what keeps OnDebugButtonClick out of builds without it. The constant and the macro have to
    // agree.
    if constexpr (BuildSettings::DEVELOPER_CONTROLS) {
#if GV_DEVELOPER_CONTROLS
        Button* debug = Kit::TextButton(root, "Debug Button", "개발: 끝내기", {170, 48}, {Kit::Spacing::MARGIN + 85, 96},
                                        Kit::ButtonStyle::Ghost, {0, 0});
        debug->onClick.Add([game] { game->OnDebugButtonClick(); });
        Text* debugLabel = Kit::ButtonLabel(debug);
        debugLabel->fontSize = Kit::TypeScale::CAPTION;
        Kit::SetRole(debugLabel->GetNode(), Kit::Role::InkMuted);
#endif
    }

    // The enlarged meaning, shown only while the zoom control is held.
    // Held zoom: the meaning at 1.67 times its size, below the header (clock and progress stay in view).
    game->bigWordMeaningController =
        BuildMeaningCard(root, "Big Meaning", {CONTENT_WIDTH, 580}, {0, top - 130 - 290}, BIG_MEANING_SIZE);
    // Hidden at first; the controller holds this card beside the normal one and the zoom's
    // PressChecker.
    game->bigWordMeaningController->GetNode()->SetActive(false);

    // The O / X mark over the board.
    Node* ox = Kit::Anchored(root, "OX", {0.5f, 1}, {0, top - 440}, {180, 180});
    auto* oxResult = ox->AddComponent<Crossword::AnswerOXResult>();
    Node* mark = Kit::Stretch(ox, "Mark");
    oxResult->animator = mark;
    oxResult->oMark = Kit::Stretch(mark, "O");
    Kit::Picture(oxResult->oMark, Art::ArtNames::MARK_O, Kit::Role::Success);
    oxResult->xMark = Kit::Stretch(mark, "X");
    Kit::Picture(oxResult->xMark, Art::ArtNames::MARK_X, Kit::Role::Danger);
    auto* oxAnim = mark->AddComponent<Crossword::MarkAnimation>();
    // The pop takes 0.25 and the hold 0.7 - 0.25 = 0.45 seconds, so the whole lasts OX_LENGTH. The
    // scale is applied to mark, which carries both the O and the X.
    oxAnim->build = [mark](Node*) { return Tweens::NewSequence().Append(PopIn(mark, 0.25f)).AppendInterval(OX_LENGTH - 0.25f); };
    // Just the inner node is switched off; AnswerOXResult sits on its parent, which stays active
    // and can turn the mark on through its animator field.
    mark->SetActive(false);
    game->answerOXResult = oxResult;

    // The correct word after a wrong answer.
    Node* wrong = Kit::Anchored(root, "Wrong Word", {0.5f, 1}, {0, top - 440}, {CONTENT_WIDTH, 120});
    Kit::Fill(wrong, Kit::Role::Danger, Kit::Radius::L);
    // One alpha for the card, its caption and its word, so the fades below treat them as a single
    // picture.
    wrong->AddComponent<CanvasGroup>();
    Kit::LabelAt(wrong, "Caption", "정답", {0.5f, 1}, {0, -22}, {200, 30},
                 Style(Kit::TypeScale::LABEL, Kit::Role::InkInverse, true));
    auto* wrongAnimator = wrong->AddComponent<Crossword::WrongWordAnimator>();
    wrongAnimator->wordText = Kit::LabelAt(wrong, "Word", "", {0.5f, 0.5f}, {0, -12}, {CONTENT_WIDTH - 40, 64},
                                           Style(Kit::TypeScale::TITLE + 4, Kit::Role::InkInverse, true));
    auto* wrongAnim = wrong->AddComponent<Crossword::MarkAnimation>();
    // Join starts the pop together with the fade-in, so the opening lasts the longer of the two,
    // 0.25 seconds. The hold is 1.6 - 0.45 = 1.15 and the fade-out 0.2, which adds up to
    // WRONG_WORD_LENGTH. A change to either end has to be carried into the 0.45.
    wrongAnim->build = [wrong](Node*) {
        auto* group = wrong->GetComponent<CanvasGroup>();
        // Cleared at each build, as the fade-out of an earlier run is not the only state the card
        // can start from: a new CanvasGroup or a run cut short may be visible.
        group->alpha = 0;
        return Tweens::NewSequence()
            .Append(Tweens::DOFade(group, 1.0f, 0.2f))
            .Join(PopIn(wrong, 0.25f))
            .AppendInterval(WRONG_WORD_LENGTH - 0.45f)
            .Append(Tweens::DOFade(group, 0.0f, 0.2f));
    };
    wrongAnim->onLastFrame = [wrongAnimator] { wrongAnimator->OnAnimationEnd(); };
    wrong->SetActive(false);
    game->wrongWordAnimator = wrongAnimator;

    // The count-down before the first question, over everything.
    Node* ready = Kit::Stretch(root, "Ready");
    // The scrim takes raycasts over the whole screen, so taps during the count-down do not reach
    // the controls under it.
    Kit::Fill(ready, Kit::Role::Scrim)->raycastTarget = true;
    Node* readyCard = Kit::Centered(ready, "Card", {220, 220});
    Kit::Fill(readyCard, Kit::Role::Primary, 110);
    // Begins with the first step's text, so the card already reads right before the first callback
    // runs.
    Text* count = Kit::Label(readyCard, "Count", "3", Style(Kit::TypeScale::DISPLAY + 20, Kit::Role::InkInverse, true));
    auto* readyAnimator = ready->AddComponent<Crossword::ReadyAnimator>();
    auto* readyAnim = ready->AddComponent<Crossword::MarkAnimation>();
    // Each of the four steps sets its text and then takes 0.3 + 0.4 = 0.7 seconds, so the
    // count-down lasts 2.8 seconds before the last frame reports its end.
    readyAnim->build = [readyCard, count](Node*) {
        Sequence s = Tweens::NewSequence();
        const char* steps[] = {"3", "2", "1", "시작!"};
        for (const char* step : steps) {
            std::string label = step;
            // The callback runs long after this loop has ended, so label is captured by value; a
            // reference would point to a string that is gone.
            s.AppendCallback([count, label] { count->SetText(label); });
            s.Append(PopIn(readyCard, 0.3f));
            s.AppendInterval(READY_STEP - 0.3f);
        }
        return s;
    };
    readyAnim->onLastFrame = [readyAnimator] { readyAnimator->OnAnimationEnd(); };
    ready->SetActive(false);
    game->readyAnimator = readyAnimator;

    // Time over.
    Node* timeOut = Kit::Stretch(root, "Time Out");
    // As with the count-down, the scrim catches the taps, so letters cannot be chosen while the
    // card is up.
    Kit::Fill(timeOut, Kit::Role::Scrim)->raycastTarget = true;
    Image* timeCard = Kit::Panel(timeOut, "Card", {380, 180});
    Kit::Label(timeCard->GetNode(), "Text", "시간 종료!", Style(Kit::TypeScale::TITLE + 6, Kit::Role::Danger, true));
    auto* timeOutAnimator = timeOut->AddComponent<Crossword::TimeOutAnimator>();
    auto* timeAnim = timeOut->AddComponent<Crossword::MarkAnimation>();
    Node* timeCardNode = timeCard->GetNode();
    timeAnim->build = [timeCardNode](Node*) {
        // The hold takes what the pop leaves of TIME_OUT_LENGTH: 1.8 - 0.3 = 1.5 seconds.
        return Tweens::NewSequence().Append(PopIn(timeCardNode, 0.3f)).AppendInterval(TIME_OUT_LENGTH - 0.3f);
    };
    timeAnim->onLastFrame = [timeOutAnimator] { timeOutAnimator->OnAnimationEnd(); };
    timeOut->SetActive(false);
    game->timeOutAnimator = timeOutAnimator;

    // Runs after the last assignment, since a field listed here has to be filled by then. A new
    // part that the screen or the controller needs should be added to the list.
    Kit::CheckSetInScene(
        WordMatchingPlayScreen::TEMPLATE_PATH,
        {GV_SCENE_FIELD(screen, gameController), GV_SCENE_FIELD(screen, infoText), GV_SCENE_FIELD(game, boardController),
         GV_SCENE_FIELD(game, letterSelectionButtonController), GV_SCENE_FIELD(game, wordMeaningController),
         GV_SCENE_FIELD(game, bigWordMeaningController), GV_SCENE_FIELD(game, boardHighlightController),
         GV_SCENE_FIELD(game, answerOXResult), GV_SCENE_FIELD(game, hintController), GV_SCENE_FIELD(game, readyAnimator),
         GV_SCENE_FIELD(game, progressText), GV_SCENE_FIELD(game, timeText), GV_SCENE_FIELD(game, timeObject),
         GV_SCENE_FIELD(game, answerRateGauge), GV_SCENE_FIELD(game, percentText), GV_SCENE_FIELD(game, wrongWordAnimator),
         GV_SCENE_FIELD(game, zoomPressChecker), GV_SCENE_FIELD(game, timeOutAnimator), GV_SCENE_FIELD(wrongAnimator, wordText)});
    // Comes after the fields are filled and the overlays switched off, so the screen appears
    // without them.
    root->SetActive(true);
    return root;
}

}  // namespace

}  // namespace Quillhaven

// The scene is not used: this screen is made from its template, so nothing is hung into a holder
// here.
void BuildWordMatchingPlay(Quillhaven::MainScene& /*scene*/) {
    using namespace Quillhaven;
    using namespace Engine;
    // The path is the key under which the template is found, and the constant belongs to the
    // screen class, so both sides share one spelling.
    Resources::RegisterTemplate(WordMatchingPlayScreen::TEMPLATE_PATH, Build);
}
