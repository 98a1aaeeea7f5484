#include "engine/PlayerPrefs.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <variant>

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/TextMetrics.h"

namespace Engine {
namespace {
using Value = std::variant<int, float, std::string>;
struct Store {
    bool loaded = false;
    // The file did not read whole: keep a copy of it before the next save replaces it.
    bool keepFile = false;
    std::map<std::string, Value> values;
    // The text the file holds (as read or last written): a save that would write it again does not.
    std::string onDisk;
    // A value may differ from onDisk: until then a save need not even build the text.
    bool changed = true;
};
Store& S() {
    static Store s;
    return s;
}

// One entry {"t": type, "v": value}; false when it is damaged.
bool ReadEntry(const std::string& key, const nlohmann::json& v, Store& s) {
    try {
        std::string t = v.is_object() && v.contains("t") ? v.at("t").get<std::string>() : "";
        const nlohmann::json* x = t.empty() ? nullptr : &v.at("v");
        // Out-of-range numbers would be undefined when narrowed.
        if (t == "i" && x->is_number_integer() && x->get<double>() >= INT_MIN && x->get<double>() <= INT_MAX)
            s.values[key] = x->get<int>();
        else if (t == "f" && x->is_number() && std::fabs(x->get<double>()) <= FLT_MAX)
            s.values[key] = x->get<float>();
        else if (t == "s" && x->is_string())
            s.values[key] = x->get<std::string>();
        else
            return false;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A file that does not parse whole (cut short, a bad byte, a stray character): the entries are
// read one by one. The file has one entry per line (older files spread an entry over a few lines);
// an entry ends where its braces close, and one that does not parse is dropped alone.
int RecoverEntries(std::string_view text, Store& s, int& recovered) {
    int dropped = 0;
    std::size_t open = text.find('{');
    if (open == std::string_view::npos) return text.find_first_not_of(" \t\r\n") == std::string_view::npos ? 0 : 1;
    std::string chunk;
    int depth = 0;
    bool inString = false, escaped = false;
    auto flush = [&] {
        std::size_t last = chunk.find_last_not_of(" \t\r\n,");
        if (last == std::string::npos) {
            chunk.clear();
            return;
        }
        chunk.resize(last + 1);
        try {
            auto j = nlohmann::json::parse("{" + ToValidUtf8(chunk) + "}");
            for (auto& [k, v] : j.items()) {
                if (ReadEntry(k, v, s))
                    ++recovered;
                else
                    ++dropped;
            }
        } catch (const std::exception&) {
            ++dropped;
        }
        chunk.clear();
    };
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            chunk += c;
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            else if (c == '\n') {
                // A string never spans lines in our files: the line was cut.
                inString = false;
                depth = 0;
                ++dropped;
                chunk.clear();
            }
            continue;
        }
        if (c == '"') inString = true;
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') {
            if (depth == 0) {  // the closing brace of the whole file
                flush();
                continue;
            }
            --depth;
        }
        chunk += c;
        // An entry ends at a comma or line break outside any brace.
        if (depth == 0 && (c == '\n' || c == ',')) flush();
    }
    if (chunk.find_first_not_of(" \t\r\n") != std::string::npos) flush();
    return dropped;
}

Store& Loaded() {
    auto& s = S();
    if (s.loaded) return s;
    s.loaded = true;
    s.keepFile = false;
    s.values.clear();
    s.onDisk.clear();
    s.changed = true;
    if (!FileSystem::Exists(PlayerPrefs::FilePath())) return s;
    // Never read whole when over the cap: moved aside at once under its dated name.
    auto size = FileSystem::SizeOf(PlayerPrefs::FilePath());
    if (size && *size > FileSystem::MaxDataFileBytes()) {
        std::string aside = FileSystem::MoveAside(PlayerPrefs::FilePath());
        Log::Warning("Player preferences are unreadable and start empty: the file is " + std::to_string(*size) +
                     " bytes, larger than the " + std::to_string(FileSystem::MaxDataFileBytes()) + " read" +
                     (aside.empty() ? std::string() : "; it is moved aside as " + aside));
        return s;
    }
    if (size && *size == 0) {
        Log::Warning("Player preferences are empty (0 bytes) and start empty");
        return s;
    }
    std::string whyNot;
    auto text = FileSystem::ReadAllText(PlayerPrefs::FilePath(), FileSystem::MaxDataFileBytes(), &whyNot);
    const std::string kept = " (the file is kept beside it as a dated copy when preferences are next saved)";
    if (!text) {
        s.keepFile = true;
        Log::Warning("Player preferences are unreadable and start empty: " + whyNot + kept);
        return s;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(*text);
    } catch (const std::exception& e) {
        s.keepFile = true;
        int recovered = 0;
        int dropped = RecoverEntries(*text, s, recovered);
        Log::Warning(std::string("Player preferences are unreadable: ") + e.what() + "; " + std::to_string(recovered) +
                     " entries recovered, " + std::to_string(dropped) + " lost" + kept);
        return s;
    }
    if (!j.is_object()) {
        s.keepFile = true;
        Log::Warning("Player preferences are unreadable and start empty: not a table of keys" + kept);
        return s;
    }
    // One damaged entry (a NaN float is written as null) must not cost the player every other setting.
    int dropped = 0;
    for (auto& [k, v] : j.items())
        if (!ReadEntry(k, v, s)) ++dropped;
    if (dropped > 0) {
        s.keepFile = true;
        Log::Warning("Player preferences: " + std::to_string(dropped) + " unreadable entries were dropped" + kept);
    } else {
        s.onDisk = *text;
        s.changed = false;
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
namespace {
void Set(const std::string& key, Value value) {
    auto& s = Loaded();
    auto [it, added] = s.values.try_emplace(key, value);
    if (!added && it->second == value) return;
    it->second = std::move(value);
    s.changed = true;
}
}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Set(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) { return Loaded().values.count(key) > 0; }
void PlayerPrefs::DeleteKey(const std::string& key) {
    if (Loaded().values.erase(key) > 0) S().changed = true;
}
void PlayerPrefs::DeleteAll() {
    auto& s = Loaded();
    if (!s.values.empty()) s.changed = true;
    s.values.clear();
}

void PlayerPrefs::Save() {
    auto& store = Loaded();
    // Saves come in groups (a pause saves the settings, then the platform saves everything): the
    // file is written once for them, and a save with nothing changed costs a look at the file.
    if (!store.changed && !store.keepFile && FileSystem::Exists(FilePath())) return;
    // One entry per line: still one JSON object for older builds, and a damaged line costs only
    // its own entry when the file is read again.
    std::string out = "{\n";
    bool first = true;
    for (auto& [k, v] : store.values) {
        nlohmann::json e;
        if (auto* i = std::get_if<int>(&v))
            e = {{"t", "i"}, {"v", *i}};
        else if (auto* f = std::get_if<float>(&v))
            e = {{"t", "f"}, {"v", *f}};
        else
            e = {{"t", "s"}, {"v", std::get<std::string>(v)}};
        if (!first) out += ",\n";
        first = false;
        out += nlohmann::json(k).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        out += ':';
        out += e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    out += first ? "}\n" : "\n}\n";
    if (out == store.onDisk && !store.keepFile && FileSystem::Exists(FilePath())) {
        store.changed = false;
        return;
    }
    if (store.keepFile) {
        store.keepFile = false;
        std::string copy = FileSystem::KeepDatedCopy(FilePath());
        if (!copy.empty()) Log::Info("Player preferences did not load whole and are kept as " + copy);
    }
    if (FileSystem::WriteAllText(FilePath(), out)) {
        store.onDisk = std::move(out);
        store.changed = false;
    } else {
        store.onDisk.clear();
    }
}

void PlayerPrefs::Unload() {
    S().loaded = false;
    S().keepFile = false;
    S().values.clear();
    S().onDisk.clear();
}

}  // namespace Engine
