/*
 * Keeps an ordered catalogue of map texts and works out, on demand, which of them can be played.
 * Init fills the catalogue, and later maps join at the end through the same append. A stage is
 * validated when something first asks about it, and the verdict is stored in arrays parallel to
 * the catalogue. Playability queries, map loading and the letter database all rely on that one
 * check. Maps from the asset bundle arrive through a coroutine that waits across frames.
 */
#include "wordplay/CrosswordMapManager.h"

#include <algorithm>

#include "engine/AssetBundle.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "wordplay/CrosswordMapValidator.h"
#include "wordplay/LetterDatabase.h"

namespace Quillhaven::Crossword {

std::string CrosswordMapManager::ShippedMapFolder() { return Engine::Resources::ContentPath() + "/maps"; }

void CrosswordMapManager::Init() {
    listOfCrosswordMap.clear();
    checked.clear();
    mapFaults.clear();
    std::vector<TextAsset> given = std::move(crosswordTextAssets);
    crosswordTextAssets.clear();  // held once, in the catalogue
    // Shipped maps go in first, so their stage indices do not depend on how many texts the scene
    // supplied.
    if (!shippedMapFolder.empty()) AddCrosswordMaps(ListTextAssetsInFolder(shippedMapFolder));
    AddCrosswordMaps(given);
}

// Without parsed, a stage checked before is answered from mapFaults and nothing is read. With
// parsed the document is read and validated again, since no parsed map is kept, but the verdict
// and the warning are still recorded only once. parsed stays untouched when that reading finds
// faults. The caller must pass an index inside the catalogue.
const std::string& CrosswordMapManager::Check(int index, CrosswordMap* parsed) const {
    auto i = static_cast<std::size_t>(index);
    if (checked[i] && !parsed) return mapFaults[i];
    const TextAsset& asset = listOfCrosswordMap[i];
    CrosswordMap map;
    auto faults = ValidateCrosswordMap(ReadTextAsset(asset), asset.name, &map);
    if (!checked[i]) {
        checked[i] = true;
        mapFaults[i] = JoinFaults(faults);
        if (!faults.empty())
            Engine::Log::Warning("Map " + asset.name + " (stage " + std::to_string(index + 1) +
                                 ") is not playable: " + mapFaults[i]);
    }
    if (parsed && faults.empty()) *parsed = std::move(map);
    return mapFaults[i];
}

void CrosswordMapManager::SetActivePackIndex(int value) {
    if (value >= 0 && value < MaxStage()) activePackIndex = value;
}

bool CrosswordMapManager::IsPlayable(int index) const { return index >= 0 && index < MaxStage() && Check(index).empty(); }

std::string CrosswordMapManager::MapFault(int index) const {
    if (index < 0 || index >= MaxStage()) return "stage " + std::to_string(index + 1) + " does not exist";
    return Check(index);
}

std::shared_ptr<CrosswordMap> CrosswordMapManager::GetCrosswordMap(int index) const {
    // Reading a stage for the first time parses it twice: once in this check and once below for
    // the caller's own copy.
    if (!IsPlayable(index)) return nullptr;
    auto map = std::make_shared<CrosswordMap>();
    if (!CrosswordMap::FromJson(ReadTextAsset(listOfCrosswordMap[static_cast<std::size_t>(index)]), *map)) return nullptr;
    return map;
}

void CrosswordMapManager::SetUpDatabase() {
    std::vector<Letter> letters;
    std::vector<bool> seen(65536);
    for (int i = 0; i < MaxStage(); ++i) {
        CrosswordMap map;
        // An unplayable map adds no letters. A map that passed has no null words, which is why the
        // loop dereferences w without a test.
        if (!Check(i, &map).empty()) continue;
        for (const auto& w : map.wordDatas)
            for (Letter c : w->Letters())
                if (!seen[c]) {
                    seen[c] = true;
                    letters.push_back(c);
                }
    }
    LetterDatabase::database = std::move(letters);
}

void CrosswordMapManager::AddCrosswordMaps(const std::vector<TextAsset>& crosswordMaps) {
    for (const auto& asset : crosswordMaps) {
        listOfCrosswordMap.push_back(asset);
        checked.push_back(false);
        mapFaults.emplace_back();
    }
}

Engine::Task CrosswordMapManager::LoadCrosswordMapAtAssetBundle() {
    Engine::AssetBundleManager::SetDevelopmentAssetBundleServer();
    // Named awaiters: GCC 12 destroys a co_await temporary twice, which would drop a capture's
    // reference too early.
    auto init = Engine::AssetBundleManager::Initialize();
    // The predicate captures a raw pointer, so the local init has to keep the operation alive
    // until the wait ends.
    Engine::WaitUntil initialised([op = init.get()] { return op->IsDone(); });
    co_await initialised;
    auto request = Engine::AssetBundleManager::LoadAllAssetsAsync(ASSET_BUNDLE_NAME);
    Engine::WaitUntil loaded([op = request.get()] { return op->IsDone(); });
    co_await loaded;
    std::vector<TextAsset> maps;
    std::string error;
    auto bundle = Engine::AssetBundleManager::GetLoadedAssetBundle(ASSET_BUNDLE_NAME, error);
    if (error.empty() && bundle) {
        for (const auto& asset : bundle->assets)
            if (asset.isText) maps.push_back({asset.name, asset.data});
    } else {
        Engine::Log::Warning("Map bundle not loaded: " + error);
    }
    AddCrosswordMaps(maps);
}

Engine::SpritePtr CrosswordMapManager::GetBadgeSpriteToLevelIndex(int levelIndex) const {
    // Tested before dividing because integer division rounds toward zero: -3 / 5 is 0 and would
    // pick the first badge.
    if (levelIndex < 0) return ZeroLevelBadgeSprite;
    // Levels 0-4 share badge 0, 5-9 badge 1, and level 12 gives badge 2.
    return GetBadgeSpriteToBadgeIndex(levelIndex / BADGE_IN_LEVEL_COUNT);
}

Engine::SpritePtr CrosswordMapManager::GetBadgeSpriteToBadgeIndex(int badgeIndex) const {
    // Must come before the clamp, whose upper bound would be -1 with no sprites. Otherwise a badge
    // index past the end gets the last picture: with 4 sprites, index 9 gives sprite 3.
    if (badgeSprites.empty()) return nullptr;
    return badgeSprites[static_cast<std::size_t>(std::clamp(badgeIndex, 0, BadgeSpriteLength() - 1))];
}

void AssetBundleLoader::Awake() { StartTask(Load()); }

Engine::Task AssetBundleLoader::Load() {
    Engine::AssetBundleManager::SetDevelopmentAssetBundleServer();
    auto init = Engine::AssetBundleManager::Initialize();
    Engine::WaitUntil initialised([op = init.get()] { return op->IsDone(); });
    co_await initialised;
    Engine::AssetBundleManager::LoadAllAssetsAsync(CrosswordMapManager::ASSET_BUNDLE_NAME);
}

}  // namespace Quillhaven::Crossword
