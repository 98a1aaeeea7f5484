/*
 * Reads a crossword map from JSON, writes it back, and looks words up in it. FromJson hands the
 * text to the SAX parser, which calls MapReader for each key, value and bracket; the reader tracks
 * its level in ctx and the latest key in member, and stores values directly in the map. A value of
 * the wrong kind costs only that member: a fault is noted and reading goes on. Only a syntax error
 * or a document that is not an object stops it. Faults name the place, so word entries are counted
 * even when they are dropped.
 */
#include "wordplay/CrosswordMap.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace Quillhaven::Crossword {

// Returns the first match in list order, or nullptr if there is none. The word is shared with the
// map, so a change made through the result shows in the map too.
WordDataForGamePtr CrosswordMap::GetWordData(std::string_view word) const {
    for (const auto& w : wordDatas)
        if (w && w->word == word) return w;
    return nullptr;
}

std::vector<WordDataForGamePtr> CrosswordMap::GetWordDataToSameTpye(WordType wordType) const {
    std::vector<WordDataForGamePtr> out;
    for (const auto& w : wordDatas)
        if (w && w->wordType == wordType) out.push_back(w);
    return out;
}

namespace {

using json = nlohmann::json;

// Unknown covers keys that the reader does not use; their values are passed over without a fault.
enum class Member { Unknown, MapSizeX, MapSizeY, WordDatas, Word, Info, WordType, X, Y, Direction, Hanja };

Member TopMember(std::string_view k) {
    if (k == "mapSizeX") return Member::MapSizeX;
    if (k == "mapSizeY") return Member::MapSizeY;
    if (k == "wordDatas") return Member::WordDatas;
    return Member::Unknown;
}

Member WordMember(std::string_view k) {
    // Switching on the length first leaves at most two names to compare with a key.
    switch (k.size()) {
        case 1:
            if (k[0] == 'x') return Member::X;
            if (k[0] == 'y') return Member::Y;
            break;
        case 4:
            if (k == "word") return Member::Word;
            if (k == "info") return Member::Info;
            break;
        case 5:
            if (k == "hanja") return Member::Hanja;
            break;
        case 8:
            if (k == "wordType") return Member::WordType;
            break;
        case 9:
            if (k == "direction") return Member::Direction;
            break;
        default:
            break;
    }
    return Member::Unknown;
}

const char* MemberName(Member m) {
    switch (m) {
        case Member::MapSizeX:
            return "mapSizeX";
        case Member::MapSizeY:
            return "mapSizeY";
        case Member::WordDatas:
            return "wordDatas";
        case Member::Word:
            return "word";
        case Member::Info:
            return "info";
        case Member::WordType:
            return "wordType";
        case Member::X:
            return "x";
        case Member::Y:
            return "y";
        case Member::Direction:
            return "direction";
        case Member::Hanja:
            return "hanja";
        default:
            return "?";
    }
}

// Streams the document straight into the map: no JSON tree is built, which keeps loading the
// whole catalogue cheap.
class MapReader : public nlohmann::json_sax<json> {
public:
    MapReader(CrosswordMap& m, std::vector<std::string>* f) : map(m), faults(f) {}

