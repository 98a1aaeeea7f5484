#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/EventList.h"
#include "foundation/Singleton.h"
#include "persistence/SaveData.h"

namespace Quillhaven::Crossword::Save {

// The one owner of everything the player earns. Nothing is written by itself: callers decide when
// to Save, SaveProgressData and SaveGoogleService. Before Load every getter answers the value of
// "no record" and every setter does nothing.
class SaveMgr : public Singleton<SaveMgr> {
    friend class Singleton<SaveMgr>;

public:
    using LoginType = SaveData::LoginType;

    // Reads both files the first time only; with loadGoogle it goes on with the cloud merge.
    void Load(bool loadGoogle, std::function<void(bool)> saveCallBack);
    bool Loaded() const { return loaded; }

    void Save();
    void SaveProgressData();

    std::int32_t GetCoin() const;
    void SetCoin(std::int32_t coin);
    void AddCoin(std::int32_t amount);

    bool GetCompleteData(int index);
    void SetCompleteData(int index, bool completeData);
    // The stored record itself (nullptr before Load): changing it changes the save.
    std::shared_ptr<LevelData> GetLevelData(int index);
    void SetLevelData(int index, std::shared_ptr<LevelData> levelData);
    int GetUnlockLevel() const;

    bool TryGetProgressData(int index, std::shared_ptr<ProgressData>& progressData) const;
    void SetProgressData(int index, std::shared_ptr<ProgressData> progressData);
    void DeleteProgressData(int index);

    LoginType GetLoginType() const;
    void SetLoginType(LoginType loginType);
    bool GetPlayedCommonSenseTest() const;
    void SetPlayedCommonSenseTest(bool value);
    // The server day whose day's-word reward the record has paid ("" when none).
    std::string GetRewardTime() const;
    void SetRewardTime(const std::string& day);

    // The save at a pause or quit, in one place: the record, the cloud copy for a Google player
    // and the settings (each file written once).
    void SaveAll();

    // Reads the cloud blob and merges it with the record in memory; saveCallBack(success) always.
    void LoadGoogleGameService(std::function<void(bool)> saveCallBack);
    // Writes the record to the cloud for a Google player, opening the saved game first if needed.
    void SaveGoogleService();

    std::string FilePath() const;
    std::string ProgressFilePath() const;

    // The record in memory (nullptr before Load), for the tools and tests that look at it whole.
    std::shared_ptr<const SaveData> Data() const { return saveData; }

    // Forgets both records, the loaded flag and the event subscribers, keeping the files: the next
    // Load reads them again, as a new process would (tests and the benchmarks).
    void Unload();

    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    EventList<std::int32_t> CoinChangeAction;
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    EventList<std::int32_t> CoinAddAction;
    std::shared_ptr<ProgressStore> progressDatas;

    static constexpr const char* SAVE_FILE_NAME = "save.dat";
    static constexpr const char* PROGRESS_FILE_NAME = "progress.dat";
    // The name the kept copies of an unreadable cloud blob take in the data folder
    // (cloud-save.dat.unreadable-yyyyMMdd-HHmmss).
    static constexpr const char* CLOUD_COPY_FILE_NAME = "cloud-save.dat";

private:
    SaveMgr() = default;
    void WriteCloud();
    void KeepCloudBlob(const std::vector<std::uint8_t>& data, const std::string& why);

    std::shared_ptr<SaveData> saveData;
    bool loaded = false;
    // The file did not load (or only in part): keep a copy before the first write replaces it.
    bool keepSaveFile = false;
    bool keepProgressFile = false;
};

// Cloud blob <-> record, the same envelope as "save.dat" but as raw bytes.
std::vector<std::uint8_t> SaveDataToBlob(const SaveData& data);

}  // namespace Quillhaven::Crossword::Save
