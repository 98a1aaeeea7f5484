#pragma once
// A scripted player for the journeys: drives the real game line by line, reads what the screen
// shows, solves stages from the map files and keeps the coin balance the rules of the game give.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "E2ESupport.h"

namespace Gridverse::E2E {

// The syllables of a word (one UTF-8 sequence each).
inline std::vector<std::string> Syllables(const std::string& word) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < word.size();) {
        auto c = static_cast<unsigned char>(word[i]);
        std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out.push_back(word.substr(i, n));
        i += n;
    }
    return out;
}

struct MapWord {
    std::string word, info;
    int x = 0, y = 0, direction = 1;  // 1 across, 2 down
    std::vector<std::string> letters;
    int CellOf(int i) const { return direction == 1 ? y * 10 + x + i : (y + i) * 10 + x; }
};

// Stage index (0-based) → its words, from the shipped map file.
inline std::vector<MapWord> ReadMap(int stage) {
    char name[32];
    std::snprintf(name, sizeof name, "%04d.json", stage + 1);
    auto j = nlohmann::json::parse(Slurp(std::filesystem::path(ContentDir()) / "maps" / name), nullptr, false);
    std::vector<MapWord> words;
    if (j.is_discarded()) return words;
    for (auto& w : j["wordDatas"]) {
        MapWord m;
        m.word = w.value("word", "");
        m.info = w.value("info", "");
        m.x = w.value("x", 0);
        m.y = w.value("y", 0);
        m.direction = w.value("direction", 1);
        m.letters = Syllables(m.word);
        words.push_back(m);
    }
    return words;
}

class Player {
public:
    Player(const std::filesystem::path& dataDir, const std::vector<std::string>& args) : game(dataDir, args) {}

    InteractiveGame game;
    int coins = 200;  // what the balance must be, by the rules of the game

    // Runs lines; fails the test (and returns false) when the game ended meanwhile.
    bool Do(const std::string& lines) {
        auto out = game.Run(lines);
        if (!out) {
            game.Finish();
            ADD_FAILURE() << "the game ended during:\n" << lines << "\n" << Tail(game.ErrorOutput());
            return false;
        }
        last = *out;
        return true;
    }
    std::vector<std::string> Dump() {
        Do("dump");
        return last;
    }
    // The screen (or popup) is there and its entry animation has finished, so it takes taps.
    bool ExpectScreen(const std::string& name) { return Do("expect screen " + name + "\nwait 0.8"); }
    bool ExpectPopup(const std::string& name) { return Do("expect popup " + name + "\nwait 0.6"); }
    bool ExpectNoPopup() { return Do("expect nopopup"); }
    bool CheckCoins() { return Do("expect coins " + std::to_string(coins)); }
    bool Tap(const std::string& path) { return Do("tap " + path); }
    bool TapLabel(const std::string& under, const std::string& label) { return Do("tap " + under + " | " + label); }
    bool Wait(float seconds) { return Do("wait " + std::to_string(seconds)); }

    // The text a dump shows at a path ending in suffix ("" when none).
    static std::string TextAt(const std::vector<std::string>& dump, const std::string& suffix) {
        for (const auto& l : dump) {
            auto bar = l.find(" | ");
            if (bar == std::string::npos) continue;
            std::string path = l.substr(l.find(": ") + 2, bar - l.find(": ") - 2);
            if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
                return l.substr(bar + 3);
        }
        return "";
    }
    static bool HasControl(const std::vector<std::string>& dump, const std::string& pathPart) {
        for (const auto& l : dump)
            if (l.rfind("control: ", 0) == 0 && l.find(pathPart) != std::string::npos) return true;
        return false;
    }

