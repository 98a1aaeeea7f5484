#pragma once
#include <functional>
#include <memory>

namespace Quillhaven {

// Runs `action` on the next frame unless `alive` has gone false or expired by then. Used where an
// animation has nothing left to play but its callback must still come from the frame loop.
void CallNextFrame(std::weak_ptr<bool> alive, std::function<void()> action);

}  // namespace Quillhaven
