// The option popup: five rows of switches (two music tracks as plain switches, effects,
// vibration and dark mode as sliding switches with icons) and Google sign-in for a guest.
#include <string>
#include <string_view>

#include "foundation/DarkMode.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"
#include "scene/ShellArt.h"
#include "scene/ShellScene.h"
#include "shell/OptionPopup.h"
#include "shell/ToggleController.h"

using namespace Engine;
using namespace Quillhaven;
using Kit::Role;
using Quillhaven::Crossword::UI::OptionPopup;
using Quillhaven::Crossword::UI::ToggleController;

namespace {

constexpr Vector2 WINDOW{500, 660};
// Leaves 32 units on each side of the 500 wide window.
constexpr float ROW_WIDTH = 436;
// Distance between row centres. Starting at -128, the five rows land at -128, -216, -304, -392 and
// -480, so the last centre is 180 units above the bottom of the 660 high window, with the Google
// button below it.
constexpr float ROW_PITCH = 88;
constexpr float SWITCH_SPEED = 2;
constexpr float HANDLE_OFFSET = 4;

// Keeps a sliding switch's two track colours in the palette of the current mode.
class SwitchColors : public DarkModeComponent {
public:
    // Must be set before the first DarkModeChanged, which uses it directly.
    ToggleController* controller = nullptr;
    void DarkModeChanged(bool mode) override {
        darkMode = mode;
        controller->onColorBg = Kit::PaletteFor(mode).Of(Role::Success);
        controller->offColorBg = Kit::PaletteFor(mode).Of(Role::Divider);
        // Both colours are stored in any case, but the track is repainted at once only when the
        // switch is at rest; during a slide the image is left alone.
        if (!controller->IsSwitching() && controller->toggleBgImage)
            controller->toggleBgImage->color = controller->isOn ? controller->onColorBg : controller->offColorBg;
    }
};

// Builds the track with its two icons and the handle, then hands the pieces to the
// ToggleController on the track. The handle is created after the icons so that it is drawn over
// them. The returned controller is what the popup stores.
ToggleController* SlidingSwitch(Node* parent, const std::string& name, std::string_view onSprite, std::string_view offSprite) {
    Vector2 size = Kit::ControlSize::SWITCH;
    Node* track = Kit::Centered(parent, name, size);
    auto* controller = track->AddComponent<ToggleController>();
    Image* bg = track->AddComponent<Image>();
    // Half the height rounds the ends into full semicircles.
    bg->cornerRadius = size.y / 2;
    bg->raycastTarget = true;
    auto* tap = track->AddComponent<Button>();
    tap->targetGraphic = bg;
    // No press tint from the button: the track's colour belongs to the controller and
    // SwitchColors, and a transition would write to the same image.
    tap->transition = Selectable::Transition::None;
    tap->onClick.Add(controller, [controller] { controller->Switching(); });

    // The icon is 20 units smaller than the track's height, and its centre is set so that its
    // outer edge stays 12 units from the track's end. A 44 high track, for example, gets a 24 unit
    // icon centred 24 units in, covering 12 to 36.
    float glyph = size.y - 20;
    Node* on = Kit::Anchored(track, "onIcon", {0, 0.5f}, {12 + glyph / 2, 0}, {glyph, glyph});
    on->AddComponent<CanvasGroup>();
    Kit::Picture(on, onSprite, Role::InkInverse);
    Node* off = Kit::Anchored(track, "offIcon", {1, 0.5f}, {-(12 + glyph / 2), 0}, {glyph, glyph});
    off->AddComponent<CanvasGroup>();
    Kit::Picture(off, offSprite, Role::InkMuted);
    // A circle with HANDLE_OFFSET free above and below: for a track 44 high, 36 across with a
    // radius of 18. The controller receives the same offset, so the two must stay equal.
    Node* handle = Kit::Centered(track, "Handle", {size.y - 2 * HANDLE_OFFSET, size.y - 2 * HANDLE_OFFSET});
    Kit::Fill(handle, Role::InkInverse, (size.y - 2 * HANDLE_OFFSET) / 2);

    controller->toggleBgImage = bg;
    controller->toggle = track;
    controller->handleTransform = handle;
    controller->handleOffset = HANDLE_OFFSET;
    controller->onIcon = on;
    controller->offIcon = off;
    controller->speed = SWITCH_SPEED;
    auto* colors = track->AddComponent<SwitchColors>();
    colors->controller = controller;
    // Called by hand because the popup is still inactive at this point; it gives the controller
    // its colours and paints the track for its initial isOn. It has to follow the assignments of
    // colors->controller and toggleBgImage.
    colors->DarkModeChanged(DarkMode::UseDarkMode());
    return controller;
}

}  // namespace

