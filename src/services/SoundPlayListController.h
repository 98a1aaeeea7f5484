#pragma once
#include <functional>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "foundation/EventList.h"
#include "services/SoundPlayList.h"

namespace Quillhaven {

// Puts the two music tracks into the play list or takes them out, following the settings'
// UseBgm1 and UseBgm2 switches.
class SoundPlayListController : public Engine::Component {
public:
    // Where the two switches come from: the player's settings (SettingsSwitches()) unless a test
    // puts its own in. An empty switch counts as on and never changes.
    struct MusicSwitches {
        std::function<bool()> useBgm1;
        std::function<bool()> useBgm2;
        std::function<EventList<bool>*()> useBgm1Changed;
        std::function<EventList<bool>*()> useBgm2Changed;
    };
    static MusicSwitches& Switches();
    static MusicSwitches SettingsSwitches();

    Engine::AudioClipPtr bgm1;
    Engine::AudioClipPtr bgm2;
    SoundPlayList* soundPlayList = nullptr;

    void OnUseBgm1Changed(bool value);
    void OnUseBgm2Changed(bool value);

    void Start() override;
    void OnDestroy() override;

private:
    EventList<bool>* subscribedBgm1 = nullptr;
    EventList<bool>* subscribedBgm2 = nullptr;
};

}  // namespace Quillhaven
