/*
 * Turns the save record and the store of unfinished puzzles into JSON text and back. Writing
 * appends straight to one string in a fixed member order. Reading parses the text into a tree,
 * then starts from a new record and lets small readers overwrite a default where the value fits,
 * all of them reporting to one optional warnings list. Without that list the checks that only
 * produce warnings are skipped, but the values read are the same. A null result means there was no
 * record, while an exception means the text was no JSON object and could not be repaired.
 */
#include "persistence/SaveData.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>

namespace Quillhaven::Crossword::Save {
namespace {
using nlohmann::json;

// What every record this game writes starts with: exactly one cipher block.
constexpr std::string_view RECORD_START = R"({"completeDatas")";
// A brace, two quotes and 13 letters make 16. The assertion guards only the length: if ToJson ever
// starts with another member, this constant has to follow, or the repair would put back a wrong
// start.
static_assert(RECORD_START.size() == 16);

// Gives 2 for true, true, false, true: later true entries do not count once a gap is found. An
// empty list gives 0.
int FirstFalse(const std::vector<bool>& flags) {
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (!flags[i]) return static_cast<int>(i);
    return static_cast<int>(flags.size());
}

// ---- writing ----
// Written by hand rather than through a JSON tree: the tree costs ten times the whole save.

void AppendInt(std::string& out, std::int64_t v) {
    // Room for any 64-bit integer, which needs at most 19 digits and a sign, so the conversion
    // cannot run out of space and its error code is not looked at.
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end);
}

void AppendBool(std::string& out, bool v) { out += v ? "true" : "false"; }

// The library does the quoting and escaping. With the replace handler, broken UTF-8 becomes
// U+FFFD; the default handler would throw and the whole save would be lost to one bad string.
void AppendString(std::string& out, const std::string& s) { out += json(s).dump(-1, ' ', false, json::error_handler_t::replace); }

// The member names must stay the same as those ReadLevel and ReadCounts look up.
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
// Member by member: a member of the wrong type or out of range takes its new-record value (or the
// nearest value in range) with a warning naming it, and every other member is kept. Only a text
// that is no JSON object at all raises.

using Warnings = std::vector<std::string>*;

void Warn(Warnings warnings, std::string text) {
    if (warnings) warnings->push_back(std::move(text));
}

// The JSON text of a value as a warning quotes it: short, and never bytes that are no text.
std::string Quote(const json& v) {
    std::string text = v.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Changes no value itself: `used` only tells the reader of the warning what the caller keeps. The
// constant false lets ReadBool report and return in one statement.
bool WrongType(const std::string& where, const json& value, const char* expected, const std::string& used, Warnings warnings) {
    Warn(warnings, where + " is " + value.type_name() + ", expected " + expected + "; " + used + " is used");
    return false;
}

// True with the value when it is a boolean; otherwise `out` keeps its default.
bool ReadBool(const json& v, const std::string& where, bool& out, Warnings warnings) {
    if (!v.is_boolean()) return WrongType(where, v, "a boolean", out ? "true" : "false", warnings);
    out = v.get<bool>();
    return true;
}

// An integer, clamped into [lo, hi] with a warning; a value of another type keeps the default.
void ReadInt(const json& v, const std::string& where, std::int32_t& out, std::int32_t lo, std::int32_t hi, Warnings warnings) {
    // Numbers written with a fraction or exponent, such as 5.0, are floating point to the parser
    // and keep the default. So do integers too large for 64 bits, which it also stores as floating
    // point.
    if (!v.is_number_integer()) {
        WrongType(where, v, "a 32-bit integer", std::to_string(out), warnings);
        return;
    }
    std::int64_t value = 0;
    // The parser stores non-negative integers as unsigned. Values above the signed maximum are
    // capped first, because a plain cast could make them negative: 18446744073709551615 would
    // become -1 and a coin balance would be clamped to 0 instead of 2147483647.
    if (v.is_number_unsigned())
        value = v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                    ? std::numeric_limits<std::int64_t>::max()
                    : static_cast<std::int64_t>(v.get<std::uint64_t>());
    else
        value = v.get<std::int64_t>();
    // Clamped while still 64 bits wide, so the narrowing below loses nothing. A coin value of -50
    // with the range starting at 0 is stored as 0, and the warning says it is below 0.
    std::int64_t clamped = std::clamp<std::int64_t>(value, lo, hi);
    if (clamped != value)
        Warn(warnings, where + " " + Quote(v) + " is " +
                           (value < lo ? "below " + std::to_string(lo) : "above " + std::to_string(hi)) + " and is read as " +
                           std::to_string(clamped));
    out = static_cast<std::int32_t>(clamped);
}

// A list member: null reads as empty, so does a value that is no list (with a warning).
const json* ReadList(const json& v, const std::string& where, Warnings warnings) {
    // Callers treat nullptr as nothing to add, which leaves their list empty. Otherwise the
    // pointer refers into the parsed tree and is valid only as long as that tree.
    if (v.is_null()) return nullptr;
    if (!v.is_array()) {
        WrongType(where, v, "an array", "an empty list", warnings);
        return nullptr;
    }
    return &v;
}

// Used for the outermost value only. Damaged inner objects go through WrongType instead, so that
// one bad entry does not cost the whole record.
void RequireObject(const json& v, const std::string& where) {
    if (!v.is_object()) throw SaveFormatError(where + " is " + v.type_name() + ", expected an object");
}

// Names the members an object lacks or has beyond the expected ones: a garbled name (a flipped
// byte) reads as one missing and one unknown member, which would otherwise go by without a word.
void CheckMembers(const json& v, const std::string& where, std::initializer_list<const char*> expected, Warnings warnings,
                  std::initializer_list<const char*> optional = {}) {
    // The result is nothing but warnings, so without a list there is no work to do. A name "coin"
    // garbled to "boin" is reported twice: as coin lacking and as "boin" unknown.
    if (!warnings) return;
    std::string missing, unknown;
    for (const char* name : expected)
        if (!v.contains(name)) missing.append(missing.empty() ? "" : ", ").append(name);
    for (const auto& [key, value] : v.items()) {
        bool known = false;
        for (const char* name : expected) known = known || key == name;
        // Optional names are accepted here but were not looked for above, so their absence is not
        // reported.
        for (const char* name : optional) known = known || key == name;
        if (!known)
            unknown.append(unknown.empty() ? "" : ", ").append(json(key).dump(-1, ' ', false, json::error_handler_t::replace));
    }
    if (!missing.empty()) warnings->push_back(where + " lacks " + missing);
    if (!unknown.empty()) warnings->push_back(where + " holds unknown members " + unknown + ", which are ignored");
}

// An entry that is no object still yields a value, 0 of 0, so the entries after it keep their
// positions in the category list.
RightAnswerCountData ReadCounts(const json& e, const std::string& w, Warnings warnings) {
    RightAnswerCountData c;
    if (!e.is_object()) {
        WrongType(w, e, "an object", "0 of 0", warnings);
        return c;
    }
    CheckMembers(e, w, {"rightAnswerCount", "answerCount"}, warnings);
    constexpr std::int32_t MOST = LevelData::MAX_ANSWER_COUNT;
    if (auto f = e.find("rightAnswerCount"); f != e.end())
        ReadInt(*f, w + ".rightAnswerCount", c.rightAnswerCount, 0, MOST, warnings);
    if (auto f = e.find("answerCount"); f != e.end()) ReadInt(*f, w + ".answerCount", c.answerCount, 0, MOST, warnings);
    // Compared after both counts have been clamped: 12 right of 10 becomes 10 of 10. If
    // answerCount is missing it is still 0, and the right answers drop to 0 with it.
    if (c.rightAnswerCount > c.answerCount) {
        // More right than asked would draw a bar past its full height.
        Warn(warnings, w + " has " + std::to_string(c.rightAnswerCount) + " right of " + std::to_string(c.answerCount) +
                           "; read as " + std::to_string(c.answerCount) + " right");
        c.rightAnswerCount = c.answerCount;
    }
    return c;
}

// A damaged level comes back as a default one rather than being left out, since levels are known
// by their position in the list.
LevelData ReadLevel(const json& v, const std::string& where, Warnings warnings) {
    LevelData level;
    if (!v.is_object()) {
        WrongType(where, v, "an object", "a level not yet passed", warnings);
        return level;
    }
    CheckMembers(v, where, {"completed", "rightAnswerCountDatas"}, warnings);
    if (auto it = v.find("completed"); it != v.end()) ReadBool(*it, where + ".completed", level.completed, warnings);
    if (auto it = v.find("rightAnswerCountDatas"); it != v.end()) {
        const std::string listWhere = where + ".rightAnswerCountDatas";
        if (const json* list = ReadList(*it, listWhere, warnings))
            for (std::size_t i = 0; i < list->size(); ++i)
                level.rightAnswerCountDatas.push_back(
                    ReadCounts((*list)[i], listWhere + "[" + std::to_string(i) + "]", warnings));
        // Counted after reading, so a null list or one of the wrong type has length 0 and passes.
        // Ten entries, for example, are all dropped, as nothing tells which category is lacking;
        // the completed flag read above is kept.
        auto n = level.rightAnswerCountDatas.size();
        if (n != 0 && n != LevelData::COUNT_LIST_LENGTH) {
            // The statistics index this list by category; a damaged length would run past it.
            Warn(warnings, listWhere + " has " + std::to_string(n) + " entries instead of " +
                               std::to_string(LevelData::COUNT_LIST_LENGTH) + "; its counts are dropped");
            level.rightAnswerCountDatas.clear();
        }
    }
    return level;
}

// Parses, naming every member that an object holds twice (the parser keeps the last one without
// a word).
json Parse(std::string_view text, Warnings warnings) {
    // One list of names for each object still open, so equal names in different objects do not
    // clash. In {"a":{"a":1},"a":2} only the last "a" is reported, because the inner one was noted
    // in a list of its own.
    std::vector<std::vector<std::string>> keys;
    auto callback = [&keys, warnings](int depth, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) keys.emplace_back();
        if (event == json::parse_event_t::object_end && !keys.empty()) keys.pop_back();
        if (event == json::parse_event_t::key && !keys.empty() && warnings) {
            std::string key = parsed.get<std::string>();
            auto& seen = keys.back();
            if (std::find(seen.begin(), seen.end(), key) != seen.end())
                warnings->push_back("member " + Quote(parsed) + " appears twice at depth " + std::to_string(depth) +
                                    "; the last one is used");
            else
                seen.push_back(std::move(key));
        }
        // The parser discards an element whose callback returns false; this callback only watches.
        return true;
    };
    // Without a warnings list no callback is passed, which spares the bookkeeping for each name.
    // Malformed text raises the library's parse_error here.
    return json::parse(text, warnings ? json::parser_callback_t(callback) : nullptr);
}

// An empty (or blank) text and the literal null hold no record.
bool HoldsNoRecord(std::string_view text, json& parsed, Warnings warnings) {
    // Tested before parsing because the parser raises an error on blank input. In this case
    // `parsed` is left as it was; after a false result it holds the tree.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;
    parsed = Parse(text, warnings);
    return parsed.is_null();
}

// The whole key has to be a number: "12" and "+12" give 12, while "", "+", "12a" and "99999999999"
// are refused. The plus sign is skipped by hand since from_chars does not accept one.
bool ParseIndex(const std::string& key, std::int32_t& out) {
    const char* begin = key.data();
    const char* end = key.data() + key.size();
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return begin != end && ec == std::errc() && ptr == end;
}
}  // namespace