void BuildOptionPopup(MainScene& scene) {
    Kit::PopupParts parts = Kit::PopupRoot(scene.popupHolder, "Option Popup", WINDOW, "설정");
    parts.root->SetActive(false);
    auto* popup = parts.root->AddComponent<OptionPopup>();
    popup->window = parts.window;
    ShellScene::CloseButton(parts.window)->onClick.Add(static_cast<Popups::Popup*>(popup), &Popups::Popup::Escape);

    namespace Icons = Art;
    // Shared by reference with the lambda below, which moves it down one ROW_PITCH per call. The
    // order of the calls is therefore the order of the rows on screen.
    float y = -128;
    auto row = [&](const std::string& name, std::string_view icon, const std::string& label, Role role) {
        ShellScene::Row r = ShellScene::ListRow(parts.window, name, icon, label, y, ROW_WIDTH, role);
        y -= ROW_PITCH;
        return r.control;
    };
    popup->bgm1Toggle = Kit::Switch(row("Bgm1 Row", Icons::ShellArtNames::MUSIC, "배경음악 1", Role::Primary), "bgm1Toggle");
    popup->bgm2Toggle = Kit::Switch(row("Bgm2 Row", Icons::ShellArtNames::MUSIC, "배경음악 2", Role::Primary), "bgm2Toggle");
    // The switch repeats the row's own icon for its on side and shows a cross for off.
    popup->efxToggleController = SlidingSwitch(row("Efx Row", Icons::ShellArtNames::SPEAKER, "효과음", Role::Success),
                                               "efxToggleController", Icons::ShellArtNames::SPEAKER, Icons::ShellArtNames::CLOSE);
    popup->vibrationToggleController =
        SlidingSwitch(row("Vibration Row", Icons::ShellArtNames::VIBRATION, "진동", Role::Success), "vibrationToggleController",
                      Icons::ShellArtNames::VIBRATION, Icons::ShellArtNames::CLOSE);
    popup->darkModeToggleController =
        SlidingSwitch(row("Dark Mode Row", Icons::ShellArtNames::MOON, "다크 모드", Role::Accent), "darkModeToggleController",
                      Icons::ShellArtNames::MOON, Icons::ShellArtNames::SUN);

    // Half its height of 80 plus Spacing::L puts the button's lower edge exactly Spacing::L above
    // the window's bottom.
    Button* google =
        ShellScene::IconTextButton(parts.window, "googleLoginButton", Art::ShellArtNames::GOOGLE, "Google 로그인",
                                   {ROW_WIDTH, 80}, {0, 40 + Kit::Spacing::L}, Kit::ButtonStyle::Secondary, {0.5f, 0});
    google->onClick.Add(popup, &OptionPopup::OnGoogleLoginButtonClick);
    popup->googleLoginButton = google->GetNode();
    Kit::LabelStyle linked;
    linked.size = Kit::TypeScale::LABEL;
    linked.role = Role::InkMuted;
    // LabelAt returns the text component, so the call climbs from the text's node to its parent.
    // That parent is what gets stored and switched off.
    popup->googleLinkedText = Kit::LabelAt(parts.window, "googleLinkedText", "Google 계정에 연결되어 있습니다", {0.5f, 0},
                                           {0, 56}, {ROW_WIDTH, 40}, linked)
                                  ->GetNode()
                                  ->Parent();
    // The linked line sits in the same area as the sign-in button, so the popup starts with the
    // button alone.
    popup->googleLinkedText->SetActive(false);

    scene.AddPopup(popup);
    Kit::CheckSetInScene("Option Popup",
                         {GV_SCENE_FIELD(popup, window), GV_SCENE_FIELD(popup, bgm1Toggle), GV_SCENE_FIELD(popup, bgm2Toggle),
                          GV_SCENE_FIELD(popup, efxToggleController), GV_SCENE_FIELD(popup, vibrationToggleController),
                          GV_SCENE_FIELD(popup, darkModeToggleController), GV_SCENE_FIELD(popup, googleLoginButton)});
}
