#include "daily/DailyCommonsensePopup.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include "BuildSettings.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "foundation/TaskRunner.h"
#include "foundation/UIExtension.h"
#include "framework/ButtonSound.h"
#include "hud/TopUIController.h"
#include "persistence/SaveMgr.h"
#include "services/Wallet.h"

namespace Quillhaven::Crossword::UI {

using namespace Engine;

namespace {

std::string& BaseUrlSetting() {
    static std::string url = BuildSettings::CONTENT_BASE_URL;
    return url;
}

float& TimeoutSetting() {
    static float seconds = BuildSettings::DAILY_REQUEST_TIMEOUT_SECONDS;
    return seconds;
}

float& DeadlineSetting() {
    static float seconds = BuildSettings::DAILY_LOAD_DEADLINE_SECONDS;
    return seconds;
}

// "http://host/" names the same server as "http://host".
std::string WithoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

void SetButtonState(Button* button, bool interactable) {
    if (!button) return;
    button->SetInteractable(interactable);
    if (button->targetGraphic) UIExtension::SetAlpha(button->targetGraphic, interactable ? 1.f : 0.5f);
}

}  // namespace

std::string DailyCommonsensePopup::GET_REWARD_TIME() {
    return PlayerPrefs::GetString(GET_REWARD_TIME_KEY, GET_REWARD_TIME_DEFAULT);
}

void DailyCommonsensePopup::SetGET_REWARD_TIME(const std::string& day) {
    PlayerPrefs::SetString(GET_REWARD_TIME_KEY, day);
    PlayerPrefs::Save();  // a reward taken must stay taken, whatever happens next
}

std::string DailyCommonsensePopup::BaseUrl() { return BaseUrlSetting(); }
void DailyCommonsensePopup::SetBaseUrl(std::string url) { BaseUrlSetting() = std::move(url); }
std::string DailyCommonsensePopup::URL_PATH() { return WithoutTrailingSlash(BaseUrl()) + "/crossword"; }
float DailyCommonsensePopup::RequestTimeoutSeconds() { return TimeoutSetting(); }
void DailyCommonsensePopup::SetRequestTimeoutSeconds(float seconds) { TimeoutSetting() = seconds; }
float DailyCommonsensePopup::LoadDeadlineSeconds() { return DeadlineSetting(); }
void DailyCommonsensePopup::SetLoadDeadlineSeconds(float seconds) { DeadlineSetting() = seconds; }

DailyCommonsensePopup::~DailyCommonsensePopup() { *alive = false; }

std::string DailyCommonsensePopup::TodayKoreaDateToString() const { return DailyFile::FormatDay(TodayKoreaDateTime); }

bool DailyCommonsensePopup::getTodayRward() const {
    // The save's own mark counts too: it is written with the coins, the preference after them.
    std::string today = TodayKoreaDateToString();
    return GET_REWARD_TIME() == today || Save::SaveMgr::Instance().GetRewardTime() == today;
}

Task DailyCommonsensePopup::LoadTodayDate() {
    auto stillHere = alive;
    auto request = WebRequest::Get(WithoutTrailingSlash(BaseUrl()) + "/");
    request->timeoutSeconds = RequestTimeoutSeconds();
    co_await request->SendWebRequest();
    if (!*stillHere) co_return;
    if (request->IsNetworkError() || request->IsHttpError()) {
        Log::Info("Daily word: no date from the content server (" +
                  (request->Error().empty() ? "HTTP " + std::to_string(request->ResponseCode()) : request->Error()) + ")");
        co_return;
    }
    std::string header = request->GetResponseHeader("date");
    if (header.empty()) {
        Log::Info("Daily word: the content server sent no Date header");
        co_return;
    }
    auto time = DailyFile::ParseHttpDate(header);
    if (!time) {
        Log::Info("Daily word: the content server's Date header \"" + DailyFile::CleanText(header, false) +
                  "\" is not an HTTP date");
        co_return;
    }
    TodayKoreaDateTime = *time + std::chrono::hours{9};  // Korea Standard Time, no daylight saving
    isLoadTodayDate = true;
}

Task DailyCommonsensePopup::LoadCommonSenseAsync() {
    auto stillHere = alive;
    if (isProgressing) {
        // Two loads would clear and fill one list: wait for the running one instead.
        // A named wait: GCC 12 destroys a temporary awaiter in a co_await twice (here the
        // shared token it captures would be released twice).
        WaitWhile running([this, stillHere] { return *stillHere && isProgressing; });
        co_await running;
        co_return;
    }
    isProgressing = true;
    co_await TaskRunner::StartStaticTask(LoadTodayDate());
    if (!*stillHere) co_return;
    if (!isLoadTodayDate) {
        isProgressing = false;
        co_return;
    }
    std::vector<DailyCommonsense> loaded;
    std::string folder = URL_PATH();
    for (int i = DAY_COUNT - 1; i >= 0; --i) {
        std::string day = DailyFile::FormatDay(TodayKoreaDateTime - std::chrono::days{i});
        std::string url = folder;
        url.append("/").append(day).append(".txt");
        auto request = WebRequest::Get(std::move(url));
        request->timeoutSeconds = RequestTimeoutSeconds();
        co_await request->SendWebRequest();
        if (!*stillHere) co_return;
        // Only a 200 carries the day's file: a redirect without a target or an empty 204 is no word.
        if (request->IsNetworkError() || request->IsHttpError() || !request->IsDone() || request->ResponseCode() != 200) continue;
        DailyCommonsense entry;
        entry.date = day;
        std::string reason;
        if (!DailyFile::Parse(request->Text(), entry.word, entry.meaning, &reason)) {
            std::string line = "Daily word ";
            line.append(day).append(": ").append(reason).append("; the day is left out");
            Log::Warning(line);
            continue;
        }
        loaded.push_back(std::move(entry));
        if (i == 0 && !getTodayRward()) READY_TO_DAY_COMMONSENSE_AND_NOT_GET_TODAY_REWARD = true;
    }
    // Swapped in whole, so an open popup never pages through a half-filled list.
    dailyCommonsenses = std::move(loaded);
    if (curPage >= MaxPage()) curPage = MaxPage() - 1;
    if (curPage < 0) curPage = 0;
    isProgressing = false;
}

Task DailyCommonsensePopup::LoadCommonSenseWithin(float seconds) {
    // Each request has its own limit, but nine of them one after another could still hold the
    // caller for minutes: the wait as a whole has one deadline, in real time as the requests are.
    auto until = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                        std::chrono::duration<double>(std::max(seconds, 0.0f)));
    TaskHandle load = TaskRunner::StartStaticTask(LoadCommonSenseAsync());
    WaitUntil over([load, until] { return load.IsDone() || std::chrono::steady_clock::now() >= until; });
    co_await over;
    if (!load.IsDone()) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", static_cast<double>(seconds));
        Log::Info(std::string("Daily word: not loaded within ") + limit + " s; it goes on loading behind the title");
    }
}

