#include "daily/DailyCommonsenseLoader.h"

#include <memory>

#include "daily/DailyCommonsensePopup.h"
#include "engine/PhoneToolkit.h"
#include "foundation/TaskRunner.h"
#include "framework/MoveTweenPopupAnimation.h"
#include "framework/PopupMgr.h"

namespace Quillhaven::Crossword::UI {

using Popups::MoveTweenPopupAnimation;
using Popups::PopupID;
using Popups::PopupMgr;

void DailyCommonsenseLoader::Show() {
    PopupMgr* popups = PopupMgr::Instance();
    if (!popups) return;
    PopupID id = PopupID::InternetConnectionWarning;
    if (Engine::Platform::Device().InternetReachability() != Engine::NetworkReachability::NotReachable) {
        auto* popup = dynamic_cast<DailyCommonsensePopup*>(popups->GetPopupById(PopupID::DailyCommonSense));
        if (!popup) return;
        if (!popup->IsLoaded()) {
            // Nothing to show yet: load now (unless a load is running), a later Show() opens it.
            if (!popup->isProgressing) TaskRunner::StartStaticTask(popup->LoadCommonSenseAsync());
            return;
        }
        id = PopupID::DailyCommonSense;
    }
    if (!popups->GetPopupById(id)) return;
    popups->EnterWithAnimation(
        id, std::make_unique<MoveTweenPopupAnimation>(MoveTweenPopupAnimation::MoveDirection::BottonToCenter, 0.5f), {});
}

}  // namespace Quillhaven::Crossword::UI
