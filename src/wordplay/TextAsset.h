#pragma once
#include <string>
#include <vector>

namespace Quillhaven::Crossword {

// A shipped text document: its file name (without folder) and its whole text.
struct TextAsset {
    std::string name;
    std::string text;
};

// Every ".json" file of a folder, in file-name order ("0001.json", "0002.json", ...). A missing
// folder is logged and gives no assets; an unreadable file is logged and kept with an empty text.
std::vector<TextAsset> LoadTextAssetsFromFolder(const std::string& folder);

}  // namespace Quillhaven::Crossword
