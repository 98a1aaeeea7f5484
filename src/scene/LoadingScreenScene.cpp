// The loading screen: the logo popping in, three dots that keep bouncing while the game gets
// ready (a slow sign-in must not look like a hang), and a quiet line.
#include <cmath>
#include <string>

#include "engine/Time.h"
#include "framework/ScaleTweenAnimation.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"
#include "scene/ShellScene.h"
#include "shell/LoadingScreen.h"

using namespace Engine;
using namespace Quillhaven;
using Kit::Role;
using Quillhaven::Crossword::UI::LoadingScreen;

namespace {

// Bounces its children one after another, in real time (nothing pauses it).
class WaitingDots : public Component {
public:
    static constexpr float PERIOD = 1.2f;  // seconds a dot takes to rise and fall
    static constexpr float RISE = 12;
    void Update() override {
        clock = std::fmod(clock + Time::unscaledDeltaTime, PERIOD);
        const int count = GetNode()->ChildCount();
        for (int i = 0; i < count; ++i) {
            float phase = clock / PERIOD - static_cast<float>(i) / static_cast<float>(count * 2);
            float lift = std::max(0.f, std::sin(2 * Mathf::PI * phase));
            Node* dot = GetNode()->GetChild(i);
            dot->anchoredPosition.y = lift * RISE;
            float s = 0.8f + 0.2f * lift;
            dot->localScale = {s, s, 1};
        }
    }

private:
    float clock = 0;
};

}  // namespace

void BuildLoadingScreen(MainScene& scene) {
    Node* root = Kit::ScreenRoot(scene.screenHolder, "Loading Screen");
    root->SetActive(false);
    auto* screen = root->AddComponent<LoadingScreen>();

    Node* logo = ShellScene::Logo(root, "titleAnimation", {0.5f, 0.5f}, {0, 90}, 132);
    screen->titleAnimation = logo->AddComponent<GameScreens::ScaleTweenAnimation>();

    Node* dots = Kit::Anchored(root, "Indicator", {0.5f, 0}, {0, 262}, {96, 40});
    for (int i = 0; i < 3; ++i)
        Kit::Fill(Kit::Anchored(dots, "Dot" + std::to_string(i), {0.5f, 0.5f}, {static_cast<float>(i - 1) * 30.f, 0}, {16, 16}),
                  Role::PrimaryInk, 8);
    dots->AddComponent<WaitingDots>();

    Kit::LabelStyle status;
    status.size = Kit::TypeScale::BODY;
    status.role = Role::InkMuted;
    Kit::LabelAt(root, "Status", "불러오는 중…", {0.5f, 0}, {0, 200}, {400, 40}, status);
    Kit::LabelStyle foot;
    foot.size = Kit::TypeScale::CAPTION;
    foot.role = Role::InkMuted;
    Kit::LabelAt(root, "Footnote", "Quillhaven", {0.5f, 0}, {0, 56}, {300, 30}, foot);

    scene.AddScreen(screen);
    Kit::CheckSetInScene("Loading Screen", {GV_SCENE_FIELD(screen, titleAnimation)});
}
