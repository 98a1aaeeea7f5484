#pragma once
#include <string>

namespace Engine {

// Persistent key-value store of ints, floats and strings, kept in one file in the
// persistent-data folder. Changes live in memory until Save() (also run on app pause and quit
// by the platform layer), which replaces the file atomically.
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
    // Forgets the in-memory copy; the next access reads the file again (a "new process" in tests).
    static void Unload();
    static std::string FilePath();
};

}  // namespace Engine
