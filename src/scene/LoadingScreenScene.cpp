// The loading screen: the logo popping in, and a quiet line while the game gets ready.
#include "framework/ScaleTweenAnimation.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"
#include "scene/ShellScene.h"
#include "shell/LoadingScreen.h"

using namespace Engine;
using namespace Quillhaven;
using Kit::Role;
using Quillhaven::Crossword::UI::LoadingScreen;

void BuildLoadingScreen(MainScene& scene) {
    Node* root = Kit::ScreenRoot(scene.screenHolder, "Loading Screen");
    root->SetActive(false);
    auto* screen = root->AddComponent<LoadingScreen>();

    Node* logo = ShellScene::Logo(root, "titleAnimation", {0.5f, 0.5f}, {0, 90}, 132);
    screen->titleAnimation = logo->AddComponent<GameScreens::ScaleTweenAnimation>();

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
