#pragma once
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "foundation/ObjectPool.h"

namespace Quillhaven {

// Shows a scene pool at work: A takes an item, B returns the last taken, C disposes all,
// R returns all.
class ObjPoolSample : public Engine::Component {
public:
    NodeTemplate origin;  // set in the scene

    void Start() override;
    void Update() override;

    GameObjPool* Pool() const { return gop.get(); }
    const std::vector<Engine::Node*>& Taken() const { return usingItems; }

private:
    std::unique_ptr<GameObjPool> gop;
    std::vector<Engine::Node*> usingItems;  // used as a stack
};

}  // namespace Quillhaven
