// A message with one continue button (the word-matching quiz tells its results with it).
#include "hud/MessagePopup.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"
#include "scene/StagesScene.h"

using namespace Engine;
using namespace Quillhaven;
using Quillhaven::Crossword::UI::MessagePopup;

// Builds the popup inactive so that its fields and click handler are in place before it wakes.
void BuildMessagePopup(MainScene& scene) {
    Kit::PopupParts parts = Kit::PopupRoot(scene.popupHolder, "Message Popup", {464, 300}, "알림");
    parts.root->SetActive(false);
    auto* popup = parts.root->AddComponent<MessagePopup>();
    popup->window = parts.window;
    // Centred 128 below the window's top and 80 high, the text covers 88 to 168 of the 300 units.
    popup->mentText = StagesScene::PopupMessage(parts.window, "mentText", {0, -128}, {400, 80});

    // Of the returned pair only the left button gets a handler.
    StagesScene::ButtonPair buttons = StagesScene::PopupButtons(parts.window, "continueButton", "계속하기", "", "");
    buttons.left->onClick.Add(popup, &MessagePopup::OnContinueButtonClick);

    scene.AddPopup(popup);
    Kit::CheckSetInScene("Message Popup", {GV_SCENE_FIELD(popup, window), GV_SCENE_FIELD(popup, mentText)});
}
