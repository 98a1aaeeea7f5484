// The root object and the managers it relies on: the game manager with the app information,
// sound (effects and the music play list), the map catalogue, ads and the task runner.
#include "engine/Audio.h"
#include "engine/Resources.h"
#include "foundation/TaskRunner.h"
#include "hud/AppInfo.h"
#include "hud/TopUIController.h"
#include "scene/Art.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"
#include "scene/SoundBank.h"
#include "services/GoogleMobileAdsMgr.h"
#include "services/SoundMgr.h"
#include "services/SoundPlayList.h"
#include "services/SoundPlayListController.h"
#include "shell/GameMgr.h"
#include "wordplay/CrosswordMapManager.h"
#include "wordplay/TextAsset.h"

using namespace Engine;
using namespace Quillhaven;
using Quillhaven::Crossword::AppInfo;
using Quillhaven::Crossword::CrosswordMapManager;
using Quillhaven::Crossword::GameMgr;

namespace {

// Level handed to the music's AudioSource alone; the six effects made by Effect do not pass
// through it.
constexpr float MUSIC_VOLUME = 0.45f;

// Looks the clip up by name, so the SoundBank constants used below must match the names the clips
// are registered under.
SoundMgr::Sound Effect(const char* name) { return {Resources::LoadClip(name), 1}; }

}  // namespace

// Reads scene.screenMgr and scene.topBarHolder without a null check, so the screen manager and the
// top bar must be built before this runs.
void BuildRootObject(MainScene& scene) {
    Node* managers = scene.screenMgr->GetNode();

    Node* sound = managers->CreateChild("SoundMgr");
    auto* soundMgr = sound->AddComponent<SoundMgr>();
    soundMgr->button = Effect(SoundBank::BUTTON);
    soundMgr->rightAnswer = Effect(SoundBank::RIGHT_ANSWER);
    soundMgr->wrongAnswer = Effect(SoundBank::WRONG_ANSWER);
    soundMgr->success = Effect(SoundBank::SUCCESS);
    soundMgr->countDown = Effect(SoundBank::COUNT_DOWN);
    soundMgr->playSuccess = Effect(SoundBank::PLAY_SUCCESS);

    Node* music = managers->CreateChild("Music");
    auto* musicSource = music->AddComponent<AudioSource>();
    musicSource->SetVolume(MUSIC_VOLUME);
    music->AddComponent<SoundPlayList>();
    // The source, the play list and its controller share the one "Music" node.
    auto* playList = music->AddComponent<SoundPlayListController>();
    playList->bgm1 = Resources::LoadClip(SoundBank::BGM1);
    playList->bgm2 = Resources::LoadClip(SoundBank::BGM2);

    Node* maps = managers->CreateChild("CrosswordMapManager");
    auto* catalogue = maps->AddComponent<CrosswordMapManager>();
    catalogue->shippedMapFolder = CrosswordMapManager::ShippedMapFolder();
    catalogue->badgeSprites = Art::BadgeSprites();
    // The zero-level badge has a field of its own, apart from the list in badgeSprites.
    catalogue->ZeroLevelBadgeSprite = Resources::LoadSprite(Art::ArtNames::BADGE_ZERO);

    managers->CreateChild("GoogleMobileAdsMgr")->AddComponent<GoogleMobileAdsMgr>();
    managers->CreateChild("TaskRunner")->AddComponent<TaskRunner>();

    Node* root = managers->CreateChild("GameMgr");
    // AppInfo is created ahead of GameMgr on the same node, so its pointer is ready to be handed
    // over.
    auto* appInfo = root->AddComponent<AppInfo>();
    auto* game = root->AddComponent<GameMgr>();
    game->appInfo = appInfo;
    // The search starts at topBarHolder because the shop popup carries a TopUIController of its
    // own, with mainBar false; the game manager needs the one in the bar.
    game->topUIController = scene.topBarHolder->GetComponentInChildren<Crossword::UI::TopUIController>(true);
    // Comes last, since both fields must be assigned before they are passed on for checking.
    Kit::CheckSetInScene("GameMgr", {GV_SCENE_FIELD(game, topUIController), GV_SCENE_FIELD(game, appInfo)});
}
