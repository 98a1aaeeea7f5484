#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "wordplay/CrosswordMap.h"

namespace Quillhaven::Crossword {

// One reason a map cannot be played.
struct MapFault {
    std::string fileName;
    std::string message;
    std::string ToString() const { return fileName.empty() ? message : fileName + ": " + message; }
};

// Checks a map document the way the catalogue does before a stage may be opened: valid JSON with
// members of the right types, at least one word, no empty word, every letter on the 10 x 9 board,
// direction 1 or 2, category 1-10, distinct word texts, and equal letters where an across and a
// down word share a cell. Needs no scene, so the content tools run it on every shipped map.
// The map as read is left in parsed when one is given (the catalogue reads each map once).
std::vector<MapFault> ValidateCrosswordMap(std::string_view jsonText, std::string_view fileName, CrosswordMap* parsed = nullptr);

// The same content rules on a map already read (faults carry no file name).
std::vector<MapFault> ValidateCrosswordMap(const CrosswordMap& map);

// All faults as one line: "fault; fault; ...".
std::string JoinFaults(const std::vector<MapFault>& faults);

}  // namespace Quillhaven::Crossword
