/*
 * Checks the catalogue of crossword maps: how map files, given texts and bundle assets become
 * numbered stages, which of them are playable, and how badges and the letter database are derived
 * from them. A test usually loads text assets, hands them to a manager through Make, then asks for
 * stages by zero-based index, while log messages count stages from one. A map that cannot be used
 * still takes up its index, so later stages keep theirs. The content path, loaded bundles and
 * letter database are shared state, which TearDown puts back or empties.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CrosswordTestSupport.h"
#include "engine/AssetBundle.h"
#include "engine/FileSystem.h"
#include "foundation/Random.h"
#include "wordplay/CrosswordMapManager.h"

using namespace Quillhaven;
using namespace Quillhaven::Crossword;
using namespace Quillhaven::Crossword::Testing;

namespace {
// Adjacent literals are joined by the compiler, so GV_TEST_DATA_DIR has to expand to a string
// literal.
const std::string DATA = GV_TEST_DATA_DIR "/crossword";

struct CrosswordCatalogue : ::testing::Test {
    Engine::Testing::Harness h;
    // Taken when the fixture is built, before a test body can change the path, so TearDown can
    // restore it.
    std::string savedContent = Engine::Resources::ContentPath();

    // The manager as the scene places it: maps and pictures set, then reached through Instance.
    CrosswordMapManager* Make(std::vector<TextAsset> maps) {
        // The maps are assigned before the first call to Instance, because the catalogue takes
        // them over when it is first used.
        auto* m = Engine::Scene::Current().CreateRoot("Maps")->AddComponent<CrosswordMapManager>();
        m->crosswordTextAssets = std::move(maps);
        EXPECT_EQ(CrosswordMapManager::Instance(), m);
        return m;
    }
    void TearDown() override {
        Engine::Resources::SetContentPath(savedContent);
        // Without this a bundle loaded by one test would still count as loaded in the next.
        Engine::AssetBundleManager::Reset();
        LetterDatabase::database.clear();
    }
};
}  // namespace

TEST_F(CrosswordCatalogue, ShippedMapsLoadInFileNameOrderAndABrokenStageKeepsItsIndex) {
    // Has to come before ShippedMapFolder, whose answer is meant to lie under the content path.
    Engine::Resources::SetContentPath(DATA);
    auto assets = LoadTextAssetsFromFolder(CrosswordMapManager::ShippedMapFolder());
    ASSERT_EQ(assets.size(), 3u);  // readme.txt is no map
    EXPECT_EQ(assets[0].name, "0001.json");
    EXPECT_EQ(assets[2].name, "0003.json");

    auto* m = Make(assets);
    // Counts the broken map too: three files give three stages, of which indexes 0 and 2 can be
    // played.
    EXPECT_EQ(m->MaxStage(), 3);
    EXPECT_TRUE(m->IsPlayable(0));
    EXPECT_FALSE(m->IsPlayable(1));
    EXPECT_TRUE(m->IsPlayable(2));
    EXPECT_EQ(m->GetCrosswordMap(1), nullptr);
    EXPECT_NE(m->MapFault(1).find("outside the 10 x 9 board"), std::string::npos);
    EXPECT_EQ(m->MapFault(0), "");
    // An index past the end has a fault text as well, so an empty string can be read as
    // "playable".
    EXPECT_NE(m->MapFault(3), "");
    ASSERT_NE(m->GetCrosswordMap(2), nullptr);
    EXPECT_EQ(m->GetCrosswordMap(2)->wordDatas[0]->word, "과자");  // stage 3 is still stage 3
    EXPECT_EQ(m->GetCrosswordMap(-1), nullptr);
    EXPECT_EQ(m->GetCrosswordMap(3), nullptr);

    // Logged once, at warning level, with the file and the fault.
    int lines = 0;
    for (const auto& l : h.LogLines()) lines += l.find("0002.json") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(h.Logged("warning: Map 0002.json (stage 2) is not playable: wordDatas[0] \"바다\": letter 2 lies at (10, 0)"));
    // Both calls come across the broken stage again; its fault must be remembered rather than
    // logged a second time.
    m->SetUpDatabase();
    m->GetCrosswordMap(1);
    lines = 0;
    for (const auto& l : h.LogLines()) lines += l.find("0002.json") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// Saves refer to stages by index: a file that cannot give a map must not move later stages up.
TEST_F(CrosswordCatalogue, AnEmptyOrBlankMapFileKeepsItsStageIndex) {
    const std::string folder = h.DataDir() + "/maps";
    std::filesystem::create_directories(folder);
    // Writes a test map under another name, so a good map can be placed after the unusable ones.
    auto copy = [&](const std::string& from, const std::string& to) {
        std::ofstream(folder + "/" + to) << *Engine::FileSystem::ReadAllText(DATA + "/maps/" + from);
    };
    copy("0001.json", "0001.json");
    // Opening the stream for output is what creates the file; nothing is written to it.
    std::ofstream(folder + "/0002.json").flush();  // 0 bytes
    std::ofstream(folder + "/0003.json") << "   \n";
    copy("0003.json", "0004.json");
    auto assets = LoadTextAssetsFromFolder(folder);
    ASSERT_EQ(assets.size(), 4u);
    auto* m = Make(assets);
    EXPECT_EQ(m->MaxStage(), 4);
    EXPECT_TRUE(m->IsPlayable(0));
    EXPECT_FALSE(m->IsPlayable(1));
    EXPECT_FALSE(m->IsPlayable(2));
    ASSERT_NE(m->GetCrosswordMap(3), nullptr);
    // This is the map from 0003.json, copied to 0004.json: with two unusable files before it, it
    // must still sit at index 3.
    EXPECT_EQ(m->GetCrosswordMap(3)->wordDatas[0]->word, "과자");
    EXPECT_TRUE(h.Logged("warning: Map 0002.json (stage 2) is not playable"));
    EXPECT_TRUE(h.Logged("warning: Map 0003.json (stage 3) is not playable"));
}

TEST_F(CrosswordCatalogue, MissingMapFolderGivesAnEmptyCatalogueWithAWarning) {
    EXPECT_TRUE(LoadTextAssetsFromFolder(DATA + "/no such folder").empty());
    EXPECT_TRUE(h.Logged("warning: No map folder at"));
    EXPECT_EQ(Make({})->MaxStage(), 0);
}

// The shipped folder is listed when the catalogue is first used and each map is read when it is
// needed, from its file: the catalogue keeps no map's text, so it stays small however many maps ship.
TEST_F(CrosswordCatalogue, ShippedMapsAreReadWhenNeededAndTheirTextsAreNotKept) {
    // Works on copies, because the test overwrites one map file and deletes another.
    const std::string folder = h.DataDir() + "/maps";
    std::filesystem::create_directories(folder);
    for (const char* name : {"0001.json", "0002.json", "0003.json"})
        std::filesystem::copy_file(DATA + "/maps/" + name, folder + "/" + name);
    auto* m = Engine::Scene::Current().CreateRoot("Maps")->AddComponent<CrosswordMapManager>();
    m->shippedMapFolder = folder;
    m->crosswordTextAssets = {{"extra.json", R"({"wordDatas":[{"word":"하늘","wordType":1,"x":0,"y":0,"direction":1}]})"}};
    // Listed only now, when the catalogue is first used: a map changed before that is read as it is.
    std::ofstream(folder + "/0003.json") << "{oops";
    ASSERT_EQ(CrosswordMapManager::Instance(), m);
    // Three listed files plus the one given text, which comes last at index 3.
    ASSERT_EQ(m->MaxStage(), 4);
    EXPECT_TRUE(m->crosswordTextAssets.empty()) << "the given texts are held twice";
    EXPECT_FALSE(h.Logged("is not playable")) << "maps are checked when needed, not all at the start";
    EXPECT_TRUE(m->IsPlayable(0));
    EXPECT_FALSE(m->IsPlayable(1));
    EXPECT_FALSE(m->IsPlayable(2));
    EXPECT_TRUE(h.Logged("warning: Map 0003.json (stage 3) is not playable: not valid JSON"));
    EXPECT_EQ(m->GetCrosswordMap(3)->wordDatas[0]->word, "하늘");  // the given map after the shipped ones
    ASSERT_NE(m->GetCrosswordMap(0), nullptr);
    EXPECT_EQ(m->GetCrosswordMap(0)->wordDatas[0]->word, "사과");
    m->SetUpDatabase();
    // 사과람 comes from the words of stage 1 and 하늘 from stage 4; the two broken stages between them
    // add nothing.
    EXPECT_EQ(std::u16string(LetterDatabase::database.begin(), LetterDatabase::database.end()), u"사과람하늘");
    // Indexes 0 to 2 are backed by files. The given map at index 3 has no file to be read from, so
    // it is left out of this check.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(m->ListOfCrosswordMap()[static_cast<std::size_t>(i)].text.empty()) << i;
    // A file that goes away after its check gives no map rather than a broken one.
    std::filesystem::remove(folder + "/0001.json");
    EXPECT_EQ(m->GetCrosswordMap(0), nullptr);
    EXPECT_TRUE(h.Logged("warning: Cannot read map file"));
}

TEST_F(CrosswordCatalogue, EveryCallParsesAFreshMap) {
    auto* m = Make(LoadTextAssetsFromFolder(DATA + "/maps"));
    auto a = m->GetCrosswordMap(0);
    // Changes both a word and the list itself; neither change may show up in the map fetched next.
    a->wordDatas[0]->word = "바뀜";
    a->wordDatas.pop_back();
    auto b = m->GetCrosswordMap(0);
    ASSERT_EQ(b->wordDatas.size(), 2u);
    EXPECT_EQ(b->wordDatas[0]->word, "사과");
    EXPECT_NE(a->wordDatas[0], b->wordDatas[0]);
}

TEST_F(CrosswordCatalogue, ActivePackIndexIgnoresValuesOutsideTheCatalogue) {
    auto* m = Make(LoadTextAssetsFromFolder(DATA + "/maps"));
    EXPECT_EQ(m->ActivePackIndex(), 0);
    m->SetActivePackIndex(2);
    // The values lie just below the range, just past its end (three stages, so 3 is the first bad
    // index) and far beyond it. The earlier choice of 2 must survive them all.
    for (int bad : {-1, 3, 1000}) {
        m->SetActivePackIndex(bad);
        EXPECT_EQ(m->ActivePackIndex(), 2) << bad;
    }
    m->SetActivePackIndex(1);  // a broken stage can still be chosen; opening it is refused
    EXPECT_EQ(m->ActivePackIndex(), 1);
    // Unlike the pack index, the level index is stored without a range check.
    m->SetActiveLevelIndex(-7);
    EXPECT_EQ(m->ActiveLevelIndex(), -7);
}

TEST_F(CrosswordCatalogue, BadgePicturesAreClamped) {
    auto* m = Make({});
    m->ZeroLevelBadgeSprite = Picture("zero");
    EXPECT_EQ(m->GetBadgeSpriteToLevelIndex(3), nullptr);  // no badges at all: nothing, no crash
    m->badgeSprites = {Picture("b0"), Picture("b1"), Picture("b2")};
    EXPECT_EQ(m->BadgeSpriteLength(), 3);
    // By level, five levels share a badge: index / 5, held at the last badge, so 9 gives b1 and 99
    // gives 19, held at 2. Negative levels get the zero picture. By badge, the index itself is
    // held between 0 and 2, so -3 gives b0.
    struct Case {
        int index;
        const char* level;
        const char* badge;
    } cases[] = {{-3, "zero", "b0"}, {-1, "zero", "b0"}, {0, "b0", "b0"}, {1, "b0", "b1"}, {2, "b0", "b2"},
                 {3, "b0", "b2"},    {4, "b0", "b2"},    {5, "b1", "b2"}, {9, "b1", "b2"}, {10, "b2", "b2"},
                 {14, "b2", "b2"},   {15, "b2", "b2"},   {99, "b2", "b2"}};
    for (const auto& c : cases) {
        EXPECT_EQ(NameOf(m->GetBadgeSpriteToLevelIndex(c.index)), c.level) << "level " << c.index;
        EXPECT_EQ(NameOf(m->GetBadgeSpriteToBadgeIndex(c.index)), c.badge) << "badge " << c.index;
    }
}

TEST_F(CrosswordCatalogue, LetterDatabaseHoldsEachLetterOnceInFirstSeenOrder) {
    // The words read 사과, 사람, 과자, 람보 in turn. Repeats of 사, 과 and 람 are dropped, which leaves five
    // letters.
    LetterDatabase::SetUpDatabase(
        {Map({Word("사과", 0, 0, H), Word("사람", 0, 0, V)}), Map({Word("과자", 2, 3, H), Word("람보", 5, 5, V)})});
    EXPECT_EQ(std::u16string(LetterDatabase::database.begin(), LetterDatabase::database.end()), u"사과람자보");
    // The catalogue feeds only playable maps, in stage order.
    auto* m = Make(LoadTextAssetsFromFolder(DATA + "/maps"));
    // Neither letter of 바다, the word in the broken 0002.json, may appear in the result.
    m->SetUpDatabase();
    EXPECT_EQ(std::u16string(LetterDatabase::database.begin(), LetterDatabase::database.end()), u"사과람자보");
}

TEST_F(CrosswordCatalogue, RandomLetterComesFromTheDatabase) {
    LetterDatabase::database = {u'가', u'나'};
    // A fixed seed makes the fifty draws the same on each run, so the check that both letters turn
    // up cannot fail by chance.
    Random::Seed(7);
    bool seen[2] = {false, false};
    for (int i = 0; i < 50; ++i) {
        Letter l = LetterDatabase::GetRandomValue();
        ASSERT_TRUE(l == u'가' || l == u'나');
        seen[l == u'나'] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
    LetterDatabase::database.clear();
    // With nothing to draw from, a fixed letter and a warning take the place of a random pick.
    EXPECT_EQ(LetterDatabase::GetRandomValue(), u'가');
    EXPECT_TRUE(h.Logged("warning: LetterDatabase is empty"));
}

TEST_F(CrosswordCatalogue, AddedMapsAreCheckedAndAppended) {
    auto* m = Make(LoadTextAssetsFromFolder(DATA + "/maps"));
    m->AddCrosswordMaps(
        {{"extra.json", R"({"wordDatas":[{"word":"하늘","wordType":1,"x":0,"y":0,"direction":1}]})"}, {"bad.json", "{oops"}});
    // The broken addition is counted as well: the new maps take indexes 3 and 4, and the log calls
    // the latter stage 5.
    EXPECT_EQ(m->MaxStage(), 5);
    EXPECT_TRUE(m->IsPlayable(3));
    EXPECT_FALSE(m->IsPlayable(4));
    EXPECT_TRUE(h.Logged("Map bad.json (stage 5) is not playable: not valid JSON"));
}

TEST_F(CrosswordCatalogue, BundleMapsAreAppendedAcrossFrames) {
    Engine::Resources::SetContentPath(DATA);
    auto* m = Make(LoadTextAssetsFromFolder(DATA + "/maps"));
    m->StartTask(m->LoadCrosswordMapAtAssetBundle());
    EXPECT_EQ(m->MaxStage(), 3);  // nothing happens inside the call
    ASSERT_TRUE(h.StepUntil([&] { return m->MaxStage() > 3; }, 1));
    // The wait ends once the count passes 3, so finding exactly 5 here means both maps were added
    // together.
    ASSERT_EQ(m->MaxStage(), 5);  // the two text assets; the picture is no text asset
    EXPECT_EQ(m->ListOfCrosswordMap()[3].name, "0101.json");
    EXPECT_EQ(m->ListOfCrosswordMap()[4].name, "0102.txt");
    EXPECT_EQ(m->GetCrosswordMap(4)->wordDatas[0]->word, "구름");
}

TEST_F(CrosswordCatalogue, FailedBundleAppendsNothing) {
    Engine::Resources::SetContentPath(DATA + "/maps");  // no bundles folder there
    auto* m = Make(LoadTextAssetsFromFolder(DATA + "/maps"));
    // Waits on the task itself, since a failed load never changes the stage count.
    auto task = m->StartTask(m->LoadCrosswordMapAtAssetBundle());
    ASSERT_TRUE(h.StepUntil([&] { return task.IsDone(); }, 1));
    EXPECT_EQ(m->MaxStage(), 3);
    EXPECT_TRUE(h.Logged("warning: Map bundle not loaded: no asset bundle \"mapdata\""));
}

TEST_F(CrosswordCatalogue, AssetBundleLoaderRequestsTheBundleWithoutAddingMaps) {
    Engine::Resources::SetContentPath(DATA);
    auto* m = Make(LoadTextAssetsFromFolder(DATA + "/maps"));
    Engine::Scene::Current().CreateRoot("Loader")->AddComponent<AssetBundleLoader>();
    // Nothing here calls the bundle load directly; the loader component has to start it by itself
    // during these frames.
    h.Step(4);
    std::string error;
    auto bundle = Engine::AssetBundleManager::GetLoadedAssetBundle("mapdata", error);
    ASSERT_NE(bundle, nullptr) << error;
    // The same bundle that gives two maps elsewhere: two text assets and a picture.
    EXPECT_EQ(bundle->assets.size(), 3u);
    EXPECT_EQ(m->MaxStage(), 3);
}
