#pragma once
#include <string>
#include <vector>

namespace Quillhaven::Crossword {

// A shipped text document: its file name (without folder) and its whole text, or the file it is
// read from when needed (path set, text empty: a catalogue of many maps keeps no texts).
struct TextAsset {
    std::string name;
    std::string text;
    std::string path = {};
};

// Every ".json" file of a folder, in file-name order ("0001.json", "0002.json", ...). A missing
// folder is logged and gives no assets; an unreadable file is logged and kept with an empty text.
std::vector<TextAsset> LoadTextAssetsFromFolder(const std::string& folder);
// The same files, named with their paths but not read.
std::vector<TextAsset> ListTextAssetsInFolder(const std::string& folder);
// The asset's text: its own, else its file's (logged and "" when the file cannot be read).
std::string ReadTextAsset(const TextAsset& asset);

}  // namespace Quillhaven::Crossword
