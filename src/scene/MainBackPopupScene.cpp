// The title's back key: quit, or rate the game first.
#include "scene/Kit.h"
#include "scene/MainScene.h"
#include "scene/ShellArt.h"
#include "scene/ShellScene.h"
#include "shell/MainBackPopup.h"

using namespace Engine;
using namespace Quillhaven;
using Kit::Role;
using Quillhaven::Crossword::UI::MainBackPopup;

void BuildMainBackPopup(MainScene& scene) {
    Kit::PopupParts parts = Kit::PopupRoot(scene.popupHolder, "MainBack Popup", {480, 380}, "게임 종료");
    // Inactive from here on, so the popup component does not wake while its window and handlers
    // are still being set.
    parts.root->SetActive(false);
    auto* popup = parts.root->AddComponent<MainBackPopup>();
    popup->window = parts.window;
    // Escape belongs to the base class Popups::Popup, so the pointer is cast to that base to make
    // the target and the member function agree on one type.
    ShellScene::CloseButton(parts.window)->onClick.Add(static_cast<Popups::Popup*>(popup), &Popups::Popup::Escape);

    Kit::LabelStyle body;
    body.role = Role::InkMuted;
    Kit::LabelAt(parts.window, "Message", "게임을 종료할까요?\n재미있으셨다면 별점을 남겨 주세요!", {0.5f, 1}, {0, -140},
                 {420, 84}, body);

    // The two buttons mirror each other around the window's centre: 200 wide at -106 and 106, they
    // span -206 to -6 and 6 to 206, which leaves a gap of 12 and 34 units to each side of the 480
    // window.
    Button* review = ShellScene::IconTextButton(parts.window, "reviewButton", Art::ShellArtNames::STAR_OUTLINE, "평가하기",
                                                {200, 80}, {-106, 64}, Kit::ButtonStyle::Secondary, {0.5f, 0});
    review->onClick.Add(popup, &MainBackPopup::OnReviewButtonClick);
    Button* exit = ShellScene::IconTextButton(parts.window, "exitButton", Art::ShellArtNames::DOOR, "종료", {200, 80}, {106, 64},
                                              Kit::ButtonStyle::Danger, {0.5f, 0});
    exit->onClick.Add(popup, &MainBackPopup::OnExitButtonClick);

    scene.AddPopup(popup);
    Kit::CheckSetInScene("MainBack Popup", {GV_SCENE_FIELD(popup, window)});
}
