// The word data popup: one question of a finished quiz per page, with its mark, category and
// meaning, arrows to page and a zoom control for the meaning.
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Widgets.h"
#include "foundation/ImageSwap.h"
#include "quiz/WordDataPopup.h"
#include "scene/Art.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"

namespace Quillhaven {

using namespace Engine;
using Crossword::UI::WordDataPopup;

namespace {

// Builds the word data popup under scene.popupHolder and hands it to the scene with AddPopup. The
// visible parts hang in the window, while the WordDataPopup component sits on the popup's root and
// receives pointers to what changes: mark, word, meaning, zoom icon and paging buttons. The button
// handlers capture that component and call its methods, so the paging and zoom logic stays out of
// the builder. MakeSwap pairs an image with two sprites, for the O or X mark and for the zoom
// icon.
constexpr Vector2 WINDOW{520, 640};

ImageSwap* MakeSwap(Image* image, const char* on, const char* off) {
    auto* swap = image->GetNode()->AddComponent<ImageSwap>();
    swap->image = image;
    swap->activatedSprite = Resources::LoadSprite(on);
    swap->deadtivatedSprite = Resources::LoadSprite(off);
    return swap;
}

}  // namespace

}  // namespace Quillhaven

void BuildWordDataPopup(Quillhaven::MainScene& scene) {
    using namespace Quillhaven;
    using namespace Engine;

    Kit::PopupParts parts = Kit::PopupRoot(scene.popupHolder, "Word Data Popup", WINDOW);
    auto* popup = parts.root->AddComponent<WordDataPopup>();
    popup->popupID = Popups::PopupID::WordData;
    popup->window = parts.window;
    Node* w = parts.window;

    Node* mark = Kit::Anchored(w, "Result", {0.5f, 1}, {0, -64}, {72, 72});
    popup->resultImageSwap = MakeSwap(Kit::Picture(mark, Art::ArtNames::MARK_O), Art::ArtNames::MARK_O, Art::ArtNames::MARK_X);

    Kit::LabelStyle word;
    word.size = Kit::TypeScale::TITLE;
    word.bold = true;
    popup->wordText = Kit::LabelAt(w, "Word", "", {0.5f, 1}, {0, -140}, {WINDOW.x - 2 * Kit::Spacing::XL, 56}, word);

    // The meaning in a scrolled well; its height follows the text.
    Node* well = Kit::Rect(w, "Meaning", {0, 0}, {1, 1}, {0, 10}, {-2 * Kit::Spacing::L, -380});
    Kit::Fill(well, Kit::Role::SurfaceRaised, Kit::Radius::M)->raycastTarget = true;
    Node* view = Kit::Stretch(well, "View", Kit::Spacing::M);
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    Kit::ScrollIndicator(scroll, well, Kit::Spacing::M / 2 + 2);
    Node* textNode = Kit::Rect(view, "Text", {0, 1}, {1, 1}, {0, 0}, {0, 40});
    // With the pivot on the upper edge, a change of height leaves the first line in place and
    // moves the lower edge.
    textNode->pivot = {0.5f, 1};
    auto* text = textNode->AddComponent<Text>();
    text->fontSize = WordDataPopup::BASIC_FONT_SIZE;
    text->alignment = TextAnchor::UpperLeft;
    text->lineSpacing = 1.15f;
    // Lines beyond the starting height of 40 are still drawn; the view's mask cuts them at its
    // edges.
    text->verticalOverflow = VerticalWrapMode::Overflow;
    Kit::SetRole(textNode, Kit::Role::Ink);
    scroll->content = textNode;
    popup->meaningText = text;

    Button* zoom =
        Kit::IconButton(w, "Zoom Button", Art::ArtNames::ZOOM_IN, {56, 56}, {-44, 150}, Kit::ButtonStyle::Ghost, {1, 0});
    // Relies on IconButton naming its picture's node "Icon": the result of Find is used at once,
    // so a new name there has to be followed here and in the SetRole call below.
    popup->zoomImageSwap =
        MakeSwap(zoom->GetNode()->Find("Icon")->GetComponent<Image>(), Art::ArtNames::ZOOM_IN, Art::ArtNames::ZOOM_OUT);
    Kit::SetRole(zoom->GetNode()->Find("Icon"), Kit::Role::Ink);
    zoom->onClick.Add([popup] { popup->OnZoomButtonClick(); });

    popup->prevButton =
        Kit::IconButton(w, "Prev Button", Art::ArtNames::ARROW_LEFT, {72, 72}, {60, 80}, Kit::ButtonStyle::Secondary, {0, 0});
    popup->prevButton->onClick.Add([popup] { popup->OnPrevButtonClick(); });
    popup->nextButton =
        Kit::IconButton(w, "Next Button", Art::ArtNames::ARROW_RIGHT, {72, 72}, {-60, 80}, Kit::ButtonStyle::Secondary, {1, 0});
    popup->nextButton->onClick.Add([popup] { popup->OnNextButtonClick(); });
    Button* close =
        Kit::TextButton(w, "Close Button", "닫기", Kit::ControlSize::BUTTON, {0, 80}, Kit::ButtonStyle::Primary, {0.5f, 0});
    // The button closes through Escape, so closing has one path to maintain.
    close->onClick.Add([popup] { popup->Escape(); });

    Kit::CheckSetInScene("Word Data Popup", {GV_SCENE_FIELD(popup, nextButton), GV_SCENE_FIELD(popup, prevButton),
                                             GV_SCENE_FIELD(popup, wordText), GV_SCENE_FIELD(popup, meaningText),
                                             GV_SCENE_FIELD(popup, resultImageSwap), GV_SCENE_FIELD(popup, zoomImageSwap)});
    scene.AddPopup(popup);
}
