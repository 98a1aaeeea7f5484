#pragma once
#include <array>

#include "engine/Component.h"
#include "engine/Node.h"

namespace Quillhaven {

// Two copies of a picture side by side, moving left forever (name of the field spelled so).
class ScrollingImage : public Engine::Component {
public:
    std::array<Engine::Node*, 2> transfromsToScroll{};
    bool playOnAwake = false;
    float moveSpeed = 0;
    float width = 0;
    bool isPlaying = false;

    void Play();
    void Awake() override;
    void Update() override;
};

}  // namespace Quillhaven
