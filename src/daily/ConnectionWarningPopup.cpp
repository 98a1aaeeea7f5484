#include "daily/ConnectionWarningPopup.h"

#include "framework/ButtonSound.h"
#include "framework/PopupMgr.h"

namespace Quillhaven::Crossword::UI {

void ConnectionWarningPopup::SetServerFailed(bool serverFailed) {
    if (messageText) messageText->SetText(serverFailed ? NO_ANSWER_TEXT : NO_NETWORK_TEXT);
}

void ConnectionWarningPopup::OnRetryButtonClick() {
    ButtonSound::Play();
    // A copy: the retry may open this popup again and set a new callback while this one runs.
    std::function<void()> retry = onRetry;
    // Closed at once, so the retry may open it again (still offline) without meeting its slide-out.
    Popups::PopupMgr::Instance()->Exit(popupID, {});
    if (retry) retry();
}

}  // namespace Quillhaven::Crossword::UI
