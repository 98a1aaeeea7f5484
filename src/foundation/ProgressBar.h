/*
 * Passes the given value on as the fill amount of a gauge image; without an image it does nothing.
 */
#pragma once
#include "engine/Component.h"
#include "engine/Widgets.h"

namespace Quillhaven {

class ProgressBar : public Engine::Component {
public:
    Engine::Image* frontGauge = nullptr;
    void SetProgress(float value) {
        if (frontGauge) frontGauge->SetFillAmount(value);
    }
};

}  // namespace Quillhaven
