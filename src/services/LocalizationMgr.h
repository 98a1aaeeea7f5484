#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/EventList.h"
#include "foundation/MonoSingleton.h"
#include "services/SystemLanguage.h"

namespace Quillhaven::Localization {

struct LocalizationData {
    std::string key;
    std::string english;
    std::string korean;
    std::string japanese;
};

// The text sheet: rows of a key and its three texts.
struct LocalizationAsset {
    std::vector<LocalizationData> dataArray;

    // Tab-separated rows "key, English, Korean, Japanese"; the first row is the header, lines
    // starting with # are comments, \n in a text is a line break. Broken rows and repeated keys
    // are skipped with a warning line each.
    static std::shared_ptr<LocalizationAsset> FromTsv(const std::string& text, const std::string& origin = "sheet");
    // Reads the sheet file; an unreadable file gives an empty sheet and a warning.
    static std::shared_ptr<LocalizationAsset> LoadFile(const std::string& path);
    // The shipped sheet under the content folder.
    static std::string DefaultPath();
};

// Keyed texts in English, Korean and Japanese with a remembered language choice.
class LocalizationMgr : public MonoSingleton<LocalizationMgr> {
public:
    static constexpr SystemLanguage DEFAULT_LANGUAGE = SystemLanguage::English;
    static constexpr const char* SAVED_LANGUAGE_KEY = "LocalizationSavedLanguage";

    static inline EventList<SystemLanguage> OnLanguageChanged;

    LocalizationMgr();

    // Set in the scene; when left empty, Init reads the shipped sheet. Released after Init.
    std::shared_ptr<LocalizationAsset> localizationAsset;

    const std::set<SystemLanguage>& ValidLanguages() const { return validLanguages; }
    std::map<std::string, std::map<SystemLanguage, std::string>> localizationDatas;

    static SystemLanguage SavedLanguage();
    static void SetSavedLanguage(SystemLanguage language);
    SystemLanguage CurrentLanguage() const { return currentLanguage; }

    // Throws std::invalid_argument when two rows of the sheet share a key.
    void Init() override;
    void LanguageSetUp();
    void ChangeLanguage(SystemLanguage language);
    std::string GetString(const std::string& key) const;

private:
    std::set<SystemLanguage> validLanguages;
    SystemLanguage currentLanguage = SystemLanguage::Unknown;
};

}  // namespace Quillhaven::Localization
