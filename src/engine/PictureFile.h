#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Sprite.h"

namespace Engine {

// A file of pictures made by code, so they need not be made again on the next start. The file
// carries the key it was written under (the version of the code that made the pictures and how
// they were made) and a checksum: a file with another key, cut short or changed is not used.
namespace PictureFile {

using Pictures = std::vector<std::pair<std::string, SpritePtr>>;

// The pictures, or nothing when the file is missing, unreadable, written under another key or
// damaged (the caller makes them again and writes them).
std::optional<Pictures> Read(const std::string& path, const std::string& key);
// Writes them atomically (a reader never sees half a file); false on failure (logged).
bool Write(const std::string& path, const std::string& key, const Pictures& pictures);

}  // namespace PictureFile

}  // namespace Engine
