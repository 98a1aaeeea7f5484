#pragma once
#include "engine/Event.h"

namespace Quillhaven {
// Every event of the game is an ordered list of callbacks (see engine/Event.h for the rules).
template <class... Args>
using EventList = Engine::Event<Args...>;

// Empty base of the data that events with a sender carry.
struct EventArgs {};
}  // namespace Quillhaven