void DailyCommonsensePopup::Enter(const Popups::ArgList& args) {
    Popup::Enter(args);
    if (IsLoaded()) SetPage(MaxPage() - 1);
}

void DailyCommonsensePopup::SetPage(int page) {
    if (page < 0 || page >= MaxPage()) return;
    curPage = page;
    const DailyCommonsense& e = dailyCommonsenses[static_cast<std::size_t>(page)];
    if (wordText) wordText->SetText(e.word);
    if (meaningText) meaningText->SetText(e.meaning);
    if (dateText) dateText->SetText(DailyFile::DayWithSlashes(e.date));
    ContentSizeUpdated();
    SetButtonState(nextButton, curPage + 1 < MaxPage());
    SetButtonState(prevButton, curPage - 1 >= 0);
    bool hidden = e.date == TodayKoreaDateToString() && !getTodayRward();
    if (wordText) wordText->GetNode()->SetActive(!hidden);
    if (questionMarkObject) questionMarkObject->SetActive(hidden);
}

void DailyCommonsensePopup::ContentSizeUpdated() {
    if (!meaningText) return;
    Node* n = meaningText->GetNode();
    n->SetSizeWithCurrentAnchors(1, meaningText->PreferredHeight());
}

void DailyCommonsensePopup::OnNextButtonClick() {
    SetPage(curPage + 1);
    ButtonSound::Play();
}

void DailyCommonsensePopup::OnPrevButtonClick() {
    SetPage(curPage - 1);
    ButtonSound::Play();
}

void DailyCommonsensePopup::OnZoomButtonClick() {
    bool wasZoomed = isZoomed;
    isZoomed = !isZoomed;
    if (wasZoomed)
        OffZoomText();
    else
        OnZoomText();
    ButtonSound::Play();
}

void DailyCommonsensePopup::OnZoomText() {
    if (meaningText) meaningText->fontSize = ZOOM_FONT_SIZE;
    ContentSizeUpdated();
    if (zoomImageSwap) zoomImageSwap->SetSprite(false, false);
}

void DailyCommonsensePopup::OffZoomText() {
    if (meaningText) meaningText->fontSize = BASIC_FONT_SIZE;
    ContentSizeUpdated();
    if (zoomImageSwap) zoomImageSwap->SetSprite(true, false);
}

void DailyCommonsensePopup::GetTodayReward() {
    // Only today's hidden word pays, and only once a server day.
    if (!isLoadTodayDate || getTodayRward()) return;
    // The coins and the day they pay for reach save.dat in one write; the preference follows. A
    // kill between the two leaves the reward paid and marked in the save, so it is not offered
    // again; a kill before leaves neither.
    const std::string today = TodayKoreaDateToString();
    Wallet::Instance().Earn(REWARD_COIN, Wallet::Reason::DailyWord, [&] { Save::SaveMgr::Instance().SetRewardTime(today); });
    SetGET_REWARD_TIME(today);
    if (wordText) wordText->GetNode()->SetActive(true);
    Vector3 from = questionMarkObject ? questionMarkObject->Position() : Vector3{};
    if (questionMarkObject) questionMarkObject->SetActive(false);
    READY_TO_DAY_COMMONSENSE_AND_NOT_GET_TODAY_REWARD = false;
    if (auto* bar = TopUIController::Instance()) bar->PlayCoinFlyAnimation(from, REWARD_COIN, REWARD_COIN_DIVISION, false);
    ButtonSound::Play();
}

}  // namespace Quillhaven::Crossword::UI
