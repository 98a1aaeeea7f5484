#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "daily/DailyCommonsense.h"
#include "engine/Node.h"
#include "engine/Task.h"
#include "engine/Widgets.h"
#include "foundation/ImageSwap.h"
#include "framework/Popup.h"

namespace Quillhaven::Crossword::UI {

// The daily common-sense word: the last eight days from the content server, one page a day, today
// last. Today's word hides behind a question mark until the player reveals it for 20 coins, once
// per server day.
class DailyCommonsensePopup : public Popups::Popup {
public:
    static constexpr int ZOOM_FONT_SIZE = 36;
    static constexpr int BASIC_FONT_SIZE = 24;
    static constexpr int REWARD_COIN = 20;
    static constexpr int REWARD_COIN_DIVISION = 4;
    static constexpr int DAY_COUNT = 8;
    static constexpr const char* GET_REWARD_TIME_KEY = "get_reward_time";
    // No day at all: a server whose clock says 1970-01-01 must still pay that day's reward.
    static constexpr const char* GET_REWARD_TIME_DEFAULT = "00000000";

    // Today's word was loaded and its reward not yet taken at load time (the title opens the popup
    // by itself then). Process-wide, never saved.
    static inline bool READY_TO_DAY_COMMONSENSE_AND_NOT_GET_TODAY_REWARD = false;  // NOLINT(readability-identifier-naming)

    // The day (yyyyMMdd) the reward was last taken, in the player preferences.
    static std::string GET_REWARD_TIME();                    // NOLINT(readability-identifier-naming)
    static void SetGET_REWARD_TIME(const std::string& day);  // NOLINT(readability-identifier-naming)

    // The content server's base URL (a build setting; the game's --content-url option and tests
    // replace it). The date request asks for BaseUrl() + "/".
    static std::string BaseUrl();
    static void SetBaseUrl(std::string url);
    // The folder of the daily files: the base URL followed by "/crossword".
    static std::string URL_PATH();  // NOLINT(readability-identifier-naming)
    // Every request of the load gives up after this long (connect and whole answer), so a silent
    // or dripping server cannot hold the loading screen.
    static float RequestTimeoutSeconds();
    static void SetRequestTimeoutSeconds(float seconds);
    // The loading screen waits this long (real time) for the whole load, all nine requests
    // together; then it goes on and the load finishes behind the title.
    static float LoadDeadlineSeconds();
    static void SetLoadDeadlineSeconds(float seconds);

    // Set in the scene.
    Engine::Button* nextButton = nullptr;
    Engine::Button* prevButton = nullptr;
    Engine::Text* wordText = nullptr;
    Engine::Text* meaningText = nullptr;
    Engine::Text* dateText = nullptr;
    ImageSwap* zoomImageSwap = nullptr;          // zoom-in picture activated, zoom-out deactivated
    Engine::Node* questionMarkObject = nullptr;  // covers today's word; the reward coins fly from it

    std::int32_t curPage = 0;
    bool isZoomed = false;
    std::chrono::sys_seconds TodayKoreaDateTime{};  // NOLINT(readability-identifier-naming)
    std::vector<DailyCommonsense> dailyCommonsenses;
    // True from the start to the end of a load: a second load waits for the running one.
    bool isProgressing = false;

    bool IsLoadTodayDate() const { return isLoadTodayDate; }
    std::string TodayKoreaDateToString() const;
    bool getTodayRward() const;  // NOLINT(readability-identifier-naming): today's reward is already taken
    int MaxPage() const { return static_cast<int>(dailyCommonsenses.size()); }
    bool IsLoaded() const { return !dailyCommonsenses.empty(); }

    // Loads the date, then the eight days oldest first; the caller may wait for its end.
    Engine::Task LoadCommonSenseAsync();
    // Starts LoadCommonSenseAsync on the global task runner and ends when it has ended or after
    // `seconds` of real time, whichever comes first; a load still running goes on by itself.
    Engine::Task LoadCommonSenseWithin(float seconds);
    // Asks the server's clock: TodayKoreaDateTime := its Date header + 9 hours.
    Engine::Task LoadTodayDate();

    void Enter(const Popups::ArgList& args) override;
    void SetPage(int page);
    void OnNextButtonClick();
    void OnPrevButtonClick();
    void OnZoomButtonClick();
    void OnZoomText();
    void OffZoomText();
    void ContentSizeUpdated();
    // The reveal: today's word shows and 20 coins fly to the counter (saved at once).
    void GetTodayReward();

    ~DailyCommonsensePopup() override;

private:
    bool isLoadTodayDate = false;
    // Coroutines of this popup check it after every wait: the popup may go before they end.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Quillhaven::Crossword::UI