int SaveData::LastUnlockPackIndex() const { return FirstFalse(completeDatas); }

// A null entry counts as not completed, so completed, null, completed gives 1.
int SaveData::GetUnlockLevel() const {
    for (std::size_t i = 0; i < levelDatas.size(); ++i)
        if (!levelDatas[i] || !levelDatas[i]->completed) return static_cast<int>(i);
    return static_cast<int>(levelDatas.size());
}

// The sizes are compared before the loop, which keeps the index valid for both lists. A null level
// equals a default one, matching ToJson, which writes both as the same text.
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
    // An estimate that only saves reallocations: 6 characters for "false" and its comma, and 500
    // for a level, where eleven pairs of one-digit counts take about 475. A longer record simply
    // lets the string grow.
    out.reserve(96 + data.completeDatas.size() * 6 + data.levelDatas.size() * 500);
    // This member has to come first: RECORD_START repeats these bytes, and the repair in
    // SaveDataFromJson relies on them.
    out += "{\"completeDatas\":[";
    for (std::size_t i = 0; i < data.completeDatas.size(); ++i) {
        if (i) out += ',';
        AppendBool(out, data.completeDatas[i]);
    }
    out += "],\"levelDatas\":[";
    for (std::size_t i = 0; i < data.levelDatas.size(); ++i) {
        if (i) out += ',';
        // A null level is written as a default one, because leaving it out would shift the levels
        // behind it.
        AppendLevel(out, data.levelDatas[i] ? *data.levelDatas[i] : LevelData{});
    }
    out += "],\"coin\":";
    AppendInt(out, data.coin);
    out += ",\"playedCommonSenseTest\":";
    AppendBool(out, data.playedCommonSenseTest);
    out += ",\"loginType\":";
    AppendInt(out, static_cast<std::int32_t>(data.loginType));
    // Left out when empty, which is why the reader lists it as optional and does not report its
    // absence.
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
    // The map runs in ascending order of index, so stores of equal content give equal text. A null
    // entry is written with an empty word list and reads back as an entry without words.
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
    // Every record this game writes starts with the same 16 bytes, one cipher block, which is all
    // that a damaged IV spoils. When they are not there but our form goes on after them (the
    // text does not parse, or parses without its first member), they are put back.
    const bool firstBlockSpoilt = text.size() > RECORD_START.size() + 1 && text.substr(0, RECORD_START.size()) != RECORD_START &&
                                  text.substr(RECORD_START.size(), 2) == ":[";
    // Works on a tree and a warnings list of its own and touches `j` only on success, so a failed
    // attempt leaves the result of the first parse as it was.
    auto restore = [&]() -> bool {
        // Whatever the first 16 bytes were, they are replaced as a whole: garbage followed by
        // :[true] becomes {"completeDatas":[true] and the rest of the text stays as it is.
        std::string repaired(RECORD_START);
        repaired.append(text.substr(RECORD_START.size()));
        std::vector<std::string> again;
        json k;
        try {
            if (HoldsNoRecord(repaired, k, warnings ? &again : nullptr) || !k.is_object()) return false;
        } catch (const json::parse_error&) {
            return false;
        }
        j = std::move(k);
        Warn(warnings, "the start of the save record was damaged and is restored");
        if (warnings) warnings->insert(warnings->end(), again.begin(), again.end());
        return true;
    };
    std::vector<std::string> firstWarnings;
    std::exception_ptr failure;
    try {
        // These warnings are held back, because they describe the damaged text and are dropped if
        // the repair succeeds.
        if (HoldsNoRecord(text, j, warnings ? &firstWarnings : nullptr)) return nullptr;
    } catch (const json::parse_error&) {
        // Kept instead of passed on, so that the repair can be tried first; without a repair the
        // same error is raised again below.
        failure = std::current_exception();
    }
    // A text that parses and has completeDatas is never repaired. A garbled name such as
    // "complexeDatas" still parses, and is recognised by the member being absent.
    bool restored = firstBlockSpoilt && (failure || (j.is_object() && !j.contains("completeDatas"))) && restore();
    if (failure && !restored) std::rethrow_exception(failure);
    if (!restored && warnings) warnings->insert(warnings->end(), firstWarnings.begin(), firstWarnings.end());
    RequireObject(j, "the save record");
    CheckMembers(j, "the save record", {"completeDatas", "levelDatas", "coin", "playedCommonSenseTest", "loginType"}, warnings,
                 {"rewardTime"});
    // Starts as a new record, so a member that is missing below keeps its default, such as 200
    // coins.
    auto data = std::make_shared<SaveData>();
    if (auto it = j.find("completeDatas"); it != j.end()) {
        if (const json* list = ReadList(*it, "completeDatas", warnings))
            for (std::size_t i = 0; i < list->size(); ++i) {
                // A value that is no boolean is stored as false rather than skipped, as the
                // position in the list is the puzzle's index.
                bool cleared = false;
                ReadBool((*list)[i], "completeDatas[" + std::to_string(i) + "]", cleared, warnings);
                data->completeDatas.push_back(cleared);
            }
    }
    if (auto it = j.find("levelDatas"); it != j.end()) {
        if (const json* list = ReadList(*it, "levelDatas", warnings))
            for (std::size_t i = 0; i < list->size(); ++i)
                data->levelDatas.push_back(
                    std::make_shared<LevelData>(ReadLevel((*list)[i], "levelDatas[" + std::to_string(i) + "]", warnings)));
    }
    // The balance is never below 0; a damaged or hand-edited file must not bring in a debt.
    if (auto it = j.find("coin"); it != j.end())
        ReadInt(*it, "coin", data->coin, 0, std::numeric_limits<std::int32_t>::max(), warnings);
    if (auto it = j.find("playedCommonSenseTest"); it != j.end())
        ReadBool(*it, "playedCommonSenseTest", data->playedCommonSenseTest, warnings);
    if (auto it = j.find("loginType"); it != j.end()) {
        std::int32_t login = 0;
        // Read over the full 32-bit range on purpose: clamping to 0 to 2 would turn an unknown 7
        // into Google instead of letting the check below reset it to none.
        ReadInt(*it, "loginType", login, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                warnings);
        if (login < static_cast<std::int32_t>(SaveData::LoginType::None) ||
            login > static_cast<std::int32_t>(SaveData::LoginType::Google)) {
            // Unknown: the player chooses again rather than play on as something undefined.
            Warn(warnings, "loginType " + std::to_string(login) + " is no sign-in choice; 0 (none yet) is used");
            login = 0;
        }
        data->loginType = static_cast<SaveData::LoginType>(login);
    }
    if (auto it = j.find("rewardTime"); it != j.end()) {
        if (it->is_string())
            data->rewardTime = it->get<std::string>();
        else
            WrongType("rewardTime", *it, "a string", "no day", warnings);
    }
    return data;
}

