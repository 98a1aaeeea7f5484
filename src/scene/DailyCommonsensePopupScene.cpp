// The daily word popup and the no-network popup.
#include <memory>

#include "daily/ConnectionWarningPopup.h"
#include "daily/DailyCommonsensePopup.h"
#include "engine/Resources.h"
#include "engine/Widgets.h"
#include "foundation/ImageSwap.h"
#include "framework/PopupMgr.h"
#include "scene/Art.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"

using namespace Engine;
using namespace Quillhaven;
using Quillhaven::Art::ArtNames;
using Quillhaven::Crossword::UI::ConnectionWarningPopup;
using Quillhaven::Crossword::UI::DailyCommonsensePopup;
using Quillhaven::Popups::Popup;
using Quillhaven::Popups::PopupID;

namespace {

constexpr Vector2 WINDOW{528, 820};
// The width inside the side padding of the window; the arrows, the word card, the heading and the
// explanation are all placed by it.
constexpr float CONTENT_WIDTH = WINDOW.x - 2 * Kit::Spacing::XL;

// A picture in white with its own alpha, so that a role's colour can tint it in either mode.
SpritePtr WhiteCopy(const SpritePtr& picture) {
    // A missing picture stays missing: the null is passed on and the icon is left without a
    // sprite.
    if (!picture) return nullptr;
    // The pixels are changed on a copy, because the source may be shared with other images that
    // need its own colours.
    auto white = std::make_shared<Sprite>(*picture);
    white->name = picture->name + "_white";
    // Copying the sprite copies its id too; a new one keeps the white copy distinct from its
    // source.
    white->id = Sprite::NextId();
    // Four bytes make a pixel and the fourth, the alpha, is skipped. With 8 bytes, i takes 0 and 4
    // and bytes 3 and 7 keep their values; an empty buffer or an incomplete last pixel is left
    // alone.
    for (std::size_t i = 0; i + 3 < white->rgba.size(); i += 4) white->rgba[i] = white->rgba[i + 1] = white->rgba[i + 2] = 255;
    return white;
}

// An arrow button that fades with its image, not with a tint on top.
Button* ArrowButton(Node* parent, const std::string& name, const char* sprite, Vector2 pos) {
    Button* b = Kit::IconButton(parent, name, sprite, Kit::ControlSize::ICON_BUTTON, pos, Kit::ButtonStyle::Ghost, {0.5f, 1});
    // This relies on the child name that IconButton gives its picture. The lookup is not checked,
    // so the two must change together.
    Image* icon = b->GetNode()->Find("Icon")->GetComponent<Image>();
    icon->sprite = WhiteCopy(icon->sprite);
    // IconButton leaves a Ghost icon untinted, so the role is added here. The icon has a sprite,
    // so Themed paints it with the ink form of Primary.
    Kit::SetRole(icon->GetNode(), Kit::Role::Primary);
    b->targetGraphic = icon;
    // Without a transition the button puts no tint of its own on the icon. The press feedback from
    // PressLook still works, as it does not depend on the transition.
    b->transition = Selectable::Transition::None;
    return b;
}

}  // namespace

