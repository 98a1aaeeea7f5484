#pragma once
#include "engine/Component.h"

namespace Quillhaven::Crossword::UI {

// On the title screen: opens the daily word, or starts its load when nothing is loaded yet, or
// tells the player to check the connection.
class DailyCommonsenseLoader : public Engine::Component {
public:
    void Show();
};

}  // namespace Quillhaven::Crossword::UI