std::shared_ptr<ProgressStore> ProgressStoreFromJson(std::string_view text, std::vector<std::string>* warnings) {
    json j;
    // There is no repair of the first block here, so broken text leaves as the parser's error.
    if (HoldsNoRecord(text, j, warnings)) return nullptr;
    RequireObject(j, "the progress store");
    auto store = std::make_shared<ProgressStore>();
    for (const auto& [key, value] : j.items()) {
        std::int32_t index = 0;
        const std::string where = "progress " + json(key).dump(-1, ' ', false, json::error_handler_t::replace);
        // Only this entry is lost; the loop goes on with the next one.
        if (!ParseIndex(key, index)) {
            Warn(warnings, where + " is not a 32-bit puzzle index; the entry is dropped");
            continue;
        }
        if (!value.is_object()) {
            WrongType(where, value, "an object", "no progress", warnings);
            continue;
        }
        // Stored even if matchedWords is missing or null, so the puzzle then has an entry with no
        // words.
        auto progress = std::make_shared<ProgressData>();
        if (auto it = value.find("matchedWords"); it != value.end()) {
            if (const json* list = ReadList(*it, where + ".matchedWords", warnings)) {
                for (std::size_t i = 0; i < list->size(); ++i) {
                    const json& w = (*list)[i];
                    // Unlike flags and levels, a bad word is skipped and not replaced by a
                    // default: the words that remain are kept in their order.
                    if (!w.is_string()) {
                        WrongType(where + ".matchedWords[" + std::to_string(i) + "]", w, "a string", "nothing", warnings);
                        continue;
                    }
                    progress->matchedWords.push_back(w.get<std::string>());
                }
            }
        }
        (*store)[index] = std::move(progress);
    }
    // An empty object gives an empty store, not nullptr, so a caller can tell it from a text
    // without a record.
    return store;
}

}  // namespace Quillhaven::Crossword::Save
