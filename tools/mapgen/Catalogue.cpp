#include "Catalogue.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "Layout.h"
#include "Text.h"
#include "crossword/CrosswordMapValidator.h"

namespace Quillhaven::Tools {

namespace fs = std::filesystem;

namespace {

std::string NumberedName(std::size_t i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04zu.json", i + 1);
    return buf;
}

std::string Fixed(double v, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

}  // namespace

std::vector<std::string> MapFilesIn(const std::string& dir, std::string& error) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path().string());
    if (ec) error = ec.message();
    std::sort(files.begin(), files.end());
    return files;
}

LoadedMap LoadMap(const std::string& path) {
    LoadedMap m;
    m.path = path;
    m.name = fs::path(path).filename().string();
    std::string text;
    m.parsed = ReadFile(path, text) && Crossword::CrosswordMap::FromJson(text, m.map);
    return m;
}

int CheckMaps(const std::vector<std::string>& paths, std::ostream& out) {
    int faults = 0;
    auto report = [&](const std::string& where, const std::string& message) {
        out << where << ": " << message << "\n";
        ++faults;
    };
    auto checkOne = [&](const std::string& path, Crossword::CrosswordMap* keep) {
        std::string text;
        if (!ReadFile(path, text)) {
            report(path, "cannot read the file");
            return;
        }
        auto gameFaults = Crossword::ValidateCrosswordMap(text, path);
        for (const auto& f : gameFaults) report(path, f.message);
        Crossword::CrosswordMap map;
        if (!Crossword::CrosswordMap::FromJson(text, map)) return;  // the game's checker said why
        if (map.mapSizeX != kBoardX || map.mapSizeY != kBoardY)
            report(path, "mapSizeX/mapSizeY are " + std::to_string(map.mapSizeX) + "x" + std::to_string(map.mapSizeY) +
                             ", the board is 10x9");
        for (const auto& f : CheckLayout(map)) report(path, f);
        if (keep) *keep = std::move(map);
    };

    for (const auto& p : paths) {
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            std::string error;
            auto files = MapFilesIn(p, error);
            if (!error.empty()) {
                report(p, "cannot read the folder: " + error);
                continue;
            }
            if (files.empty()) {
                report(p, "no map files");
                continue;
            }
            std::vector<Crossword::CrosswordMap> maps(files.size());
            std::vector<std::string> names;
            for (std::size_t i = 0; i < files.size(); ++i) {
                auto name = fs::path(files[i]).filename().string();
                // The game loads maps in file-name order, so the numbers are the stage numbers.
                if (name != NumberedName(i))
                    report(files[i], "expected the name " + NumberedName(i) + " for stage " + std::to_string(i + 1));
                names.push_back(name);
                checkOne(files[i], &maps[i]);
            }
            for (const auto& f : CheckLevels(maps, names)) report(p, f);
        } else if (fs::is_regular_file(p, ec)) {
            checkOne(p, nullptr);
        } else {
            report(p, "no such file or folder");
        }
    }
    return faults;
}

void ReportMaps(const std::vector<LoadedMap>& maps, std::ostream& out) {
    out << "map        words  cells/90  crossings/word  2+crossings  2-letter  lengths(2/3/4/5)  categories\n";
    double sumPerWord = 0, sumShare = 0, sumWords = 0, sumCells = 0, minPerWord = 1e9;
    int counted = 0, total2 = 0, totalWords = 0;
    for (const auto& m : maps) {
        if (!m.parsed) {
            out << m.name << "  (unreadable)\n";
            continue;
        }
        auto st = MeasureLayout(m.map);
        int lengths[6] = {};
        int cats[11] = {};
        for (const auto& w : m.map.wordDatas) {
            ++lengths[std::clamp(w->Length(), 0, 5)];
            auto c = static_cast<int>(w->wordType);
            if (c >= 1 && c <= 10) ++cats[c];
        }
        int distinct = static_cast<int>(std::count_if(cats + 1, cats + 11, [](int n) { return n > 0; }));
        char line[256];
        std::snprintf(line, sizeof line, "%-10s %5d  %8d  %14.2f  %10.0f%%  %8d  %4d/%d/%d/%d         %d of 10\n", m.name.c_str(),
                      st.words, st.filledCells, st.CrossingsPerWord(), 100.0 * st.ShareTwoCrossings(), st.twoLetterWords,
                      lengths[2], lengths[3], lengths[4], lengths[5], distinct);
        out << line;
        ++counted;
        sumPerWord += st.CrossingsPerWord();
        minPerWord = std::min(minPerWord, st.CrossingsPerWord());
        sumShare += st.ShareTwoCrossings();
        sumWords += st.words;
        sumCells += st.filledCells;
        total2 += st.twoLetterWords;
        totalWords += st.words;
    }
    if (counted == 0) return;
    out << "\ncatalogue: " << counted << " maps, " << counted / kMapsPerLevel << " whole levels\n"
        << "  words per map        " << Fixed(sumWords / counted, 2) << "\n"
        << "  filled cells of 90   " << Fixed(sumCells / counted, 1) << "\n"
        << "  crossings per word   " << Fixed(sumPerWord / counted, 3) << " (lowest map " << Fixed(minPerWord, 2)
        << ", goal >= 1.6)\n"
        << "  words with 2+ crossings " << Fixed(100.0 * sumShare / counted, 1) << "%\n"
        << "  two-letter words     " << Fixed(100.0 * total2 / std::max(1, totalWords), 1) << "%\n";
}

bool WriteCatalogue(const std::string& dir, const std::vector<Crossword::CrosswordMap>& maps, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot make " + dir + ": " + ec.message();
        return false;
    }
    for (std::size_t i = 0; i < maps.size(); ++i) {
        auto path = (fs::path(dir) / NumberedName(i)).string();
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << maps[i].ToJson(2) << "\n";
        if (!f) {
            error = "cannot write " + path;
            return false;
        }
    }
    // Names of four digits and ".json", matched by hand: std::regex trips a false warning in GCC 12
    // under the sanitizers.
    auto numbered = [](const std::string& n) {
        return n.size() == 9 && n.compare(4, 5, ".json") == 0 &&
               std::all_of(n.begin(), n.begin() + 4, [](char c) { return c >= '0' && c <= '9'; });
    };
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        auto name = e.path().filename().string();
        if (!numbered(name)) continue;
        if (std::stoul(name.substr(0, 4)) > maps.size()) fs::remove(e.path(), ec);
    }
    return true;
}

}  // namespace Quillhaven::Tools
