/*
 * Reads a folder of tab-separated word lists into a Bank and checks every row. LoadBank first
 * fetches the Hanja table and the synonyms, which the leak checks need, then hands each word file
 * to CheckBankText and lastly compares the counts with the minimums in CheckBankTotals. A row ends
 * in one of three ways: a good word is stored and counted, a word that breaks only an editorial
 * rule is held apart and not counted, and anything else leaves just its faults. The Bank carries
 * the counts, the faults and the places of words already seen from file to file.
 */
#include "Bank.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/TextMetrics.h"
#include "wordplay/WordData.h"

namespace Quillhaven::Tools {

namespace {

// Works on code points, so spaces outside ASCII are caught as well.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0; }

// The first run of two or more syllables of the word that the clue holds, or "".
std::string LeakedRun(const std::u32string& word, const std::string& clue) {
    // Longest runs come first, so a clue with the whole answer returns the whole answer, which
    // CheckBankText relies on to choose its message. For three syllables it tries the one run of
    // three, then the two runs of two. Words shorter than two syllables skip the loop.
    for (std::size_t len = word.size(); len >= 2; --len)
        for (std::size_t at = 0; at + len <= word.size(); ++at) {
            // Comparing UTF-8 bytes is enough: an encoded character can never match from the
            // middle of another one.
            std::string run = Engine::EncodeUtf8(word.substr(at, len));
            if (clue.find(run) != std::string::npos) return run;
        }
    return {};
}

// Indexed by the value of ClueStyle, so the order must follow the enum. A new style needs its name
// here, or its slot would be a null pointer.
constexpr const char* STYLE_NAMES[CLUE_STYLES] = {"def", "blank", "work", "native", "person", "quote", "proverb", "wordplay"};

// Refuses "native", which is a style only StyleOfClue assigns from the clue's wording. On failure
// out keeps the value it had.
bool ParseStyle(const std::string& text, ClueStyle& out) {
    for (int s = 0; s < CLUE_STYLES; ++s)
        if (text == STYLE_NAMES[s] && s != static_cast<int>(ClueStyle::Native)) {
            out = static_cast<ClueStyle>(s);
            return true;
        }
    return false;
}

// Native words that stand alone in many clues (bound nouns, determiners, adverbs): one of them is no
// root of an answer that happens to hold the same syllable.
bool CommonAlone(char32_t c) {
    static const std::u32string COMMON =
        U"수것등때데곳더또안잘못및한두세네그이저제각약총첫새온옛큰뭇좀꼭늘참왜뒤앞위속밖옆끝간날번개채적줄만뿐듯양척체집말일곧덜"
        U"다갓막";
    return COMMON.find(c) != std::u32string::npos;
}

// One-syllable particles that may follow a word standing alone: "볕이", "법과".
bool Particle(char32_t c) {
    static const std::u32string PARTICLES = U"은는이가을를의에와과도로만";
    return PARTICLES.find(c) != std::u32string::npos;
}

// Native words of two syllables whose second looks like a particle: "길이" is no 길 with 이.
bool NativeWord(const std::u32string& run) {
    static const std::u32string WORDS[] = {U"나이", U"아이", U"놀이", U"길이", U"높이", U"넓이", U"깊이", U"먹이",
                                           U"벌이", U"오이", U"모이", U"거의", U"아가", U"누가", U"어디"};
    return std::find(std::begin(WORDS), std::end(WORDS), run) != std::end(WORDS);
}

// The bank writes some Hanja in the Korean standard form the font has (强 for 強); the table keeps
// the traditional one. Both sides are compared in the standard form.
std::u32string StandardForms(std::u32string text) {
    // The two strings are parallel: the character at a position in the first is replaced by the
    // one at the same position in the second, so they must stay equally long. Each replacement is
    // one for one, which keeps the length of the text.
    static const std::u32string TRADITIONAL = U"強畫絕兔祕礙痹蠍戲隸豐", STANDARD = U"强畵絶兎秘碍痺蝎戱隷豊";
    for (auto& c : text)
        if (auto at = TRADITIONAL.find(c); at != std::u32string::npos) c = STANDARD[at];
    return text;
}

}  // namespace

// Also gives the name of Native, which ParseStyle does not accept as input.
const char* StyleName(ClueStyle style) { return STYLE_NAMES[static_cast<int>(style)]; }

// Returns one message for each finding, in three checks: a syllable of the answer standing alone,
// a clue word sharing a Hanja with the answer, and a listed synonym. A null table or an empty
// hanja turns the second check off, null synonyms the third. The caller decides what a finding
// means for the row.
std::vector<std::string> MorphemeLeaks(const std::string& word, const std::string& hanja, const std::string& clue,
                                       const HanjaTable* table, const SynonymList* synonyms) {
    std::vector<std::string> out;
    const std::u32string answer = CodePoints(word);
    const std::u32string answerHanja = StandardForms(CodePoints(hanja));
    const std::u32string text = CodePoints(clue);
    // No step in the loop head: the body moves start by one over other characters, or to the end
    // of a whole run of Hangul.
    for (std::size_t start = 0; start < text.size();) {
        if (!IsHangulSyllable(text[start])) {
            ++start;
            continue;
        }
        // Spaces, punctuation, digits, Hanja and the blank mark ○ all end a run.
        std::size_t end = start;
        while (end < text.size() && IsHangulSyllable(text[end])) ++end;
        const std::u32string run = text.substr(start, end - start);
        // Moved on before the checks, because the continue further down would otherwise meet the
        // same run for ever.
        start = end;
        // A syllable of the answer on its own ("볕이 드는 틈" for 볕뉘, "법과 명령" for 법령).
        std::size_t stem = run.size() == 2 && Particle(run[1]) && !NativeWord(run) && !(table && !table->SpellingOf(run).empty())
                               ? 1
                               : run.size();
        // A stem of 1 is either a run of one syllable or a syllable with a particle. "볕이" is cut
        // to 볕, which 볕뉘 holds, so it is reported; "길이" is in the native list, keeps its length of
        // 2 and is passed over.
        if (stem == 1 && answer.find(run[0]) != std::u32string::npos && !CommonAlone(run[0]))
            out.push_back("clue holds \"" + Engine::EncodeUtf8(run.substr(0, 1)) + "\" on its own, a syllable of the answer \"" +
                          word + "\"");
        // Skips only the Hanja comparison of this run; later runs still get the check above, and
        // the synonyms are still searched.
        if (!table || answerHanja.empty()) continue;
        // The clue's Sino-Korean words, longest first from the left, by their usual spelling.
        for (std::size_t at = 0; at + 1 < run.size();) {
            // Never looks past the end of the run nor for more syllables than the table's limit.
            std::size_t len = std::min(run.size() - at, HanjaTable::MAX_SYLLABLES);
            std::u32string spelling;
            // The assignment inside the condition keeps the spelling of the longest word found at
            // this place. If none is found, len runs down to 1.
            for (; len >= 2; --len)
                if (!(spelling = table->SpellingOf(run.substr(at, len))).empty()) break;
            // No known word starts here, so the search moves on by a single syllable.
            if (len < 2) {
                ++at;
                continue;
            }
            // The answer's Hanja went through the same conversion, so both sides can be compared
            // character by character.
            spelling = StandardForms(spelling);
            for (char32_t h : spelling)
                if (IsHanja(h) && answerHanja.find(h) != std::u32string::npos) {
                    std::string m = "clue's \"";
                    m += Engine::EncodeUtf8(run.substr(at, len));
                    m += "\" (";
                    m += Engine::EncodeUtf8(spelling);
                    m += ") carries ";
                    m += Engine::EncodeUtf8(std::u32string(1, h));
                    m += ", a morpheme of the answer \"";
                    m += word;
                    m += "\" (";
                    m += hanja;
                    m += ")";
                    out.push_back(std::move(m));
                    // One shared character is enough; a clue word gives at most one message.
                    break;
                }
            // Jumps over the whole word, so its inner syllables are not read as the start of
            // another one: a word of two found at 0 in a run of five continues at 2.
            at += len;
        }
    }
    // Synonyms are searched in the whole clue as plain text, so one inside a longer word counts
    // too.
    if (synonyms) {
        auto it = synonyms->find(word);
        if (it != synonyms->end())
            for (const auto& other : it->second)
                if (clue.find(other) != std::string::npos) {
                    // CheckBankText recognises this message by the word "synonym" and files it
                    // under that rule; keep the word when rephrasing, and keep it out of the two
                    // messages above.
                    std::string m = "clue names \"";
                    m += other;
                    m += "\", a synonym of the answer \"";
                    m += word;
                    m += "\"";
                    out.push_back(std::move(m));
                }
    }
    return out;
}

// Returns the message of the first broken rule, or an empty string when the clue has no blank or
// its gloss is fine.
std::string GlossFault(const std::string& clue) {
    static const std::string BLANK = "○", DASH = " — ";
    if (clue.find(BLANK) == std::string::npos) return {};
    // The last dash counts, so the sentence itself may contain one.
    auto at = clue.rfind(DASH);
    if (at == std::string::npos)
        return "a blank sentence needs a gloss that pins the word after \" — \" (\"○○ 트럭 — 실어 나르는 짐\")";
    // The offset is in bytes: the dash takes three in UTF-8 and its two spaces one each, so the
    // gloss begins five bytes after the match.
    std::string gloss = clue.substr(at + DASH.size());
    if (gloss.find(BLANK) != std::string::npos) return "the gloss after \" — \" holds a blank; it must pin the word on its own";
    // Counted in characters, since a single Hangul syllable already has three bytes.
    if (CodePoints(gloss).size() < 2) return "the gloss after \" — \" is too short to pin the word";
    return {};
}

// Stores each pair in both directions, so either word as an answer finds the other. A row with the
// word A and the synonyms B and C links A with B and A with C, but not B with C. A bad row or
// synonym is reported and the rest of the file is still read.
void ReadSynonyms(const std::string& file, const std::string& text, SynonymList& out, std::vector<Fault>& faults) {
    auto lines = SplitLines(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& raw = lines[n];
        if (raw.empty() || raw[0] == '#') continue;
        auto fields = SplitTabs(raw);
        int lineNo = static_cast<int>(n) + 1;
        if (fields.size() != 2 || fields[0].empty() || fields[1].empty()) {
            faults.push_back({file, lineNo, "expected word<TAB>synonym[,synonym…]"});
            continue;
        }
        std::size_t from = 0;
        for (;;) {
            auto comma = fields[1].find(',', from);
            // The last piece has no comma and runs to the end. After a trailing comma from equals
            // the length, which substr allows; the piece is then empty and reported.
            std::string other = fields[1].substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            while (!other.empty() && other.front() == ' ') other.erase(0, 1);
            while (!other.empty() && other.back() == ' ') other.pop_back();
            if (other.empty() || other == fields[0]) {
                faults.push_back({file, lineNo, "empty synonym, or the word itself"});
            } else {
                auto add = [&](const std::string& a, const std::string& b) {
                    auto& list = out[a];
                    // A pair given again, or once from each side, is kept only once, so a clue
                    // does not get the same message twice.
                    if (std::find(list.begin(), list.end(), b) == list.end()) list.push_back(b);
                };
                add(fields[0], other);
                add(other, fields[0]);
            }
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
    }
}

// The first match wins: a clue with a title in brackets and a blank counts as Work. Blank needs
// two marks in a row, while GlossFault and the length limit react to a single one.
ClueStyle StyleOfClue(const std::string& clue) {
    if (clue.find("『") != std::string::npos || clue.find("「") != std::string::npos) return ClueStyle::Work;
    if (clue.find("○○") != std::string::npos) return ClueStyle::Blank;
    if (clue.find("순우리말") != std::string::npos || clue.find("토박이말") != std::string::npos) return ClueStyle::Native;
    return ClueStyle::Definition;
}

// Gathers all the faults of a row instead of stopping at the first, except when the number of
// fields is wrong, as the columns then cannot be told apart. Can be called for several texts with
// the same bank, whose counts and seen words add up.
void CheckBankText(const std::string& file, const std::string& text, const BankRules& rules, Bank& bank) {
    auto lines = SplitLines(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& raw = lines[n];
        int lineNo = static_cast<int>(n) + 1;
        if (raw.empty() || raw[0] == '#') continue;
        auto fault = [&](std::string message) { bank.faults.push_back({file, lineNo, std::move(message)}); };
        auto fields = SplitTabs(raw);
        if (fields.size() < 4 || fields.size() > 6) {
            fault(
                "expected word, category, difficulty, clue, an optional hanja and an optional style separated by tabs, "
                "found " +
                std::to_string(fields.size()) + " field(s)");
            continue;
        }
        // Like fault, but names the rule that was broken; the callers set held and leave ok alone,
        // so the word is kept aside rather than dropped.
        auto editorial = [&](std::string rule, std::string message) {
            bank.faults.push_back({file, lineNo, std::move(message), std::move(rule)});
        };
        bool ok = true;
        bool held = false;  // breaks only an editorial rule
        const std::string& word = fields[0];
        auto wordCp = CodePoints(word);
        // The tests form one chain, so a word gets only its first fault. Space comes before the
        // Hangul test because a space would fail that one too, with a less helpful message.
        if (word.empty()) {
            fault("empty word");
            ok = false;
        } else if (std::any_of(wordCp.begin(), wordCp.end(), IsSpace)) {
            fault("word \"" + word + "\" contains a space; an answer is one run of syllables");
            ok = false;
        } else if (!std::all_of(wordCp.begin(), wordCp.end(), IsHangulSyllable)) {
            fault("word \"" + word + "\" has a character that is not a Hangul syllable");
            ok = false;
        } else if (static_cast<int>(wordCp.size()) < rules.minLetters || static_cast<int>(wordCp.size()) > rules.maxLetters) {
            fault("word \"" + word + "\" has " + std::to_string(wordCp.size()) + " syllables, allowed " +
                  std::to_string(rules.minLetters) + "-" + std::to_string(rules.maxLetters));
            ok = false;
        }

        // Saved before the other columns can clear ok: the clue is still searched for the answer
        // when only the category or the difficulty is wrong.
        const bool wordOk = ok;
        int category = 0;
        const std::string& cat = fields[1];
        // The length and digit tests must come before stoi, which throws on text without a number
        // and on values too large. "07" passes as 7, while "0" and "11" fail the range.
        if (cat.empty() || cat.size() > 2 || !std::all_of(cat.begin(), cat.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            (category = std::stoi(cat)) < 1 || category > 10) {
            fault("category \"" + cat + "\" is not a number from 1 to 10");
            ok = false;
        }

        int difficulty = 0;
        const std::string& level = fields[2];
        if (level.size() != 1 || level[0] < '1' || level[0] > '5') {
            fault("difficulty \"" + level + "\" is not a number from 1 to 5");
            ok = false;
        } else {
            difficulty = level[0] - '0';
        }

        const std::string& clue = fields[3];
        // All clue lengths are counted in characters, not bytes.
        auto clueCp = CodePoints(clue);
        if (clueCp.empty()) {
            fault("empty clue");
            ok = false;
        } else {
            if (IsSpace(clueCp.front()) || IsSpace(clueCp.back())) {
                fault("clue starts or ends with a space");
                ok = false;
            }
            // The map document would carry such bytes into the game as replacement marks.
            if (std::any_of(clueCp.begin(), clueCp.end(), [](char32_t c) { return c < 0x20 || c == 0x7F || c == 0xFFFD; })) {
                fault("clue holds a control character or broken UTF-8");
                ok = false;
            }
            // Any blank mark selects the separate limit, as such a clue holds a sentence and its
            // gloss.
            const int maxClue = clue.find("○") != std::string::npos ? rules.maxBlankClue : rules.maxClue;
            if (static_cast<int>(clueCp.size()) < rules.minClue || static_cast<int>(clueCp.size()) > maxClue) {
                fault("clue has " + std::to_string(clueCp.size()) + " characters, allowed " + std::to_string(rules.minClue) +
                      "-" + std::to_string(maxClue));
                ok = false;
            }
            if (auto gloss = GlossFault(clue); !gloss.empty()) {
                editorial("gloss", gloss);
                held = true;
            }
            if (wordOk) {
                // Finds runs of two syllables or more; single syllables are left to MorphemeLeaks.
                std::string run = LeakedRun(wordCp, clue);
                if (run == word) {
                    fault("clue gives away the answer \"" + word + "\"");
                    ok = false;
                } else if (!run.empty()) {
                    std::string message = "clue holds \"" + run;
                    message += "\", a run of syllables of the answer \"" + word + "\"";
                    fault(std::move(message));
                    ok = false;
                }
            }
        }

        // With a style column after it the Hanja column may be empty.
        const bool hasHanja = fields.size() >= 5 && !(fields.size() == 6 && fields[4].empty());
        // In a row of five fields an empty last one still gets here and is reported; in a row of
        // six it means there is no Hanja.
        if (hasHanja) {
            auto hanja = CodePoints(fields[4]);
            if (hanja.empty()) {
                fault("empty hanja field; leave the field out instead");
                ok = false;
            } else if (!std::all_of(hanja.begin(), hanja.end(), IsHanja)) {
                fault("hanja \"" + fields[4] + "\" has a character that is not a Chinese character");
                ok = false;
            } else if (hanja.size() != wordCp.size()) {
                fault("hanja \"" + fields[4] + "\" has " + std::to_string(hanja.size()) + " characters for a word of " +
                      std::to_string(wordCp.size()) + " syllables");
                ok = false;
            } else {
                // Reached only when the column is valid; the first Hanja found in the clue ends
                // the search, as one fault is enough to drop the row.
                for (char32_t h : hanja)
                    if (clue.find(Engine::EncodeUtf8(h)) != std::string::npos) {
                        fault("clue holds " + Engine::EncodeUtf8(h) + ", a Hanja of the answer");
                        ok = false;
                        break;
                    }
            }
        }

        // The style guessed from the clue stands unless the sixth column names another. An empty
        // sixth column matches no name and is a fault.
        ClueStyle style = StyleOfClue(clue);
        if (fields.size() == 6 && !ParseStyle(fields[5], style)) {
            fault("style \"" + fields[5] + "\" is none of def, blank, work, person, quote, proverb, wordplay");
            ok = false;
        }

        // Runs only on rows without hard faults, so the word and its Hanja are known to be well
        // formed.
        if (ok) {
            for (auto& leak : MorphemeLeaks(word, hasHanja ? fields[4] : std::string(), clue, bank.hanja, &bank.synonyms)) {
                // Worked out before the message is moved away in the next call.
                std::string rule = leak.find("synonym") != std::string::npos ? "synonym" : "leak";
                editorial(std::move(rule), std::move(leak));
                held = true;
            }
        }

        // The word is registered even when its row has faults, so a later row with the same word
        // is still reported. emplace keeps the first place, which the message then names.
        if (!word.empty()) {
            auto where = file + ":" + std::to_string(lineNo);
            auto [it, fresh] = bank.seenAt.emplace(word, where);
            if (!fresh) {
                fault("word \"" + word + "\" is already in the bank at " + it->second);
                ok = false;
            }
        }
        if (!ok) continue;
        BankWord w;
        w.word = word;
        w.letters = Crossword::ToLetters(word);
        w.category = category;
        w.difficulty = difficulty;
        w.clue = clue;
        if (hasHanja) w.hanja = fields[4];
        w.style = style;
        w.file = file;
        w.line = lineNo;
        // Leaves before the counters, so held words do not help the bank reach its minimums.
        if (held) {
            bank.held.push_back(std::move(w));
            continue;
        }
        // These counters must match bank.words: CheckBankTotals measures its shares against the
        // size of that list.
        ++bank.perCategory[category];
        ++bank.perDifficulty[difficulty];
        ++bank.perStyle[static_cast<int>(style)];
        bank.words.push_back(std::move(w));
    }
}

void CheckBankTotals(const std::string& dir, const BankRules& rules, Bank& bank) {
    if (static_cast<int>(bank.words.size()) < rules.minWords)
        bank.faults.push_back({dir, 0,
                               "the bank holds " + std::to_string(bank.words.size()) + " good words, at least " +
                                   std::to_string(rules.minWords) + " needed"});
    for (int c = 1; c <= 10; ++c)
        if (bank.perCategory[c] < rules.minPerCategory)
            bank.faults.push_back({dir, 0,
                                   "category " + std::to_string(c) + " holds " + std::to_string(bank.perCategory[c]) +
                                       " good words, at least " + std::to_string(rules.minPerCategory) + " needed"});
    const int total = static_cast<int>(bank.words.size());
    // Everything that is neither Definition nor Native, wordplay included.
    const int other =
        total - bank.perStyle[static_cast<int>(ClueStyle::Definition)] - bank.perStyle[static_cast<int>(ClueStyle::Native)];
    // Multiplied out instead of divided, so nothing is rounded: with 10 % needed of 95 words, 9
    // give 900 against 950 and fail, 10 give 1000 and pass.
    if (total > 0 && other * 100 < rules.minOtherStylePercent * total)
        bank.faults.push_back({dir, 0,
                               std::to_string(other) + " of " + std::to_string(total) +
                                   " clues are in another style than a definition, at least " +
                                   std::to_string(rules.minOtherStylePercent) + " % needed",
                               "style"});
    const int wordplay = bank.perStyle[static_cast<int>(ClueStyle::Wordplay)];
    if (total > 0 && wordplay * 100 < rules.minWordplayPercent * total)
        bank.faults.push_back({dir, 0,
                               std::to_string(wordplay) + " of " + std::to_string(total) + " clues are wordplay, at least " +
                                   std::to_string(rules.minWordplayPercent) + " % needed",
                               "style"});
    // Proverbs cannot be answers, so the idiom category should be four-syllable idioms mostly.
    int idioms = 0, fourSyllable = 0;
    for (const auto& w : bank.words)
        if (w.category == 5) {
            ++idioms;
            fourSyllable += w.letters.size() == 4;
        }
    // Demands more than half: 5 of 10 gives 10 <= 10 and is a fault, 6 of 10 gives 12 and passes.
    if (idioms > 0 && fourSyllable * 2 <= idioms)
        bank.faults.push_back({dir, 0,
                               "category 5 has " + std::to_string(fourSyllable) + " four-syllable idioms of " +
                                   std::to_string(idioms) + " words; it should hold mostly such idioms"});
}

// Problems are put into the bank's faults. Only an unreadable folder ends the work early; a
// missing table or a bad file still lets the remaining files be checked.
Bank LoadBank(const std::string& dir, const BankRules& rules) {
    Bank bank;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception; the code is tested after the loop.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        auto name = e.path().filename().string();
        // Only names that begin with a digit are word files, which keeps synonyms.tsv with its
        // different columns out.
        if (e.is_regular_file() && e.path().extension() == ".tsv" && !name.empty() && name[0] >= '0' && name[0] <= '9')
            files.push_back(e.path());
    }
    if (ec) {
        bank.faults.push_back({dir, 0, "cannot read the folder: " + ec.message()});
        return bank;
    }
    // A directory is listed in no fixed order. Sorting makes the order of the words repeatable,
    // and with it which of two equal words is called the duplicate.
    std::sort(files.begin(), files.end());
    if (!rules.hanjaTable.empty()) {
        // Loaded once per program: the table is large and every bank of a run reads the same one.
        static std::unordered_map<std::string, std::unique_ptr<HanjaTable>> tables;
        static std::mutex lock;
        // Held during the load as well, so two threads asking for the same table do not both read
        // it.
        std::lock_guard<std::mutex> guard(lock);
        // The map owns the table through a pointer, so its address stays the same when further
        // tables are added, and the pointer given to the bank lasts until the program ends.
        auto& table = tables[rules.hanjaTable];
        if (!table) {
            table = std::make_unique<HanjaTable>();
            table->Load(rules.hanjaTable);
        }
        // A table that failed to load stays in the map empty and is not read again, but each bank
        // that asks for it gets the fault.
        if (table->Empty())
            bank.faults.push_back(
                {rules.hanjaTable, 0, "cannot read the Hanja table (Debian's libhangul-data; scripts/install-deps installs it)"});
        else
            bank.hanja = table.get();
    }
    auto synonymsPath = std::filesystem::path(dir) / "synonyms.tsv";
    if (std::string text; std::filesystem::exists(synonymsPath, ec) && ReadFile(synonymsPath.string(), text))
        ReadSynonyms(synonymsPath.string(), text, bank.synonyms, bank.faults);
    if (files.empty()) bank.faults.push_back({dir, 0, "no .tsv word files"});
    for (const auto& f : files) {
        std::string text;
        // Its words are missing from the totals too, so further faults about minimums may follow
        // from this one.
        if (!ReadFile(f.string(), text)) {
            bank.faults.push_back({f.string(), 0, "cannot read the file"});
            continue;
        }
        CheckBankText(f.string(), text, rules, bank);
    }
    CheckBankTotals(dir, rules, bank);
    return bank;
}

}  // namespace Quillhaven::Tools