    // For the parser, true means go on and false means stop. Faults inside the document therefore
    // still return true, and only a wrong top level returns false.
    bool null() override { return Scalar(Value::Null, 0, 0, nullptr); }
    bool boolean(bool) override { return Scalar(Value::Bool, 0, 0, nullptr); }
    bool number_integer(number_integer_t v) override { return Scalar(Value::Integer, v, 0, nullptr); }
    bool number_unsigned(number_unsigned_t v) override {
        // A value above the signed 64-bit maximum, such as 9223372036854775808, would turn
        // negative in the cast below. It is passed on as a huge float instead, which ToInt
        // refuses.
        if (v > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
            return Scalar(Value::Float, 0, 1e300, nullptr);
        return Scalar(Value::Integer, static_cast<std::int64_t>(v), 0, nullptr);
    }
    bool number_float(number_float_t v, const string_t&) override { return Scalar(Value::Float, 0, v, nullptr); }
    bool string(string_t& v) override { return Scalar(Value::String, 0, 0, &v); }
    // JSON text has no binary values; the SAX interface requires the override.
    bool binary(binary_t&) override { return Scalar(Value::Bool, 0, 0, nullptr); }

    bool start_object(std::size_t) override {
        if (skip > 0) return ++skip, true;
        switch (ctx) {
            case Ctx::Start:
                ctx = Ctx::Top;
                return true;
            case Ctx::WordArray:
                ctx = Ctx::Word;
                current = std::make_shared<WordDataForGame>();
                return true;
            default:
                return WrongContainer("an object");
        }
    }
    bool end_object() override {
        if (skip > 0) return --skip, true;
        if (ctx == Ctx::Word) {
            // The word is added when its object closes, even if some members had faults; those
            // keep their defaults. The move leaves current null until the next word object opens.
            map.wordDatas.push_back(std::move(current));
            ++wordIndex;
            ctx = Ctx::WordArray;
        } else if (ctx == Ctx::Top) {
            ctx = Ctx::Done;
        }
        return true;
    }
    bool start_array(std::size_t) override {
        if (skip > 0) return ++skip, true;
        if (ctx == Ctx::Start) return NotAnObject();
        if (ctx == Ctx::Top && member == Member::WordDatas) {
            // A second wordDatas member adds to the words already read, since neither the list nor
            // wordIndex is reset here.
            ctx = Ctx::WordArray;
            return true;
        }
        return WrongContainer("an array");
    }
    bool end_array() override {
        if (skip > 0) return --skip, true;
        if (ctx == Ctx::WordArray) ctx = Ctx::Top;
        return true;
    }
    bool key(string_t& k) override {
        if (skip > 0) return true;
        // In an object a key comes before each value, so member is set again before it is next
        // needed, also after a nested word has changed it. Names count only at their own level:
        // "x" beside mapSizeX is Unknown.
        member = ctx == Ctx::Top ? TopMember(k) : WordMember(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        syntaxError = true;
        Fault(std::string("not valid JSON: ") + ex.what());
        return false;
    }

    // Both flags mean that the cause of the failure is already in the fault list, so FromJson adds
    // no second entry.
    bool syntaxError = false;
    bool notObject = false;

private:
    enum class Ctx { Start, Top, WordArray, Word, Done };
    enum class Value { Null, Bool, Integer, Float, String };

    void Fault(std::string text) {
        if (faults) faults->push_back(std::move(text));
    }
    // Gives "mapSizeX" at the top level, "wordDatas[2]" for an entry of the array and
    // "wordDatas[2].x" for a member of a word.
    std::string Where() const {
        if (ctx == Ctx::Word || ctx == Ctx::WordArray)
            return "wordDatas[" + std::to_string(wordIndex) + "]" +
                   (ctx == Ctx::Word ? std::string(".") + MemberName(member) : "");
        return MemberName(member);
    }
    static const char* KindName(Value v) {
        switch (v) {
            case Value::Null:
                return "null";
            case Value::Bool:
                return "a boolean";
            case Value::Integer:
                return "an integer";
            case Value::Float:
                return "a number with a fraction";
            default:
                return "a string";
        }
    }
    bool NotAnObject() {
        notObject = true;
        Fault("the document is not a JSON object");
        return false;
    }
    // An object or array where a known member wants a plain value is skipped with a fault;
    // one under an unknown member is skipped quietly.
    bool WrongContainer(const char* what) {
        if (ctx == Ctx::WordArray) {
            Fault("wordDatas[" + std::to_string(wordIndex) + "] is " + what + ", not a word object");
            ++wordIndex;
        } else if (member != Member::Unknown) {
            Fault(Where() + " is " + what + ", which this member cannot hold");
        }
        skip = 1;
        return true;
    }
    // Integral numbers (also 3.0) fit an int member; anything else is a fault.
    bool ToInt(Value kind, std::int64_t i, double d, int& out) {
        // So 3.0 is taken as 3, while 3.5 stays a float and becomes a fault. The size test has to
        // come before the cast, because converting a double too large for the integer type is
        // undefined behaviour.
        if (kind == Value::Float && std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 2147483648.0) {
            i = static_cast<std::int64_t>(d);
            kind = Value::Integer;
        }
        if (kind != Value::Integer) {
            Fault(Where() + " must be an integer, not " + KindName(kind));
            return false;
        }
        // Catches whole numbers that fit 64 bits but not an int, such as 3000000000.
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
            Fault(Where() + " is out of range: " + std::to_string(i));
            return false;
        }
        out = static_cast<int>(i);
        return true;
    }
    void WantInt(Value kind, std::int64_t i, double d, int& out) {
        // Null counts as not given and keeps the default. The result of ToInt can be ignored
        // because it leaves out untouched on a fault.
        if (kind != Value::Null) ToInt(kind, i, d, out);
    }
    // Takes an enum by name or by number. A number is checked only for the range 0 to 255, so 200
    // is stored whether or not E has a name for it; code that switches over the value needs a
    // default.
    template <class E>
    void WantEnum(Value kind, std::int64_t i, double d, std::string* s, E& out, bool (*fromName)(std::string_view, E&)) {
        if (kind == Value::Null) return;
        if (kind == Value::String) {
            if (!fromName(*s, out)) Fault(Where() + " names no known member: \"" + *s + "\"");
            return;
        }
        int v = 0;
        if (!ToInt(kind, i, d, v)) return;
        if (v < 0 || v > 255) {
            Fault(Where() + " is out of range: " + std::to_string(v));
            return;
        }
        out = static_cast<E>(v);
    }
    void WantString(Value kind, std::string* s, std::string& out) {
        if (kind == Value::Null) return;
        if (kind != Value::String) {
            Fault(Where() + " must be a string, not " + KindName(kind));
            return;
        }
        // The parser passes its string by non-const reference, so the text can be moved out
        // instead of copied.
        out = std::move(*s);
    }

    // Every plain value ends up here, and ctx and member pick the field it goes to. Only the
    // argument that matches kind carries the value: i for Integer, d for Float, s for String,
    // which is null for the other kinds.
    bool Scalar(Value kind, std::int64_t i, double d, std::string* s) {
        if (skip > 0) return true;
        switch (ctx) {
            case Ctx::Start:
                // A document that is just a value, such as 42, is refused here.
                return NotAnObject();
            case Ctx::Top:
                switch (member) {
                    case Member::MapSizeX:
                        WantInt(kind, i, d, map.mapSizeX);
                        return true;
                    case Member::MapSizeY:
                        WantInt(kind, i, d, map.mapSizeY);
                        return true;
                    case Member::WordDatas:
                        if (kind != Value::Null) Fault(std::string("wordDatas must be an array, not ") + KindName(kind));
                        return true;
                    default:
                        return true;
                }
            case Ctx::WordArray:
                Fault("wordDatas[" + std::to_string(wordIndex) + "] is " + KindName(kind) + ", not a word object");
                ++wordIndex;
                return true;
            // current is set in this state, because start_object makes the word on entering it.
            case Ctx::Word:
                switch (member) {
                    case Member::Word:
                        WantString(kind, s, current->word);
                        return true;
                    case Member::Info:
                        WantString(kind, s, current->info);
                        return true;
                    case Member::Hanja:
                        WantString(kind, s, current->hanja);
                        return true;
                    case Member::X:
                        WantInt(kind, i, d, current->x);
                        return true;
                    case Member::Y:
                        WantInt(kind, i, d, current->y);
                        return true;
                    case Member::WordType:
                        WantEnum<WordType>(kind, i, d, s, current->wordType, &WordTypeFromName);
                        return true;
                    case Member::Direction:
                        WantEnum<Direction>(kind, i, d, s, current->direction, &DirectionFromName);
                        return true;
                    default:
                        return true;
                }
            default:
                return true;
        }
    }

    CrosswordMap& map;
    std::vector<std::string>* faults;
    Ctx ctx = Ctx::Start;
    Member member = Member::Unknown;
    // Number of open brackets inside a value being passed over; 0 means reading normally. For an
    // unknown member holding {"a": [1]} it goes to 1 at the brace, 2 at the bracket, then back to
    // 1 and 0, and the callbacks in between store nothing.
    int skip = 0;
    // Position in the document's array, not in map.wordDatas. In [5, {...}] the object is reported
    // as wordDatas[1], though it is the first word stored.
    int wordIndex = 0;
    WordDataForGamePtr current;
};

}  // namespace

// True means that the document was read through, not that it had no faults, so a caller that needs
// every member right must look at faults as well. After false, out may hold the words read before
// the stop. faults may be null, and new entries are added after those already in it.
bool CrosswordMap::FromJson(std::string_view text, CrosswordMap& out, std::vector<std::string>* faults) {
    out = CrosswordMap{};
    MapReader reader(out, faults);
    // The last two arguments make text after the document an error and do not allow comments.
    bool ok = json::sax_parse(text.begin(), text.end(), &reader, nlohmann::detail::input_format_t::json, true, false);
    if (!ok || reader.syntaxError || reader.notObject) {
        if (!reader.syntaxError && !reader.notObject && faults) faults->push_back("the document could not be read");
        return false;
    }
    return true;
}

std::string CrosswordMap::ToJson(int indent) const {
    // The ordered type writes members in the order they are set here; the default json type would
    // sort them by name.
    nlohmann::ordered_json doc;
    doc["mapSizeX"] = mapSizeX;
    doc["mapSizeY"] = mapSizeY;
    auto words = nlohmann::ordered_json::array();
    for (const auto& w : wordDatas) {
        if (!w) continue;
        nlohmann::ordered_json o;
        o["word"] = w->word;
        o["info"] = w->info;
        // Enums are written as numbers, which WantEnum accepts as well as names.
        o["wordType"] = static_cast<int>(w->wordType);
        o["x"] = w->x;
        o["y"] = w->y;
        o["direction"] = static_cast<int>(w->direction);
        if (!w->hanja.empty()) o["hanja"] = w->hanja;
        words.push_back(std::move(o));
    }
    doc["wordDatas"] = std::move(words);
    // With the replace handler, invalid UTF-8 in a word becomes the replacement character; the
    // default handler would throw. A negative indent puts everything on one line.
    return doc.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace Quillhaven::Crossword
