#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "crossword/CrosswordMap.h"

namespace Quillhaven::Tools {

struct LoadedMap {
    std::string path;
    std::string name;  // file name, for messages
    bool parsed = false;
    Crossword::CrosswordMap map;
};

// Map files of a folder in the game's stage order (file-name order).
std::vector<std::string> MapFilesIn(const std::string& dir, std::string& error);
LoadedMap LoadMap(const std::string& path);

// Checks files and folders of maps with the game's own map checker and the layout rules; a folder
// is a catalogue and also gets the level and naming rules. Prints one line per fault, naming the
// file; returns the number of faults.
int CheckMaps(const std::vector<std::string>& paths, std::ostream& out);
// Per-map figures and the catalogue's totals.
void ReportMaps(const std::vector<LoadedMap>& maps, std::ostream& out);
// Writes 0001.json … into a folder and removes numbered maps left from a longer catalogue.
bool WriteCatalogue(const std::string& dir, const std::vector<Crossword::CrosswordMap>& maps, std::string& error);

}  // namespace Quillhaven::Tools