void BuildDailyCommonsensePopup(MainScene& scene) {
    // The address is set on the class and before the popup is created. An empty option leaves the
    // address as it was.
    if (!scene.options.contentUrl.empty()) DailyCommonsensePopup::SetBaseUrl(scene.options.contentUrl);

    Kit::PopupParts parts = Kit::PopupRoot(scene.popupHolder, "DailyCommonSense", WINDOW, "오늘의 상식");
    auto* popup = parts.root->AddComponent<DailyCommonsensePopup>();
    popup->popupID = PopupID::DailyCommonSense;
    popup->window = parts.window;
    Node* w = parts.window;

    // Date row: previous day, the date, next day.
    popup->prevButton = ArrowButton(w, "prevButton", ArtNames::ARROW_LEFT, {-CONTENT_WIDTH / 2 + 32, -100});
    popup->nextButton = ArrowButton(w, "nextButton", ArtNames::ARROW_RIGHT, {CONTENT_WIDTH / 2 - 32, -100});
    Kit::LabelStyle dateStyle;
    dateStyle.size = Kit::TypeScale::LABEL;
    dateStyle.role = Kit::Role::InkMuted;
    popup->dateText = Kit::LabelAt(w, "dateText", "", {0.5f, 1}, {0, -132}, {280, 40}, dateStyle);

    // The word, on a raised card; today's is covered by the question mark, the reveal control.
    Node* wordCard = Kit::Anchored(w, "WordCard", {0.5f, 1}, {0, -232}, {CONTENT_WIDTH, 120});
    Kit::Fill(wordCard, Kit::Role::SurfaceRaised, Kit::Radius::M);
    Kit::LabelStyle wordStyle;
    wordStyle.size = Kit::TypeScale::TITLE;
    wordStyle.bold = true;
    wordStyle.role = Kit::Role::Primary;
    popup->wordText = Kit::Label(wordCard, "wordText", "", wordStyle);
    popup->wordText->richText = false;  // server text: its tags are not ours to obey
    // The label is stretched over the card, so a negative width narrows it by one M on each side
    // and the height stays that of the card.
    popup->wordText->GetNode()->sizeDelta = {-2 * Kit::Spacing::M, 0};

    // The cover is created after the word, so it is drawn over it, and it takes the touches for
    // the whole card.
    Node* question = Kit::Stretch(wordCard, "questionMarkObject");
    Kit::Fill(question, Kit::Role::PrimarySoft, Kit::Radius::M)->raycastTarget = true;
    // This button is built without the kit's factory and so has no PressLook. Its target is the
    // image that Fill has just added, which must therefore come first.
    auto* reveal = question->AddComponent<Button>();
    reveal->targetGraphic = question->GetComponent<Image>();
    reveal->onClick.Add(popup, &DailyCommonsensePopup::GetTodayReward);
    Node* mark = Kit::Anchored(question, "Mark", {0, 0.5f}, {124, 0}, {72, 72});
    Kit::Picture(mark, ArtNames::QUESTION, Kit::Role::Primary);
    Kit::LabelStyle revealStyle;
    revealStyle.size = Kit::TypeScale::BODY;
    revealStyle.bold = true;
    revealStyle.role = Kit::Role::Primary;
    revealStyle.align = TextAnchor::MiddleLeft;
    // The caption is 270 wide around 311 and the reward row 160 wide around 256, so both start at
    // 176, to the right of the mark, which ends at 160.
    Kit::LabelAt(question, "Caption", "눌러서 정답 보기", {0, 0.5f}, {311, 14}, {270, 40}, revealStyle);
    Node* reward = Kit::Anchored(question, "Reward", {0, 0.5f}, {256, -22}, {160, 32});
    Node* coin = Kit::Anchored(reward, "Coin", {0, 0.5f}, {14, 0}, {26, 26});
    Kit::Picture(coin, ArtNames::COIN);
    Kit::LabelStyle coinStyle;
    coinStyle.size = Kit::TypeScale::CAPTION;
    coinStyle.bold = true;
    coinStyle.role = Kit::Role::InkMuted;
    coinStyle.align = TextAnchor::MiddleLeft;
    // The amount is a literal and the popup gets no pointer to this label.
    Kit::LabelAt(reward, "Amount", "+20", {0, 0.5f}, {72, 0}, {80, 30}, coinStyle);
    // Mark, caption and reward are children of this node, so hiding it uncovers the word in one
    // step.
    popup->questionMarkObject = question;

    // The explanation scrolls; its height follows the text (ContentSizeUpdated).
    Kit::LabelStyle headStyle;
    headStyle.size = Kit::TypeScale::CAPTION;
    headStyle.bold = true;
    headStyle.role = Kit::Role::InkMuted;
    headStyle.align = TextAnchor::MiddleLeft;
    Kit::LabelAt(w, "MeaningHeading", "풀이", {0.5f, 1}, {-CONTENT_WIDTH / 2 + 100, -322}, {200, 32}, headStyle);
    Node* view = Kit::Anchored(w, "MeaningView", {0.5f, 1}, {0, -522}, {CONTENT_WIDTH, 344});
    Kit::Fill(view, Kit::Role::SurfaceRaised, Kit::Radius::M)->raycastTarget = true;
    // The mask sits on this inset node and not on the view, so text is cut before it touches the
    // edge of the box, while the indicator in the padding stays visible.
    Node* viewport = Kit::Stretch(view, "Viewport", Kit::Spacing::M);
    viewport->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->viewport = viewport;
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // The text is the scroll content: its height follows the text (ContentSizeUpdated).
    Node* meaningNode = Kit::Rect(viewport, "meaningText", {0, 1}, {1, 1}, {0, 0}, {0, 0});
    // With the pivot at the top, a longer text extends downwards and its first line stays in
    // place.
    meaningNode->pivot = {0.5f, 1};
    scroll->content = meaningNode;
    Kit::ScrollIndicator(scroll, view, Kit::Spacing::M / 2 + 2);
    // The text is built by hand because Kit::Label would stretch its node to the viewport's
    // height, and scroll content needs a height of its own.
    auto* meaning = meaningNode->AddComponent<Text>();
    meaning->fontSize = DailyCommonsensePopup::BASIC_FONT_SIZE;
    meaning->alignment = TextAnchor::UpperLeft;
    meaning->richText = false;
    meaning->lineSpacing = 1.2f;
    // The node starts with a height of 0, so the lines must be allowed to run past it.
    meaning->verticalOverflow = VerticalWrapMode::Overflow;
    // The role is set after the Text exists, because SetRole paints the graphic it finds on the
    // node at once.
    Kit::SetRole(meaningNode, Kit::Role::Ink);
    popup->meaningText = meaning;

    // Zoom and close.
    Button* zoom = Kit::IconButton(w, "zoomButton", ArtNames::ZOOM_IN, Kit::ControlSize::ICON_BUTTON, {48, 56},
                                   Kit::ButtonStyle::Secondary, {0, 0});
    auto* swap = zoom->GetNode()->Find("Icon")->AddComponent<ImageSwap>();
    // The activated state shows the zoom-in picture, which is also the one the button starts with.
    swap->activatedSprite = Resources::LoadSprite(ArtNames::ZOOM_IN);
    swap->deadtivatedSprite = Resources::LoadSprite(ArtNames::ZOOM_OUT);
    zoom->onClick.Add(popup, &DailyCommonsensePopup::OnZoomButtonClick);
    popup->zoomImageSwap = swap;
    Button* close = Kit::TextButton(w, "closeButton", "닫기", {200, 64}, {0, 56}, Kit::ButtonStyle::Primary, {0.5f, 0});
    close->onClick.Add([popup] { popup->Escape(); });

    popup->prevButton->onClick.Add(popup, &DailyCommonsensePopup::OnPrevButtonClick);
    popup->nextButton->onClick.Add(popup, &DailyCommonsensePopup::OnNextButtonClick);

    // The check runs before AddPopup, so where it throws, a half-wired popup is not registered.
    Kit::CheckSetInScene("DailyCommonSense",
                         {GV_SCENE_FIELD(popup, window), GV_SCENE_FIELD(popup, nextButton), GV_SCENE_FIELD(popup, prevButton),
                          GV_SCENE_FIELD(popup, wordText), GV_SCENE_FIELD(popup, meaningText), GV_SCENE_FIELD(popup, dateText),
                          GV_SCENE_FIELD(popup, zoomImageSwap), GV_SCENE_FIELD(popup, questionMarkObject)});
    scene.AddPopup(popup);
}

