/*
 * Show() either opens a popup at once or sets answerPending, and Update() then polls the daily
 * popup's isProgressing until the load ends. Both answer through Open(), whose warning leads back
 * by way of Retry() to Show(). OnDisable() drops the pending answer but leaves the load running.
 */
#include "daily/DailyCommonsenseLoader.h"

#include <memory>

#include "daily/ConnectionWarningPopup.h"
#include "daily/DailyCommonsensePopup.h"
#include "engine/PhoneToolkit.h"
#include "engine/Time.h"
#include "foundation/TaskRunner.h"
#include "framework/MoveTweenPopupAnimation.h"
#include "framework/PopupMgr.h"

namespace Quillhaven::Crossword::UI {

using Popups::PopupID;
using Popups::PopupMgr;

DailyCommonsensePopup* DailyCommonsenseLoader::Popup() {
    PopupMgr* popups = PopupMgr::Instance();
    return popups ? dynamic_cast<DailyCommonsensePopup*>(popups->GetPopupById(PopupID::DailyCommonSense)) : nullptr;
}

void DailyCommonsenseLoader::Show() {
    if (!PopupMgr::Instance()) return;
    if (Engine::Platform::Device().InternetReachability() == Engine::NetworkReachability::NotReachable) {
        Open(false);
        return;
    }
    auto* popup = Popup();
    if (!popup) return;
    if (!popup->IsLoaded()) {
        // Nothing to show yet: load now (unless a load is running), a later Show() opens it. If
        // that load ends with nothing, the player hears why instead of a button that does nothing.
        if (!popup->isProgressing) TaskRunner::StartStaticTask(popup->LoadCommonSenseAsync());
        // Another Show() during the same wait keeps the elapsed time, so it neither delays nor
        // repeats the toast.
        if (!answerPending) {
            pendingSeconds = 0;
            toasted = false;
        }
        answerPending = true;
        return;
    }
    Open(true);
}

void DailyCommonsenseLoader::Update() {
    if (!answerPending) return;
    auto* popup = Popup();
    if (!popup) return;
    if (popup->isProgressing) {
        // With frames of 0.3 s the sum goes 0.3, 0.6, 0.9, so the toast comes on the third.
        pendingSeconds += Engine::Time::unscaledDeltaTime;
        if (!toasted && pendingSeconds >= LOADING_TOAST_DELAY) {
            toasted = true;
            Engine::Platform::Device().ShowToast(LOADING_TOAST, false);
        }
        return;
    }
    answerPending = false;
    // Copied before the reset, since a successful load opens the word by itself only after a
    // retry.
    bool retried = openWhenLoaded;
    openWhenLoaded = false;
    if (!popup->IsLoaded())
        Open(false, true);
    else if (retried)
        Open(true);
}

void DailyCommonsenseLoader::OnDisable() {
    // Off the title: a load that ends now is not answered over another screen.
    answerPending = false;
    openWhenLoaded = false;
}

void DailyCommonsenseLoader::Open(bool wordPopup, bool serverFailed) {
    // Callers must have a manager: Show() tests for it, and Update() gets past Popup() only with
    // one.
    PopupMgr* popups = PopupMgr::Instance();
    PopupID id = wordPopup ? PopupID::DailyCommonSense : PopupID::InternetConnectionWarning;
    if (!popups->GetPopupById(id)) return;
    if (!wordPopup) {
        if (auto* warning = dynamic_cast<ConnectionWarningPopup*>(popups->GetPopupById(id))) {
            // Set at every opening, or a server failure's flag would linger into a later offline
            // warning.
            warning->SetServerFailed(serverFailed);
            // The popup keeps this callback and may outlive the loader, so the token is checked
            // before this is used.
            warning->onRetry = [this, alive = AliveToken()] {
                if (!alive.expired()) Retry();
            };
        }
    }
    popups->EnterWithAnimation(id, Popups::SlideFromBottom(0.5f), {});
}

void DailyCommonsenseLoader::Retry() {
    Show();
    if (answerPending) openWhenLoaded = true;
}

}  // namespace Quillhaven::Crossword::UI
