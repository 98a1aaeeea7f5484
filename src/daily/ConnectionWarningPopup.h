#pragma once
#include <functional>

#include "engine/Widgets.h"
#include "framework/Popup.h"

namespace Quillhaven::Crossword::UI {

// Says why the day's word cannot come now (no network, or the content server did not answer) and
// offers to ask again.
class ConnectionWarningPopup : public Popups::Popup {
public:
    static constexpr const char* NO_NETWORK_TEXT = "인터넷에 연결되어 있지 않습니다.\n연결을 확인한 뒤 다시 시도해 주세요.";
    static constexpr const char* NO_ANSWER_TEXT = "오늘의 상식을 불러오지 못했습니다.\n잠시 후 다시 시도해 주세요.";

    // Set in the scene.
    Engine::Text* messageText = nullptr;
    Engine::Button* retryButton = nullptr;
    // Called after the popup has closed on a retry; set by whoever opens it.
    std::function<void()> onRetry;

    void SetServerFailed(bool serverFailed);
    void OnRetryButtonClick();
};

}  // namespace Quillhaven::Crossword::UI
