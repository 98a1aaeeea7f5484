#include "persistence/SaveData.h"

#include <charconv>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>

namespace Quillhaven::Crossword::Save {
namespace {
using nlohmann::json;

int FirstFalse(const std::vector<bool>& flags) {
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (!flags[i]) return static_cast<int>(i);
    return static_cast<int>(flags.size());
}

// ---- writing ----
// Written by hand rather than through a JSON tree: the tree costs ten times the whole save.

void AppendInt(std::string& out, std::int64_t v) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end);
}

void AppendBool(std::string& out, bool v) { out += v ? "true" : "false"; }

void AppendString(std::string& out, const std::string& s) { out += json(s).dump(-1, ' ', false, json::error_handler_t::replace); }

void AppendLevel(std::string& out, const LevelData& level) {
    out += "{\"completed\":";
    AppendBool(out, level.completed);
    out += ",\"rightAnswerCountDatas\":[";
    for (std::size_t i = 0; i < level.rightAnswerCountDatas.size(); ++i) {
        if (i) out += ',';
        out += "{\"rightAnswerCount\":";
        AppendInt(out, level.rightAnswerCountDatas[i].rightAnswerCount);
        out += ",\"answerCount\":";
        AppendInt(out, level.rightAnswerCountDatas[i].answerCount);
        out += '}';
    }
    out += "]}";
}

// ---- reading ----

[[noreturn]] void WrongType(const std::string& where, const json& value, const char* expected) {
    throw SaveFormatError(where + " is " + value.type_name() + ", expected " + expected);
}

bool ReadBool(const json& v, const std::string& where) {
    if (!v.is_boolean()) WrongType(where, v, "a boolean");
    return v.get<bool>();
}

std::int32_t ReadInt(const json& v, const std::string& where) {
    if (!v.is_number_integer()) WrongType(where, v, "a 32-bit integer");
    bool fits = v.is_number_unsigned()
                    ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                    : v.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                          v.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
    if (!fits) throw SaveFormatError(where + " = " + v.dump() + " is out of the 32-bit range");
    return static_cast<std::int32_t>(v.get<std::int64_t>());
}

// A list member: null reads as empty.
const json* ReadList(const json& v, const std::string& where) {
    if (v.is_null()) return nullptr;
    if (!v.is_array()) WrongType(where, v, "an array");
    return &v;
}

void RequireObject(const json& v, const std::string& where) {
    if (!v.is_object()) WrongType(where, v, "an object");
}

// Names the members an object lacks or has beyond the expected ones: a garbled name (a flipped
// byte) reads as one missing and one unknown member, which would otherwise go by without a word.
void CheckMembers(const json& v, const std::string& where, std::initializer_list<const char*> expected,
                  std::vector<std::string>* warnings, std::initializer_list<const char*> optional = {}) {
    if (!warnings) return;
    std::string missing, unknown;
    for (const char* name : expected)
        if (!v.contains(name)) missing.append(missing.empty() ? "" : ", ").append(name);
    for (const auto& [key, value] : v.items()) {
        bool known = false;
        for (const char* name : expected) known = known || key == name;
        for (const char* name : optional) known = known || key == name;
        if (!known)
            unknown.append(unknown.empty() ? "" : ", ").append(json(key).dump(-1, ' ', false, json::error_handler_t::replace));
    }
    if (!missing.empty()) warnings->push_back(where + " lacks " + missing);
    if (!unknown.empty()) warnings->push_back(where + " holds unknown members " + unknown + ", which are ignored");
}

LevelData ReadLevel(const json& v, const std::string& where, std::vector<std::string>* warnings) {
    RequireObject(v, where);
    CheckMembers(v, where, {"completed", "rightAnswerCountDatas"}, warnings);
    LevelData level;
    if (auto it = v.find("completed"); it != v.end()) level.completed = ReadBool(*it, where + ".completed");
    if (auto it = v.find("rightAnswerCountDatas"); it != v.end()) {
        const std::string listWhere = where + ".rightAnswerCountDatas";
        if (const json* list = ReadList(*it, listWhere)) {
            for (std::size_t i = 0; i < list->size(); ++i) {
                const json& e = (*list)[i];
                const std::string w = listWhere + "[" + std::to_string(i) + "]";
                RequireObject(e, w);
                CheckMembers(e, w, {"rightAnswerCount", "answerCount"}, warnings);
                RightAnswerCountData c;
                if (auto f = e.find("rightAnswerCount"); f != e.end()) c.rightAnswerCount = ReadInt(*f, w + ".rightAnswerCount");
                if (auto f = e.find("answerCount"); f != e.end()) c.answerCount = ReadInt(*f, w + ".answerCount");
                level.rightAnswerCountDatas.push_back(c);
            }
        }
        auto n = level.rightAnswerCountDatas.size();
        if (n != 0 && n != LevelData::COUNT_LIST_LENGTH) {
            // The statistics index this list by category; a damaged length would run past it.
            if (warnings)
                warnings->push_back(listWhere + " has " + std::to_string(n) + " entries instead of " +
                                    std::to_string(LevelData::COUNT_LIST_LENGTH) + "; its counts are dropped");
            level.rightAnswerCountDatas.clear();
        }
    }
    return level;
}

// An empty (or blank) text and the literal null hold no record.
bool HoldsNoRecord(std::string_view text, json& parsed) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;
    parsed = json::parse(text);
    return parsed.is_null();
}

bool ParseIndex(const std::string& key, std::int32_t& out) {
    const char* begin = key.data();
    const char* end = key.data() + key.size();
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return begin != end && ec == std::errc() && ptr == end;
}
}  // namespace

int SaveData::LastUnlockPackIndex() const { return FirstFalse(completeDatas); }

