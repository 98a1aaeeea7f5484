// The sign-in choice of a first launch: Google or guest.
#include "scene/Kit.h"
#include "scene/MainScene.h"
#include "scene/ShellArt.h"
#include "scene/ShellScene.h"
#include "shell/LoginPopup.h"

using namespace Engine;
using namespace Quillhaven;
using Kit::Role;
using Quillhaven::Crossword::LoginPopup;

// Builds the popup inactive, so LoginPopup wakes only after its window is set and both buttons are
// wired, then hands it to the popup manager. The popup holder and the manager must exist before
// this runs.
void BuildLoginPopup(MainScene& scene) {
    Kit::PopupParts parts = Kit::PopupRoot(scene.popupHolder, "Login Popup", {480, 470}, "시작하기");
    parts.root->SetActive(false);
    auto* popup = parts.root->AddComponent<LoginPopup>();
    popup->window = parts.window;

    Kit::LabelStyle body;
    body.size = Kit::TypeScale::BODY;
    body.role = Role::InkMuted;
    Kit::LabelAt(parts.window, "Message", "Google 계정으로 로그인하면\n기기를 바꿔도 기록이 이어집니다.", {0.5f, 1}, {0, -140},
                 {420, 84}, body);

    // Both buttons hang from the window's foot. At 84 high, the centres at 160 and 64 cover 118 to
    // 202 and 22 to 106, which leaves 12 between them. The message ends 182 below the top of the
    // 470 high window, 86 above the upper button.
    Button* google = ShellScene::IconTextButton(parts.window, "googleLoginButton", Art::ShellArtNames::GOOGLE, "Google 로그인",
                                                Kit::ControlSize::WIDE_BUTTON, {0, 160}, Kit::ButtonStyle::Secondary, {0.5f, 0});
    google->onClick.Add(popup, &LoginPopup::OnGoogleLoginButtonClick);
    Button* guest = ShellScene::IconTextButton(parts.window, "guestLoginButton", Art::ShellArtNames::GUEST, "게스트로 시작",
                                               Kit::ControlSize::WIDE_BUTTON, {0, 64}, Kit::ButtonStyle::Primary, {0.5f, 0});
    guest->onClick.Add(popup, &LoginPopup::OnGuestLoginButtonClick);

    scene.AddPopup(popup);
    Kit::CheckSetInScene("Login Popup", {GV_SCENE_FIELD(popup, window)});
}
