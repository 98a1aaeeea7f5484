// The clue list: 가로 and 세로 side by side, each clue a row with its number, its meaning and a
// tick once solved; the list scrolls when the stage has more clues than the window holds.
#include "crossword/ClueListPopup.h"
#include "engine/Resources.h"
#include "scene/Art.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"
#include "scene/StagesScene.h"

using namespace Engine;
using namespace Quillhaven;
using Kit::Role;
using Quillhaven::Crossword::UI::ClueListPopup;
using Quillhaven::Crossword::UI::ClueListRow;

namespace {

// Measures for the window and its two columns. HEADER_TOP and LIST_TOP count down from the
// window's top edge and so are negative, while LIST_BOTTOM counts up from the bottom edge. Two
// columns and the gap take 240 + 12 + 240 = 492 of the 540 width, so widening a column eats into
// the side margins.
constexpr Vector2 WINDOW{540, 860};
constexpr float COLUMN_WIDTH = 240;
constexpr float COLUMN_GAP = 12;
constexpr float HEADER_TOP = -100;
constexpr float LIST_TOP = -130;
constexpr float LIST_BOTTOM = 112;
constexpr float NUMBER_WIDTH = 36;
constexpr float MARK_SIZE = 28;

// Makes one clue row in its unsolved look, with its texts not yet filled in. It is registered as a
// template, so it must work for any column and keep no state between calls.
Node* BuildRow(Node* column) {
    Button* button = Kit::BoxButton(column, "clueRow", {COLUMN_WIDTH, ClueListPopup::MIN_ROW_HEIGHT}, {0, 0},
                                    Kit::ButtonStyle::Secondary, {0.5f, 1});
    Node* n = button->GetNode();
    auto* row = n->AddComponent<ClueListRow>();
    row->button = button;

    constexpr float PAD = ClueListPopup::ROW_PADDING;
    // The number is centred at x = 10 + 18 = 28, so it spans 10 to 46 from the row's left edge;
    // the tick below shares that centre.
    Node* number = Kit::Rect(n, "numberText", {0, 1}, {0, 1}, {10 + NUMBER_WIDTH / 2, -PAD - 12}, {NUMBER_WIDTH, 26});
    row->numberText = number->AddComponent<Text>();
    row->numberText->fontSize = Kit::TypeScale::LABEL;
    row->numberText->bold = true;
    row->numberText->alignment = TextAnchor::MiddleCenter;
    Kit::SetRole(number, Role::Primary);
    // The tick under the number: solved is told by the mark, not by colour alone.
    row->solvedMark =
        Kit::Anchored(n, "solvedMark", {0, 1}, {10 + NUMBER_WIDTH / 2, -PAD - 26 - 4 - MARK_SIZE / 2}, {MARK_SIZE, MARK_SIZE});
    Kit::Picture(row->solvedMark, Art::ArtNames::CHECK, Role::Success);
    row->solvedMark->SetActive(false);

    constexpr float TEXT_LEFT = 10 + NUMBER_WIDTH + 6;
    // Stretched over the row with uneven insets: TEXT_LEFT is 10 + 36 + 6 = 52, so shifting by 20
    // and shrinking by 64 leaves 52 free on the left and 12 on the right. In a 240 wide row the
    // text is 176 wide, and its height follows the row's.
    Node* clue = Kit::Rect(n, "clueText", {0, 0}, {1, 1}, {(TEXT_LEFT - 12) / 2, 0}, {-(TEXT_LEFT + 12), -2 * PAD});
    row->clueText = clue->AddComponent<Text>();
    row->clueText->fontSize = Kit::TypeScale::LABEL;
    row->clueText->alignment = TextAnchor::UpperLeft;
    row->clueText->lineSpacing = 1.1f;
    row->clueText->verticalOverflow = VerticalWrapMode::Overflow;
    Kit::SetRole(clue, Role::Ink);

    // Captures nothing and works on the row it is given. Both settings are written for either
    // value, so a row can go back to unsolved; the tick itself is not switched here.
    row->showSolved = [](ClueListRow& r, bool solved) {
        Kit::SetButtonStyle(r.button, solved ? Kit::ButtonStyle::Ghost : Kit::ButtonStyle::Secondary);
        Kit::SetRole(r.clueText->GetNode(), solved ? Role::InkMuted : Role::Ink);
    };
    Kit::CheckSetInScene(ClueListPopup::ROW_TEMPLATE, {GV_SCENE_FIELD(row, button), GV_SCENE_FIELD(row, numberText),
                                                       GV_SCENE_FIELD(row, clueText), GV_SCENE_FIELD(row, solvedMark)});
    return n;
}

}  // namespace