void BuildInternetConnectionWarningPopup(MainScene& scene) {
    Kit::PopupParts parts = Kit::PopupRoot(scene.popupHolder, "InternetConnectionWarning", {480, 330}, "인터넷 연결 확인");
    auto* popup = parts.root->AddComponent<ConnectionWarningPopup>();
    popup->popupID = PopupID::InternetConnectionWarning;
    popup->window = parts.window;
    Kit::LabelStyle body;
    body.size = Kit::TypeScale::BODY;
    body.role = Kit::Role::InkMuted;
    popup->messageText =
        Kit::LabelAt(parts.window, "Message", ConnectionWarningPopup::NO_NETWORK_TEXT, {0.5f, 0.5f}, {0, 18}, {400, 100}, body);
    // Two buttons 180 wide around -100 and 100 leave 20 between them and 50 to each side of the
    // 480 window.
    Button* ok = Kit::TextButton(parts.window, "okButton", "확인", {180, 64}, {-100, 56}, Kit::ButtonStyle::Secondary, {0.5f, 0});
    // The cast makes the object the same class as the member pointer, since &Popup::Escape is
    // named through the base class.
    ok->onClick.Add(static_cast<Popup*>(popup), &Popup::Escape);
    popup->retryButton =
        Kit::TextButton(parts.window, "retryButton", "다시 시도", {180, 64}, {100, 56}, Kit::ButtonStyle::Primary, {0.5f, 0});
    // Retry goes to the popup's own handler, while the other button simply escapes.
    popup->retryButton->onClick.Add(popup, &ConnectionWarningPopup::OnRetryButtonClick);
    Kit::CheckSetInScene("InternetConnectionWarning",
                         {GV_SCENE_FIELD(popup, window), GV_SCENE_FIELD(popup, messageText), GV_SCENE_FIELD(popup, retryButton)});
    scene.AddPopup(popup);
}
