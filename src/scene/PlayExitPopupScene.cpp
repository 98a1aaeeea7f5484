// The question before a stage is left: leave (the progress is saved) or go on playing.
#include "crossword/PlayExitPopup.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"
#include "scene/StagesScene.h"

using namespace Engine;
using namespace Quillhaven;
using Quillhaven::Crossword::UI::PlayExitPopup;

void BuildPlayExitPopup(MainScene& scene) {
    Kit::PopupParts parts = Kit::PopupRoot(scene.popupHolder, "Play Exit Popup", {464, 300}, "잠깐만요!");
    // Left inactive, so waking the main root does not bring the question up.
    parts.root->SetActive(false);
    auto* popup = parts.root->AddComponent<PlayExitPopup>();
    popup->window = parts.window;
    // The popup keeps this text through mentText; its wording is not set here.
    popup->mentText = StagesScene::PopupMessage(parts.window, "mentText", {0, -128}, {400, 80});

    // Left leaves and right continues. The handlers are attached by side, not by name, so this
    // order and the two lines below must change together.
    StagesScene::ButtonPair buttons =
        StagesScene::PopupButtons(parts.window, "exitButton", "나가기", "continueButton", "계속하기");
    buttons.left->onClick.Add(popup, &PlayExitPopup::OnExitButtonClick);
    buttons.right->onClick.Add(popup, &PlayExitPopup::OnContinueButtonClick);

    scene.AddPopup(popup);
    Kit::CheckSetInScene("Play Exit Popup", {GV_SCENE_FIELD(popup, window), GV_SCENE_FIELD(popup, mentText)});
}