void BuildClueListPopup(MainScene& scene) {
    Resources::RegisterTemplate(ClueListPopup::ROW_TEMPLATE, BuildRow);

    Kit::PopupParts parts = Kit::PopupRoot(scene.popupHolder, "Clue List Popup", WINDOW, "단서 목록");
    // Switched off before any component is added, so none wakes half wired. Nothing here switches
    // it on again: the popup stays hidden until it is opened.
    parts.root->SetActive(false);
    auto* popup = parts.root->AddComponent<ClueListPopup>();
    popup->window = parts.window;

    // Half a column plus half the gap, 126: columns centred at -126 and 126 keep 12 between them.
    // The headers and the lists both use it, so they stay lined up.
    constexpr float COLUMN_X = (COLUMN_WIDTH + COLUMN_GAP) / 2;
    Kit::LabelStyle header;
    header.size = Kit::TypeScale::BODY;
    header.bold = true;
    header.role = Role::Primary;
    Kit::LabelAt(parts.window, "Across", "가로", {0.5f, 1}, {-COLUMN_X, HEADER_TOP}, {COLUMN_WIDTH, 36}, header);
    Kit::LabelAt(parts.window, "Down", "세로", {0.5f, 1}, {COLUMN_X, HEADER_TOP}, {COLUMN_WIDTH, 36}, header);

    // The height is the window's less 242, and the centre sits 9 below the middle: in an 860
    // window the list is 618 high, starting 130 below the top and ending 112 above the bottom,
    // clear of the headers and the close button.
    Node* viewport = Kit::Rect(parts.window, "Viewport", {0, 0}, {1, 1}, {0, (LIST_TOP + LIST_BOTTOM) / 2},
                               {-2 * Kit::Spacing::L, LIST_TOP - LIST_BOTTOM});
    viewport->AddComponent<RectMask2D>();
    Kit::Fill(viewport, Role::Surface, 0, 0)->raycastTarget = true;  // catches drags between the rows
    popup->scroll = viewport->AddComponent<ScrollRect>();
    popup->scroll->horizontal = false;
    popup->scroll->movementType = ScrollRect::MovementType::Clamped;
    // Pinned to the viewport's top edge with its pivot there and no height yet, so a height set
    // later extends it downwards and the first rows stay at the top. The two columns are set up
    // the same way.
    Node* content = Kit::Rect(viewport, "content", {0, 1}, {1, 1}, {0, 0}, {0, 0});
    content->pivot = {0.5f, 1};
    popup->scroll->content = content;
    popup->scroll->viewport = viewport;
    // Given the window as its holder, not the viewport, whose mask would clip it outside the list
    // area.
    Kit::ScrollIndicator(popup->scroll, parts.window, Kit::Spacing::L / 2 + 2);
    popup->content = content;
    popup->acrossColumn = Kit::Anchored(content, "across", {0.5f, 1}, {-COLUMN_X, 0}, {COLUMN_WIDTH, 0});
    popup->acrossColumn->pivot = {0.5f, 1};
    popup->downColumn = Kit::Anchored(content, "down", {0.5f, 1}, {COLUMN_X, 0}, {COLUMN_WIDTH, 0});
    popup->downColumn->pivot = {0.5f, 1};

    StagesScene::ButtonPair buttons = StagesScene::PopupButtons(parts.window, "closeButton", "닫기", "", "");
    // The close button takes the same path as Escape. The cast makes the object's type match the
    // class that the member function is named from.
    buttons.left->onClick.Add(static_cast<Popups::Popup*>(popup), &Popups::Popup::Escape);

    scene.AddPopup(popup);
    // Comes last, once these fields have been assigned; a new widget field of the popup belongs in
    // this list too.
    Kit::CheckSetInScene("Clue List Popup",
                         {GV_SCENE_FIELD(popup, window), GV_SCENE_FIELD(popup, content), GV_SCENE_FIELD(popup, acrossColumn),
                          GV_SCENE_FIELD(popup, downColumn), GV_SCENE_FIELD(popup, scroll)});
}
