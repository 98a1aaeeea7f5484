#pragma once
#include "engine/Event.h"

namespace Quillhaven {
// Every event of the game is an ordered list of callbacks (see engine/Event.h for the rules).
template <class... Args>
using EventList = Engine::Event<Args...>;
}  // namespace Quillhaven
