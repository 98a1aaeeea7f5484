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

    // Set in the scene.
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
    // A freshly parsed map on every call, or nullptr when the stage is not playable.
    std::shared_ptr<CrosswordMap> GetCrosswordMap(int index) const;

    // Fills the letter database with every playable map's letters in stage order (gathered when
    // the maps were checked: no map is read again).
    void SetUpDatabase();
    // Appends maps at the end of the catalogue; each is checked like the shipped ones.
    void AddCrosswordMaps(const std::vector<TextAsset>& crosswordMaps);
    // Appends the maps of the asset bundle "mapdata" (runs across frames; start it as a task).
    Engine::Task LoadCrosswordMapAtAssetBundle();

    int BadgeSpriteLength() const { return static_cast<int>(badgeSprites.size()); }
    Engine::SpritePtr GetBadgeSpriteToLevelIndex(int levelIndex) const;
    Engine::SpritePtr GetBadgeSpriteToBadgeIndex(int badgeIndex) const;

private:
    void Append(const TextAsset& asset);

    std::vector<TextAsset> listOfCrosswordMap;
    std::vector<std::string> mapFaults;  // parallel to listOfCrosswordMap; "" = playable
    std::vector<Letter> letters;         // of the playable maps, first seen first
    std::vector<bool> seenLetters;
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
