/*
 * Tests how the language is chosen, stored and announced, and how texts are looked up and read
 * from a tab-separated sheet. Most tests hand a small table to a new manager and let its first use
 * read it, then compare the texts with the events collected in announced. A language with no text
 * for a key, or an unknown key, gives back the key itself. The sheet reader drops bad rows with a
 * warning, whereas the manager throws on a duplicate key.
 */
#include <gtest/gtest.h>

#include "BuildSettings.h"
#include "Harness.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "services/LocalizationMgr.h"

using namespace Engine;
using namespace Engine::Testing;
using namespace Quillhaven;
using namespace Quillhaven::Localization;

namespace {

struct Texts {
    Harness h;
    std::vector<SystemLanguage> announced;
    Texts() {
        // The event is static and the handler holds this, so it is cleared here and in the
        // destructor; a handler left behind would write into a destroyed object.
        LocalizationMgr::OnLanguageChanged.Clear();
        LocalizationMgr::OnLanguageChanged.Add([this](SystemLanguage l) { announced.push_back(l); });
    }
    ~Texts() { LocalizationMgr::OnLanguageChanged.Clear(); }
    LocalizationMgr* Start(std::vector<LocalizationData> rows = {{"hello", "Hello", "안녕하세요", "こんにちは"}}) {
        // The table is set after the component is added, and the call to Instance then reads it.
        // That order lets each test supply its own rows.
        auto* m = Scene::Current().CreateRoot("LocalizationMgr")->AddComponent<LocalizationMgr>();
        m->localizationAsset = std::make_shared<LocalizationAsset>();
        m->localizationAsset->dataArray = std::move(rows);
        return LocalizationMgr::Instance();
    }
};

}  // namespace

TEST(Localization, FirstRunChoosesTheDeviceLanguageOrEnglishAndStoresIt) {
    struct Case {
        const char* device;
        SystemLanguage chosen;
        const char* hello;
    };
    for (Case c : {Case{"Korean", SystemLanguage::Korean, "안녕하세요"}, Case{"Japanese", SystemLanguage::Japanese, "こんにちは"},
                   Case{"French", SystemLanguage::English, "Hello"}, Case{"English", SystemLanguage::English, "Hello"}}) {
        SCOPED_TRACE(c.device);
        // New for each case, so no language is stored yet and every case really is a first run.
        Texts t;
        t.h.Device().language = c.device;
        LocalizationMgr* m = t.Start();
        EXPECT_EQ(m->CurrentLanguage(), c.chosen);
        EXPECT_EQ(PlayerPrefs::GetInt(LocalizationMgr::SAVED_LANGUAGE_KEY), static_cast<int>(c.chosen));
        // The first choice is announced exactly once, even when it is the English fallback.
        EXPECT_EQ(t.announced, (std::vector<SystemLanguage>{c.chosen}));
        EXPECT_EQ(m->GetString("hello"), c.hello);
        EXPECT_EQ(m->localizationAsset, nullptr);  // released after reading
    }
}

TEST(Localization, StoredChoiceIsUsedAsItIsWithoutAnEvent) {
    Texts t;
    t.h.Device().language = "Korean";
    // French would not be picked on a first run, yet a stored choice is kept without checking it
    // against the languages that have texts.
    PlayerPrefs::SetInt(LocalizationMgr::SAVED_LANGUAGE_KEY, static_cast<int>(SystemLanguage::French));
    LocalizationMgr* m = t.Start();
    EXPECT_EQ(m->CurrentLanguage(), SystemLanguage::French);
    EXPECT_TRUE(t.announced.empty());
    EXPECT_EQ(m->GetString("hello"), "hello");  // no French text: the key itself
}

