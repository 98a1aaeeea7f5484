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
// folder or an unreadable file is logged and left out.
std::vector<TextAsset> LoadTextAssetsFromFolder(const std::string& folder);

}  // namespace Quillhaven::Crossword
