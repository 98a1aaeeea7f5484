#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/Task.h"
#include "foundation/MonoSingleton.h"
#include "wordplay/CrosswordMap.h"
#include "wordplay/TextAsset.h"

namespace Quillhaven::Crossword {

// The map catalogue: the stages in order, the chosen stage and level, and the badge pictures.
// Stage indices are what the save refers to, so a broken map keeps its place in the catalogue;
// it is only marked not playable.
class CrosswordMapManager : public MonoSingleton<CrosswordMapManager> {
public:
    static constexpr int LEVEL_IN_PACK_COUNT = 8;
    static constexpr int BADGE_IN_LEVEL_COUNT = 5;
    static constexpr const char* ASSET_BUNDLE_NAME = "mapdata";

    // Set in the scene: the folder of the shipped maps, listed when the catalogue is first used (so
    // not before the first frame) and each map read when it is first needed; no map's text is
    // kept. Maps given as texts follow them (and keep their texts: there is no file to read again).
    std::string shippedMapFolder;
    std::vector<TextAsset> crosswordTextAssets;
    std::vector<Engine::SpritePtr> badgeSprites;
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    Engine::SpritePtr ZeroLevelBadgeSprite;

    // Where the shipped maps live: Resources::ContentPath() + "/maps".
    static std::string ShippedMapFolder();

    void Init() override;

    // The catalogue proper: the shipped maps followed by any appended later.
    const std::vector<TextAsset>& ListOfCrosswordMap() const { return listOfCrosswordMap; }
    int MaxStage() const { return static_cast<int>(listOfCrosswordMap.size()); }

    int ActivePackIndex() const { return activePackIndex; }
    // Ignored unless 0 <= value < MaxStage().
    void SetActivePackIndex(int value);
    int ActiveLevelIndex() const { return activeLevelIndex; }
    void SetActiveLevelIndex(int value) { activeLevelIndex = value; }

    // False for an index outside the catalogue and for a map that failed its check.
    bool IsPlayable(int index) const;
    // Why a stage cannot be played ("" when it can).
    std::string MapFault(int index) const;
    // A freshly parsed map on every call (a shipped map read from its file again), or nullptr when
    // the stage is not playable.
    std::shared_ptr<CrosswordMap> GetCrosswordMap(int index) const;

    // Fills the letter database with every playable map's letters in stage order (each map is
    // checked when first needed: here every map not checked yet).
    void SetUpDatabase();
    // Appends maps at the end of the catalogue; each is checked like the shipped ones.
    void AddCrosswordMaps(const std::vector<TextAsset>& crosswordMaps);
    // Appends the maps of the asset bundle "mapdata" (runs across frames; start it as a task).
    Engine::Task LoadCrosswordMapAtAssetBundle();

    int BadgeSpriteLength() const { return static_cast<int>(badgeSprites.size()); }
    Engine::SpritePtr GetBadgeSpriteToLevelIndex(int levelIndex) const;
    Engine::SpritePtr GetBadgeSpriteToBadgeIndex(int badgeIndex) const;

private:
    // Checks the map once (logging why it cannot be played); parsed gets the map when it can.
    const std::string& Check(int index, CrosswordMap* parsed = nullptr) const;

    std::vector<TextAsset> listOfCrosswordMap;
    // Parallel to listOfCrosswordMap: whether the map was checked, and why it cannot be played
    // ("" = playable).
    mutable std::vector<bool> checked;
    mutable std::vector<std::string> mapFaults;
    int activePackIndex = 0;
    int activeLevelIndex = 0;
};

// Prepares the asset-bundle manager and requests the map bundle as soon as it is created,
// without waiting for or using the result.
class AssetBundleLoader : public Engine::Component {
public:
    void Awake() override;

private:
    Engine::Task Load();
};

}  // namespace Quillhaven::Crossword
