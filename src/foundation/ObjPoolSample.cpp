/*
 * Drives a pool of scene nodes from key presses, keeping its own stack of the nodes taken so that
 * the last one goes back first.
 */
#include "foundation/ObjPoolSample.h"

#include "engine/Input.h"

namespace Quillhaven {

void ObjPoolSample::Start() {
    gop = std::make_unique<GameObjPool>(std::make_shared<InstantiateObjectFactory<Engine::Node*>>(origin, GetNode()),
                                        ObjPoolData(GetNode(), 5));
}

void ObjPoolSample::Update() {
    using Engine::Input;
    using Engine::KeyCode;
    if (!gop) return;
    if (Input::GetKeyDown(KeyCode::A)) usingItems.push_back(gop->Pop());
    if (Input::GetKeyDown(KeyCode::B) && !usingItems.empty()) {
        gop->Push(usingItems.back());
        usingItems.pop_back();
    }
    if (Input::GetKeyDown(KeyCode::C)) {
        gop->DisposeAll();
        usingItems.clear();
    }
    if (Input::GetKeyDown(KeyCode::R)) {
        gop->ReturnAllObjectsToPool();
        // The pool holds these nodes as idle now; left here, B would push one a second time.
        usingItems.clear();
    }
}

}  // namespace Quillhaven
