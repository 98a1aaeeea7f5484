/*
 * Turns a tab-separated sheet into texts looked up by key and language, and remembers the player's
 * language. Init loads the sheet unless one was set, moves its rows into localizationDatas, drops
 * the sheet and then settles the language. From then on GetString reads that map with
 * currentLanguage. A language change is stored before listeners are told, so they can already
 * fetch the new texts.
 */
#include "services/LocalizationMgr.h"

#include <sstream>
#include <stdexcept>

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"

namespace Quillhaven::Localization {

namespace {
// Empty cells are kept, including one after a trailing tab: "a", tab, tab, "b" gives three cells.
// The result has at least one cell even for an empty line, so the caller may read cells[0] without
// a check.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    while (true) {
        std::size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return cells;
        start = tab + 1;
    }
}

// The sheet writes a line break as the two characters \n.
std::string Unescape(const std::string& cell) {
    std::string out;
    out.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        // The bound is tested before the next character is read, so a backslash at the end of a
        // cell is copied as it is. Other pairs, such as a backslash and t, also stay unchanged.
        if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += cell[i];
        }
    }
    return out;
}
}  // namespace

std::shared_ptr<LocalizationAsset> LocalizationAsset::FromTsv(const std::string& text, const std::string& origin) {
    auto asset = std::make_shared<LocalizationAsset>();
    std::set<std::string> keys;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before any row is skipped, so the number in a warning is the line's place in the
        // sheet, starting at 1.
        ++number;
        // getline splits at the line feed only. Removing the carriage return first keeps it out of
        // the Japanese text and lets an empty Windows line pass as blank instead of being reported
        // as broken.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        if (number == 1 || line.empty() || line[0] == '#') continue;  // header, blank, comment
        auto cells = SplitTabs(line);
        // The row must have exactly four cells, so a stray tab inside a text makes five and drops
        // the row. An empty text is accepted; an empty key is not.
        if (cells.size() != 4 || cells[0].empty()) {
            Engine::Log::Warning("Localization " + origin + " line " + std::to_string(number) +
                                 ": expected key and three texts separated by tabs; row skipped");
            continue;
        }
        // insert reports false when the key is already there, so one call both tests and records
        // it. Rows rejected above never reach this point and do not reserve their key.
        if (!keys.insert(cells[0]).second) {
            Engine::Log::Warning("Localization " + origin + " line " + std::to_string(number) + ": key \"" + cells[0] +
                                 "\" appears again; the first row is kept");
            continue;
        }
        // Only the three texts are unescaped; the key is stored exactly as written.
        asset->dataArray.push_back({cells[0], Unescape(cells[1]), Unescape(cells[2]), Unescape(cells[3])});
    }
    return asset;
}

std::shared_ptr<LocalizationAsset> LocalizationAsset::LoadFile(const std::string& path) {
    std::optional<std::string> text = Engine::FileSystem::ReadAllText(path);
    if (!text) {
        Engine::Log::Warning("Localization sheet \"" + path + "\" could not be read; texts fall back to their keys");
        // An empty sheet instead of a null pointer lets Init loop over the rows without a special
        // case.
        return std::make_shared<LocalizationAsset>();
    }
    return FromTsv(*text, "\"" + path + "\"");
}

std::string LocalizationAsset::DefaultPath() { return Engine::Resources::ContentPath() + "/localization/localization.tsv"; }

LocalizationMgr::LocalizationMgr() : validLanguages{SystemLanguage::English, SystemLanguage::Korean, SystemLanguage::Japanese} {}

// Unknown doubles as the mark for "nothing saved yet", which LanguageSetUp relies on.
SystemLanguage LocalizationMgr::SavedLanguage() {
    return static_cast<SystemLanguage>(
        Engine::PlayerPrefs::GetInt(SAVED_LANGUAGE_KEY, static_cast<int>(SystemLanguage::Unknown)));
}

void LocalizationMgr::SetSavedLanguage(SystemLanguage language) {
    Engine::PlayerPrefs::SetInt(SAVED_LANGUAGE_KEY, static_cast<int>(language));
}

void LocalizationMgr::Init() {
    if (!localizationAsset) localizationAsset = LocalizationAsset::LoadFile(LocalizationAsset::DefaultPath());
    for (const auto& row : localizationAsset->dataArray) {
        std::map<SystemLanguage, std::string> texts{{SystemLanguage::English, row.english},
                                                    {SystemLanguage::Korean, row.korean},
                                                    {SystemLanguage::Japanese, row.japanese}};
        // FromTsv has already dropped repeated keys, so a sheet it parsed passes here. A sheet
        // filled in another way can still hold a key twice, and the throw then leaves Init before
        // the language is set up.
        if (!localizationDatas.emplace(row.key, std::move(texts)).second)
            throw std::invalid_argument("Localization key \"" + row.key + "\" is in the sheet twice");
    }
    localizationAsset.reset();
    LanguageSetUp();
}

void LocalizationMgr::LanguageSetUp() {
    SystemLanguage saved = SavedLanguage();
    if (saved == SystemLanguage::Unknown) {
        SystemLanguage system = DeviceSystemLanguage();
        // On a first run currentLanguage is still Unknown, so ChangeLanguage goes through, saves
        // the choice and raises the event. A device language outside the three valid ones gives
        // English.
        ChangeLanguage(validLanguages.count(system) ? system : SystemLanguage::English);
    } else {
        // Assigned directly: the value is already stored, and restoring it raises no
        // OnLanguageChanged.
        currentLanguage = saved;
    }
}

void LocalizationMgr::ChangeLanguage(SystemLanguage language) {
    if (language == currentLanguage) return;
    currentLanguage = language;
    SetSavedLanguage(language);
    OnLanguageChanged.Invoke(language);
}

std::string LocalizationMgr::GetString(const std::string& key) const {
    auto row = localizationDatas.find(key);
    if (row == localizationDatas.end()) return key;
    auto text = row->second.find(currentLanguage);
    // Both kinds of miss, an unknown key and a language without a text, show the key itself. An
    // empty text in the sheet is a hit and comes back empty.
    return text == row->second.end() ? key : text->second;
}

}  // namespace Quillhaven::Localization