    // The letter buttons a dump shows: path → label, in row order.
    static std::vector<std::pair<std::string, std::string>> Buttons(const std::vector<std::string>& dump,
                                                                    const std::string& under) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& l : dump)
            if (l.rfind("control: " + under, 0) == 0) {
                auto bar = l.rfind(" | ");
                out.emplace_back(l.substr(9, bar - 9), l.substr(bar + 3));
            }
        return out;
    }
    // Taps for the letters, each on its own button (a word may repeat a letter; a used button
    // stays on screen while it vanishes). "" when a letter has no button.
    static std::string TapsFor(const std::vector<std::string>& letters,
                               std::vector<std::pair<std::string, std::string>> buttons) {
        std::string taps;
        for (const auto& letter : letters) {
            auto it = std::find_if(buttons.begin(), buttons.end(), [&](auto& b) { return b.second == letter; });
            if (it == buttons.end()) return "";
            taps += "tap " + it->first + "\nwait 0.1\n";
            buttons.erase(it);
        }
        return taps;
    }

    // Plays the open stage to its end from the play screen: every word from the map file, letters
    // tapped in order; optionally one hint and one wrong answer on the way. The solved state is
    // kept here, so cells fixed by crossings and by the hint are skipped as the board skips them.
    bool SolveStage(int stage, bool useHint, bool oneWrong) {
        std::vector<MapWord> words = ReadMap(stage);
        if (words.empty()) {
            ADD_FAILURE() << "no map for stage " << stage + 1;
            return false;
        }
        std::set<int> fixed;
        std::set<std::string> solved;
        auto markSolved = [&] {
            for (auto& w : words) {
                bool all = true;
                for (std::size_t i = 0; i < w.letters.size(); ++i) all = all && fixed.count(w.CellOf(static_cast<int>(i)));
                if (all) solved.insert(w.word);
            }
        };
        const std::string buttons = "Main/Screens/Play Screen/Crossword Board/Letter Buttons";
        for (int guard = 0; guard < 60 && solved.size() < words.size(); ++guard) {
            auto dump = Dump();
            if (InteractiveGame::Field(dump, "screen") != "Play") break;
            std::string meaning = TextAt(dump, "meaningText");
            const MapWord* current = nullptr;
            for (auto& w : words)
                if (!solved.count(w.word) && meaning.rfind(w.info, 0) == 0) current = &w;
            if (!current) {
                ADD_FAILURE() << "stage " << stage + 1 << ": no open word has the meaning \"" << meaning << "\"";
                if (const char* shot = std::getenv("GV_JOURNEY_SHOT")) Do(std::string("shot ") + shot);
                return false;
            }
            if (useHint) {
                useHint = false;
                for (std::size_t i = 0; i < current->letters.size(); ++i)
                    if (!fixed.count(current->CellOf(static_cast<int>(i)))) {
                        if (!Tap("Main/Screens/Play Screen/Controls/hintButton")) return false;
                        coins -= 5;
                        fixed.insert(current->CellOf(static_cast<int>(i)));
                        break;
                    }
                if (!CheckCoins()) return false;
                // The hint uses up a letter button; once it has vanished the dump no longer deals it,
                // so a word that repeats the hinted letter is not typed on the spent button.
                if (!Wait(0.7)) return false;
                dump = Dump();
            }
            std::vector<std::string> open;
            if (std::getenv("GV_JOURNEY_TRACE"))
                std::printf("stage %d: %s (%s)\n", stage + 1, current->word.c_str(),
                            InteractiveGame::Field(dump, "coins").c_str());
            for (std::size_t i = 0; i < current->letters.size(); ++i)
                if (!fixed.count(current->CellOf(static_cast<int>(i)))) open.push_back(current->letters[i]);
            if (oneWrong && !open.empty()) {
                // A wrong word: the last open letter replaced by a dealt letter that is not it.
                oneWrong = false;
                std::string wrong;
                for (const auto& [path, label] : Buttons(dump, buttons))
                    if (std::find(open.begin(), open.end(), label) == open.end()) wrong = label;
                if (!wrong.empty()) {
                    std::vector<std::string> letters(open.begin(), open.end() - 1);
                    letters.push_back(wrong);
                    if (!Do(TapsFor(letters, Buttons(dump, buttons)) + "wait 1.5")) return false;
                    coins = std::max(0, coins - 1);
                    if (!CheckCoins()) return false;
                    dump = Dump();
                }
            }
            std::string taps = TapsFor(open, Buttons(dump, buttons));
            if (taps.empty()) {
                ADD_FAILURE() << "stage " << stage + 1 << ": the letters of " << current->word << " are not all dealt";
                return false;
            }
            if (!Do(taps + "wait 1.2")) return false;
            for (std::size_t i = 0; i < current->letters.size(); ++i) fixed.insert(current->CellOf(static_cast<int>(i)));
            markSolved();
        }
        return solved.size() == words.size();
    }

    // Answers the quiz on the quiz screen to its end, reading each question's meaning from the
    // screen and its word from the map files; `wrong` questions are answered wrong on purpose.
    // The number answered right, or -1 when something went wrong.
    int SolveQuiz(int wrong) {
        std::map<std::string, std::string> answers;  // meaning → word
        for (int stage = 0; stage < 160; ++stage)
            for (auto& w : ReadMap(stage)) answers.emplace(w.info, w.word);
        const std::string screen = "Main/Screens/Word Matching Play Canvas";
        const std::string buttons = screen + "/Letter Buttons";
        int right = 0;
        for (int guard = 0; guard < 40; ++guard) {
            auto dump = Dump();
            if (InteractiveGame::Field(dump, "screen") != "WordMatchingPlay") return right;
            if (InteractiveGame::Field(dump, "popups") != "none") {
                if (!Wait(0.5)) return -1;
                continue;
            }
            std::string meaning = TextAt(dump, "Meaning/View/Content/Meaning");
            auto it = answers.find(meaning);
            if (it == answers.end()) {
                // Between questions (the mark or the correct word still showing): look again.
                if (!Wait(0.5)) return -1;
                continue;
            }
            std::vector<std::string> letters = Syllables(it->second);
            if (wrong > 0) {
                for (const auto& [path, label] : Buttons(dump, buttons))
                    if (std::find(letters.begin(), letters.end(), label) == letters.end()) {
                        letters.back() = label;
                        break;
                    }
            }
            std::string taps = TapsFor(letters, Buttons(dump, buttons));
            if (taps.empty()) {
                ADD_FAILURE() << "the letters of " << it->second << " are not all dealt";
                return -1;
            }
            if (!Do(taps + "wait 0.2")) return -1;
            if (wrong > 0) {
                --wrong;
                coins = std::max(0, coins - 1);
            } else {
                ++right;
            }
            // The next question comes after the mark (and after a wrong one, the correct word).
            if (!Do("wait 3")) return -1;
        }
        ADD_FAILURE() << "the quiz did not end";
        return -1;
    }

    std::vector<std::string> last;  // the output of the last lines run

    static std::string Tail(const std::string& s) { return s.size() > 3000 ? s.substr(s.size() - 3000) : s; }
};

}  // namespace Gridverse::E2E