int SaveData::GetUnlockLevel() const {
    for (std::size_t i = 0; i < levelDatas.size(); ++i)
        if (!levelDatas[i] || !levelDatas[i]->completed) return static_cast<int>(i);
    return static_cast<int>(levelDatas.size());
}

bool SaveData::SameAs(const SaveData& o) const {
    if (completeDatas != o.completeDatas || coin != o.coin || playedCommonSenseTest != o.playedCommonSenseTest ||
        loginType != o.loginType || rewardTime != o.rewardTime || levelDatas.size() != o.levelDatas.size())
        return false;
    for (std::size_t i = 0; i < levelDatas.size(); ++i) {
        LevelData a = levelDatas[i] ? *levelDatas[i] : LevelData{};
        LevelData b = o.levelDatas[i] ? *o.levelDatas[i] : LevelData{};
        if (!(a == b)) return false;
    }
    return true;
}

std::string ToJson(const SaveData& data) {
    std::string out;
    out.reserve(96 + data.completeDatas.size() * 6 + data.levelDatas.size() * 500);
    out += "{\"completeDatas\":[";
    for (std::size_t i = 0; i < data.completeDatas.size(); ++i) {
        if (i) out += ',';
        AppendBool(out, data.completeDatas[i]);
    }
    out += "],\"levelDatas\":[";
    for (std::size_t i = 0; i < data.levelDatas.size(); ++i) {
        if (i) out += ',';
        AppendLevel(out, data.levelDatas[i] ? *data.levelDatas[i] : LevelData{});
    }
    out += "],\"coin\":";
    AppendInt(out, data.coin);
    out += ",\"playedCommonSenseTest\":";
    AppendBool(out, data.playedCommonSenseTest);
    out += ",\"loginType\":";
    AppendInt(out, static_cast<std::int32_t>(data.loginType));
    if (!data.rewardTime.empty()) {
        out += ",\"rewardTime\":";
        AppendString(out, data.rewardTime);
    }
    out += '}';
    return out;
}

std::string ToJson(const ProgressStore& store) {
    std::string out = "{";
    bool first = true;
    for (const auto& [index, progress] : store) {
        if (!first) out += ',';
        first = false;
        out += '"';
        AppendInt(out, index);
        out += "\":{\"matchedWords\":[";
        if (progress) {
            for (std::size_t i = 0; i < progress->matchedWords.size(); ++i) {
                if (i) out += ',';
                AppendString(out, progress->matchedWords[i]);
            }
        }
        out += "]}";
    }
    out += '}';
    return out;
}

std::shared_ptr<SaveData> SaveDataFromJson(std::string_view text, std::vector<std::string>* warnings) {
    json j;
    if (HoldsNoRecord(text, j)) return nullptr;
    RequireObject(j, "the save record");
    CheckMembers(j, "the save record", {"completeDatas", "levelDatas", "coin", "playedCommonSenseTest", "loginType"}, warnings,
                 {"rewardTime"});
    auto data = std::make_shared<SaveData>();
    if (auto it = j.find("completeDatas"); it != j.end()) {
        if (const json* list = ReadList(*it, "completeDatas"))
            for (std::size_t i = 0; i < list->size(); ++i)
                data->completeDatas.push_back(ReadBool((*list)[i], "completeDatas[" + std::to_string(i) + "]"));
    }
    if (auto it = j.find("levelDatas"); it != j.end()) {
        if (const json* list = ReadList(*it, "levelDatas"))
            for (std::size_t i = 0; i < list->size(); ++i)
                data->levelDatas.push_back(
                    std::make_shared<LevelData>(ReadLevel((*list)[i], "levelDatas[" + std::to_string(i) + "]", warnings)));
    }
    if (auto it = j.find("coin"); it != j.end()) data->coin = ReadInt(*it, "coin");
    if (data->coin < 0) {
        // The balance is never below 0; a damaged or hand-edited file must not bring in a debt.
        if (warnings) warnings->push_back("coin " + std::to_string(data->coin) + " is below 0 and is read as 0");
        data->coin = 0;
    }
    if (auto it = j.find("playedCommonSenseTest"); it != j.end())
        data->playedCommonSenseTest = ReadBool(*it, "playedCommonSenseTest");
    if (auto it = j.find("loginType"); it != j.end())
        data->loginType = static_cast<SaveData::LoginType>(ReadInt(*it, "loginType"));
    if (auto it = j.find("rewardTime"); it != j.end()) {
        if (!it->is_string()) WrongType("rewardTime", *it, "a string");
        data->rewardTime = it->get<std::string>();
    }
    return data;
}

std::shared_ptr<ProgressStore> ProgressStoreFromJson(std::string_view text) {
    json j;
    if (HoldsNoRecord(text, j)) return nullptr;
    RequireObject(j, "the progress store");
    auto store = std::make_shared<ProgressStore>();
    for (const auto& [key, value] : j.items()) {
        std::int32_t index = 0;
        if (!ParseIndex(key, index)) throw SaveFormatError("progress key \"" + key + "\" is not a 32-bit puzzle index");
        const std::string where = "progress " + key;
        RequireObject(value, where);
        auto progress = std::make_shared<ProgressData>();
        if (auto it = value.find("matchedWords"); it != value.end()) {
            if (const json* list = ReadList(*it, where + ".matchedWords")) {
                for (std::size_t i = 0; i < list->size(); ++i) {
                    const json& w = (*list)[i];
                    if (!w.is_string()) WrongType(where + ".matchedWords[" + std::to_string(i) + "]", w, "a string");
                    progress->matchedWords.push_back(w.get<std::string>());
                }
            }
        }
        (*store)[index] = std::move(progress);
    }
    return store;
}

}  // namespace Quillhaven::Crossword::Save