TEST(Localization, MissingKeysFallBackToTheKeyAndChangesAreRememberedOnce) {
    Texts t;
    LocalizationMgr* m = t.Start();
    EXPECT_EQ(m->GetString("no such key"), "no such key");
    t.announced.clear();
    // With the stored value gone, a needless write by the call below would show up as a key that
    // exists again.
    PlayerPrefs::DeleteAll();
    m->ChangeLanguage(SystemLanguage::English);  // already current
    EXPECT_TRUE(t.announced.empty());
    EXPECT_FALSE(PlayerPrefs::HasKey(LocalizationMgr::SAVED_LANGUAGE_KEY));
    m->ChangeLanguage(SystemLanguage::Korean);
    EXPECT_EQ(t.announced, (std::vector<SystemLanguage>{SystemLanguage::Korean}));
    EXPECT_EQ(LocalizationMgr::SavedLanguage(), SystemLanguage::Korean);
    EXPECT_EQ(m->GetString("hello"), "안녕하세요");
}

TEST(Localization, TwoRowsWithOneKeyAreRefused) {
    Texts t;
    auto* m = Scene::Current().CreateRoot("LocalizationMgr")->AddComponent<LocalizationMgr>();
    m->localizationAsset = std::make_shared<LocalizationAsset>();
    m->localizationAsset->dataArray = {{"a", "A", "가", "あ"}, {"a", "B", "나", "い"}};
    // Init is called directly so that the exception lands in this check. The second "a" must
    // neither replace the first nor be dropped silently.
    EXPECT_THROW(m->Init(), std::invalid_argument);
}

TEST(Localization, SheetRowsAreReadSkippingBrokenOnesWithAWarning) {
    Harness h;
    // The header, the comment and the blank line give no rows. "short" has too few cells and the
    // second "ok" repeats a key, so both are dropped with a warning, and two rows remain.
    auto sheet = LocalizationAsset::FromTsv(
        "key\tenglish\tkorean\tjapanese\r\n"
        "# a comment\n"
        "ok\tTwo\\nlines\t두\\n줄\t二\\n行\n"
        "short\tonly two\n"
        "ok\tagain\t다시\tもう一度\n"
        "\n"
        "empty\t\t\t\n");
    ASSERT_EQ(sheet->dataArray.size(), 2u);
    // The sheet holds a backslash and an n, which become a real line break. The first "ok" row
    // wins over the later one.
    EXPECT_EQ(sheet->dataArray[0].english, "Two\nlines");
    EXPECT_EQ(sheet->dataArray[0].korean, "두\n줄");
    // Empty cells don't make a row broken; only its missing cells would.
    EXPECT_EQ(sheet->dataArray[1].key, "empty");
    EXPECT_TRUE(h.Logged("line 4"));
    EXPECT_TRUE(h.Logged("key \"ok\" appears again"));
}

TEST(Localization, ShippedSheetLoadsCleanlyAndAMissingOneFallsBackToKeys) {
    Harness h;
    std::string keep = Resources::ContentPath();
    // The test adds no table itself, so the manager reads the sheet under this content path. The
    // old path is restored below because it is global.
    Resources::SetContentPath(std::string(Quillhaven::BuildSettings::SOURCE_DIR) + "/content");
    h.Device().language = "Korean";
    LocalizationMgr* m = LocalizationMgr::Instance();
    // A lower limit, not an exact count, so rows can be added without touching the test.
    EXPECT_GT(m->localizationDatas.size(), 30u);
    // The text after << is evaluated only on failure, so front() is never called on the empty log
    // of a passing run.
    EXPECT_TRUE(h.LogLines().empty()) << h.LogLines().front();
    EXPECT_EQ(m->GetString("message_not_enough_coins"), "코인이 부족합니다");
    m->ChangeLanguage(SystemLanguage::English);
    EXPECT_EQ(m->GetString("message_not_enough_coins"), "Not enough coins");
    Resources::SetContentPath(keep);

    auto missing = LocalizationAsset::LoadFile(h.DataDir() + "/nothing.tsv");
    // A file that can't be read still gives a usable, empty table, so callers get keys back in
    // place of texts.
    EXPECT_TRUE(missing->dataArray.empty());
    EXPECT_TRUE(h.Logged("could not be read"));
}
