#pragma once
#include <string>

namespace Quillhaven::Crossword {

// Booleans in the player preferences as the integers 1 and 0; any non-zero integer reads as true.
class PlayerPrefsDatas {
public:
    PlayerPrefsDatas() = delete;

    static bool GetBoolData(const std::string& key, bool defaultValue);
    // Not flushed: the value reaches disk with the next flush of the player preferences.
    static void SetBoolData(const std::string& key, bool value);
};

}  // namespace Quillhaven::Crossword
