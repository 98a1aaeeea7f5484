#pragma once
#include "engine/Component.h"

namespace Quillhaven::Crossword::UI {

class DailyCommonsensePopup;

// On the title screen: opens the daily word, or starts its load when nothing is loaded yet, or
// tells the player to check the connection. A load the player asked for that ends with nothing
// is answered with the warning popup and its retry.
class DailyCommonsenseLoader : public Engine::Component {
public:
    static constexpr const char* LOADING_TOAST = "오늘의 상식을 불러오는 중이에요";
    // A load that ends sooner needs no word of it (a server that is down answers at once).
    static constexpr float LOADING_TOAST_DELAY = 0.8f;

    void Show();
    void Update() override;
    void OnDisable() override;

private:
    // A load runs that the player asked for: its end is answered (the word, or the warning).
    bool answerPending = false;
    // The load came from the warning's retry: open the word as soon as it is in.
    bool openWhenLoaded = false;
    float pendingSeconds = 0;
    bool toasted = false;
    void Open(bool wordPopup, bool serverFailed = false);
    void Retry();
    static DailyCommonsensePopup* Popup();
};

}  // namespace Quillhaven::Crossword::UI
