#pragma once
#include "foundation/EventList.h"

namespace Quillhaven::Popups {

class Popup;

// Something that plays forward (show) and backward (hide) and says when each has finished:
// OnAnimationStart when the show has completed, OnAnimationEnd when the hide has.
class IAnimation {
public:
    virtual ~IAnimation() = default;
    virtual EventList<>& OnAnimationStart() = 0;
    virtual EventList<>& OnAnimationEnd() = 0;
    virtual void PlayForward() = 0;
    virtual void PlayBackward() = 0;
};

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

// A popup's show/hide animation; made per opening, owned by the popup.
class IPopupAnimation : public IAnimation, public IDisposable {
public:
    virtual void Init(Popup* popup) = 0;
    // False while the popup is still moving in or out: a tap there would not land on what it aims at.
    virtual bool Settled() const { return true; }
};

}  // namespace Quillhaven::Popups
