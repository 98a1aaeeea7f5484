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
    mapFaults.clear();
    letters.clear();
    seenLetters.clear();
    for (const auto& asset : crosswordTextAssets) Append(asset);
}

void CrosswordMapManager::Append(const TextAsset& asset) {
    // Checked and read in one pass; the letter database's letters come from the same reading.
    CrosswordMap map;
    auto faults = ValidateCrosswordMap(asset.text, asset.name, &map);
    if (faults.empty()) {
        seenLetters.resize(65536);
        for (const auto& w : map.wordDatas)
            for (Letter c : w->Letters())
                if (!seenLetters[c]) {
                    seenLetters[c] = true;
                    letters.push_back(c);
                }
    }
    listOfCrosswordMap.push_back(asset);
    mapFaults.push_back(JoinFaults(faults));
    if (!faults.empty())
        Engine::Log::Warning("Map " + asset.name + " (stage " + std::to_string(listOfCrosswordMap.size()) +
                             ") is not playable: " + mapFaults.back());
}

void CrosswordMapManager::SetActivePackIndex(int value) {
    if (value >= 0 && value < MaxStage()) activePackIndex = value;
}

bool CrosswordMapManager::IsPlayable(int index) const {
    return index >= 0 && index < MaxStage() && mapFaults[static_cast<std::size_t>(index)].empty();
}

std::string CrosswordMapManager::MapFault(int index) const {
    if (index < 0 || index >= MaxStage()) return "stage " + std::to_string(index + 1) + " does not exist";
    return mapFaults[static_cast<std::size_t>(index)];
}

std::shared_ptr<CrosswordMap> CrosswordMapManager::GetCrosswordMap(int index) const {
    if (!IsPlayable(index)) return nullptr;
    auto map = std::make_shared<CrosswordMap>();
    if (!CrosswordMap::FromJson(listOfCrosswordMap[static_cast<std::size_t>(index)].text, *map)) return nullptr;
    return map;
}

void CrosswordMapManager::SetUpDatabase() { LetterDatabase::database = letters; }

void CrosswordMapManager::AddCrosswordMaps(const std::vector<TextAsset>& crosswordMaps) {
    for (const auto& asset : crosswordMaps) Append(asset);
}

Engine::Task CrosswordMapManager::LoadCrosswordMapAtAssetBundle() {
    Engine::AssetBundleManager::SetDevelopmentAssetBundleServer();
    // Named awaiters: GCC 12 destroys a co_await temporary twice, which would drop a capture's
    // reference too early.
    auto init = Engine::AssetBundleManager::Initialize();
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
    if (levelIndex < 0) return ZeroLevelBadgeSprite;
    return GetBadgeSpriteToBadgeIndex(levelIndex / BADGE_IN_LEVEL_COUNT);
}

Engine::SpritePtr CrosswordMapManager::GetBadgeSpriteToBadgeIndex(int badgeIndex) const {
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
