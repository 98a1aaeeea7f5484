/*
 * Stores a boolean as an integer preference and passes the default through the same conversion, so
 * both directions agree on 1 and 0.
 */
#include "persistence/PlayerPrefsDatas.h"

#include "engine/PlayerPrefs.h"

namespace Quillhaven::Crossword {

bool PlayerPrefsDatas::GetBoolData(const std::string& key, bool defaultValue) {
    return Engine::PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) != 0;
}

void PlayerPrefsDatas::SetBoolData(const std::string& key, bool value) { Engine::PlayerPrefs::SetInt(key, value ? 1 : 0); }

}  // namespace Quillhaven::Crossword
