#include "engine/PlayerPrefs.h"

#include <cfloat>
#include <climits>
#include <cmath>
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
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(*text);
    } catch (const std::exception& e) {
        Log::Warning(std::string("Player preferences are unreadable and start empty: ") + e.what());
        return s;
    }
    if (!j.is_object()) {
        Log::Warning("Player preferences are unreadable and start empty: not a table of keys");
        return s;
    }
    // One damaged entry (a NaN float is written as null) must not cost the player every other setting.
    int dropped = 0;
    for (auto& [k, v] : j.items()) {
        try {
            std::string t = v.is_object() && v.contains("t") ? v.at("t").get<std::string>() : "";
            const nlohmann::json* x = t.empty() ? nullptr : &v.at("v");
            // Out-of-range numbers would be undefined when narrowed.
            if (t == "i" && x->is_number_integer() && x->get<double>() >= INT_MIN && x->get<double>() <= INT_MAX)
                s.values[k] = x->get<int>();
            else if (t == "f" && x->is_number() && std::fabs(x->get<double>()) <= FLT_MAX)
                s.values[k] = x->get<float>();
            else if (t == "s" && x->is_string())
                s.values[k] = x->get<std::string>();
            else
                ++dropped;
        } catch (const std::exception&) {
            ++dropped;
        }
    }
    if (dropped > 0) Log::Warning("Player preferences: " + std::to_string(dropped) + " unreadable entries were dropped");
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
        if (auto* i = std::get_if<int>(&v))
            j[k] = {{"t", "i"}, {"v", *i}};
        else if (auto* f = std::get_if<float>(&v))
            j[k] = {{"t", "f"}, {"v", *f}};
        else
            j[k] = {{"t", "s"}, {"v", std::get<std::string>(v)}};
    }
    FileSystem::WriteAllText(FilePath(), j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void PlayerPrefs::Unload() {
    S().loaded = false;
    S().values.clear();
}

}  // namespace Engine
