#include "Bank.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "engine/TextMetrics.h"
#include "wordplay/WordData.h"

namespace Quillhaven::Tools {

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0; }

// The first run of two or more syllables of the word that the clue holds, or "".
std::string LeakedRun(const std::u32string& word, const std::string& clue) {
    for (std::size_t len = word.size(); len >= 2; --len)
        for (std::size_t at = 0; at + len <= word.size(); ++at) {
            std::string run = Engine::EncodeUtf8(word.substr(at, len));
            if (clue.find(run) != std::string::npos) return run;
        }
    return {};
}

}  // namespace

ClueStyle StyleOfClue(const std::string& clue) {
    if (clue.find("『") != std::string::npos || clue.find("「") != std::string::npos) return ClueStyle::Work;
    if (clue.find("○○") != std::string::npos) return ClueStyle::Blank;
    if (clue.find("순우리말") != std::string::npos || clue.find("토박이말") != std::string::npos) return ClueStyle::Native;
    return ClueStyle::Definition;
}

void CheckBankText(const std::string& file, const std::string& text, const BankRules& rules, Bank& bank) {
    auto lines = SplitLines(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& raw = lines[n];
        int lineNo = static_cast<int>(n) + 1;
        if (raw.empty() || raw[0] == '#') continue;
        auto fault = [&](std::string message) { bank.faults.push_back({file, lineNo, std::move(message)}); };
        auto fields = SplitTabs(raw);
        if (fields.size() < 4 || fields.size() > 5) {
            fault("expected word, category, difficulty, clue and an optional hanja separated by tabs, found " +
                  std::to_string(fields.size()) + " field(s)");
            continue;
        }
        bool ok = true;
        const std::string& word = fields[0];
        auto wordCp = CodePoints(word);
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

        const bool wordOk = ok;
        int category = 0;
        const std::string& cat = fields[1];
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
            if (static_cast<int>(clueCp.size()) < rules.minClue || static_cast<int>(clueCp.size()) > rules.maxClue) {
                fault("clue has " + std::to_string(clueCp.size()) + " characters, allowed " + std::to_string(rules.minClue) +
                      "-" + std::to_string(rules.maxClue));
                ok = false;
            }
            if (wordOk) {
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

        if (fields.size() == 5) {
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
                for (char32_t h : hanja)
                    if (clue.find(Engine::EncodeUtf8(h)) != std::string::npos) {
                        fault("clue holds " + Engine::EncodeUtf8(h) + ", a Hanja of the answer");
                        ok = false;
                        break;
                    }
            }
        }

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
        if (fields.size() == 5) w.hanja = fields[4];
        w.file = file;
        w.line = lineNo;
        ++bank.perCategory[category];
        ++bank.perDifficulty[difficulty];
        ++bank.perStyle[static_cast<int>(StyleOfClue(clue))];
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
    int other = bank.perStyle[1] + bank.perStyle[2] + bank.perStyle[3];
    if (!bank.words.empty() && other * 100 < rules.minOtherStylePercent * static_cast<int>(bank.words.size()))
        bank.faults.push_back({dir, 0,
                               std::to_string(other) + " of " + std::to_string(bank.words.size()) +
                                   " clues are in another style than a definition, at least " +
                                   std::to_string(rules.minOtherStylePercent) + " % needed"});
    // Proverbs cannot be answers, so the idiom category should be four-syllable idioms mostly.
    int idioms = 0, fourSyllable = 0;
    for (const auto& w : bank.words)
        if (w.category == 5) {
            ++idioms;
            fourSyllable += w.letters.size() == 4;
        }
    if (idioms > 0 && fourSyllable * 2 <= idioms)
        bank.faults.push_back({dir, 0,
                               "category 5 has " + std::to_string(fourSyllable) + " four-syllable idioms of " +
                                   std::to_string(idioms) + " words; it should hold mostly such idioms"});
}

Bank LoadBank(const std::string& dir, const BankRules& rules) {
    Bank bank;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".tsv") files.push_back(e.path());
    if (ec) {
        bank.faults.push_back({dir, 0, "cannot read the folder: " + ec.message()});
        return bank;
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) bank.faults.push_back({dir, 0, "no .tsv word files"});
    for (const auto& f : files) {
        std::string text;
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
