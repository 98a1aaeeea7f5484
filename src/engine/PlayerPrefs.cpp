#include "engine/PlayerPrefs.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "engine/FileSystem.h"
#include "engine/Log.h"

namespace Engine {
namespace {
using Value = std::variant<int, float, std::string>;
struct Store {
    bool loaded = false;
    std::map<std::string, Value> values;
};
Store& S() {
    static Store s;
    return s;
}
Store& Loaded() {
    auto& s = S();
    if (s.loaded) return s;
    s.loaded = true;
    s.values.clear();
    auto text = FileSystem::ReadAllText(PlayerPrefs::FilePath());
    if (!text) return s;
    try {
        auto j = nlohmann::json::parse(*text);
        for (auto& [k, v] : j.items()) {
            if (!v.is_object() || !v.contains("t") || !v.contains("v")) continue;
            std::string t = v["t"].get<std::string>();
            if (t == "i") s.values[k] = v["v"].get<int>();
            else if (t == "f") s.values[k] = v["v"].get<float>();
            else if (t == "s") s.values[k] = v["v"].get<std::string>();
        }
    } catch (const std::exception& e) {
        Log::Warning(std::string("Player preferences are unreadable and start empty: ") + e.what());
        s.values.clear();
    }
    return s;
}
}  // namespace

std::string PlayerPrefs::FilePath() { return FileSystem::PathInData("playerprefs.json"); }

int PlayerPrefs::GetInt(const std::string& key, int d) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    if (it == v.end()) return d;
    if (auto* p = std::get_if<int>(&it->second)) return *p;
    return d;
}
float PlayerPrefs::GetFloat(const std::string& key, float d) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    if (it == v.end()) return d;
    if (auto* p = std::get_if<float>(&it->second)) return *p;
    return d;
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& d) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    if (it == v.end()) return d;
    if (auto* p = std::get_if<std::string>(&it->second)) return *p;
    return d;
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Loaded().values[key] = value; }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Loaded().values[key] = value; }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Loaded().values[key] = value; }
bool PlayerPrefs::HasKey(const std::string& key) { return Loaded().values.count(key) > 0; }
void PlayerPrefs::DeleteKey(const std::string& key) { Loaded().values.erase(key); }
void PlayerPrefs::DeleteAll() { Loaded().values.clear(); }

void PlayerPrefs::Save() {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : Loaded().values) {
        if (auto* i = std::get_if<int>(&v)) j[k] = {{"t", "i"}, {"v", *i}};
        else if (auto* f = std::get_if<float>(&v)) j[k] = {{"t", "f"}, {"v", *f}};
        else j[k] = {{"t", "s"}, {"v", std::get<std::string>(v)}};
    }
    FileSystem::WriteAllText(FilePath(), j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void PlayerPrefs::Unload() {
    S().loaded = false;
    S().values.clear();
}

}  // namespace Engine
