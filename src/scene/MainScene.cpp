/*
 * Assembles the main scene under one inactive root: the holders, then the managers, then the
 * listed parts, and wakes it at the end. Parts queue their screens and popups through AddScreen
 * and AddPopup, which write straight into the managers, so holders and managers must exist before
 * the first part runs. One record of the last build is kept and handed out while its Scene is
 * still the current one.
 */
#include "scene/MainScene.h"

#include <memory>

#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "scene/Kit.h"

namespace Quillhaven {

using namespace Engine;

namespace {

// One scene at a time; a new Scene (each test's) makes the old record stale.
std::unique_ptr<MainScene> current;
Scene* currentOwner = nullptr;

}  // namespace

void MainScene::AddScreen(GameScreens::GameScreen* screen) const { screenMgr->screens.push_back(screen); }
void MainScene::AddPopup(Popups::Popup* popup) const { popupMgr->popups.push_back(popup); }

MainScene& BuildMainScene(const MainSceneOptions& options) {
    // Replaces the previous record, so a reference returned by an earlier build dangles from here
    // on.
    current = std::make_unique<MainScene>();
    currentOwner = &Scene::Current();
    MainScene& ms = *current;
    ms.options = options;
    ms.root = Scene::Current().CreateRoot("Main");
    ms.root->AddComponent<Canvas>();
    ms.root->SetActive(false);  // components wake once everything is in place
    ms.screenHolder = Kit::Stretch(ms.root, "Screens");
    ms.topBarHolder = Kit::Stretch(ms.root, "Top");
    ms.popupHolder = Kit::Stretch(ms.root, "Popups");
    ms.overlay = Kit::Stretch(ms.root, "Overlay");

    Node* managers = ms.root->CreateChild("Managers");
    ms.screenMgr = managers->AddComponent<GameScreens::ScreenMgr>();
    ms.screenMgr->screenHolder = ms.screenHolder;
    ms.popupMgr = managers->AddComponent<Popups::PopupMgr>();
    ms.popupMgr->popupHolder = ms.popupHolder;

    // Each list entry expands to a builder's address, those of ScreensAndPopups.inc first. The
    // closing nullptr keeps the array valid even with empty lists; the loop skips it.
    static constexpr ScenePart PARTS[] = {
#define GV_SCENE_PART(builder) &(builder),
#define GV_SCREEN(name, number, builder) GV_SCENE_PART(builder)
#define GV_POPUP(name, number, builder) GV_SCENE_PART(builder)
#include "framework/ScreensAndPopups.inc"
#include "scene/MainSceneParts.inc"
#undef GV_POPUP
#undef GV_SCREEN
#undef GV_SCENE_PART
        nullptr};
    for (ScenePart part : PARTS)
        if (part) part(ms);

    ms.root->SetActive(true);
    GameScreens::ScreenMgr::Instance();
    Popups::PopupMgr::Instance();
    return ms;
}

MainScene* CurrentMainScene() { return currentOwner == &Scene::Current() ? current.get() : nullptr; }

}  // namespace Quillhaven
