#include "persistence/SaveMgr.h"

#include <algorithm>
#include <limits>

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "persistence/Base64.h"
#include "persistence/EncryptUtils.h"
#include "persistence/GPGSMgr.h"
#include "persistence/SettingMgr.h"

namespace Quillhaven::Crossword::Save {
using Engine::FileSystem;
using Engine::Log;

namespace {
// A damaged record can name thousands of members; the first few say what happened.
void LogWarnings(const std::string& source, const std::vector<std::string>& warnings) {
    constexpr std::size_t SHOWN = 20;
    for (std::size_t i = 0; i < warnings.size() && i < SHOWN; ++i)
        Log::Warning(std::string(source).append(": ").append(warnings[i]));
    if (warnings.size() > SHOWN)
        Log::Warning(source + ": and " + std::to_string(warnings.size() - SHOWN) + " more members like these");
}

// One of the two files: a missing file is a new record without a word; anything unreadable is a
// new record with a warning. The broken file stays until the next save replaces it, and that save
// first keeps it beside itself (`keep`): a person or a later build may still read it. So is a
// file that read only in part (a member missing, unknown, out of range or of the wrong type; the
// members that read are kept). A file over the cap is never read: it is moved aside at once.
template <class T, class Parse>
std::shared_ptr<T> ReadRecordFile(const std::string& path, const char* name, bool& keep, Parse parse) {
    keep = false;
    if (!FileSystem::Exists(path)) return nullptr;
    const std::string kept = " (the file is kept beside it as a dated copy when the next save replaces it)";
    auto size = FileSystem::SizeOf(path);
    if (size && *size > FileSystem::MaxDataFileBytes()) {
        std::string aside = FileSystem::MoveAside(path);
        Log::Warning(std::string(name) + " is unreadable, a new record is used: it is " + std::to_string(*size) +
                     " bytes, larger than the " + std::to_string(FileSystem::MaxDataFileBytes()) + " read" +
                     (aside.empty() ? std::string(" (it could not be moved aside)") : "; it is moved aside as " + aside));
        return nullptr;
    }
    if (size && *size == 0) {
        Log::Warning(std::string(name) + " is empty (0 bytes), a new record is used");
        return nullptr;
    }
    try {
        std::string whyNot;
        auto text = FileSystem::ReadAllText(path, FileSystem::MaxDataFileBytes(), &whyNot);
        if (!text) throw std::runtime_error(whyNot);
        std::string plain = EncryptUtils::Decrypt(*text);
        if (plain.empty() && text->find_first_not_of(" \t\r\n") != std::string::npos && !Base64::Decode(*text).bytes) {
            keep = true;
            Log::Warning(std::string(name) + " is unreadable, a new record is used: it is not an encrypted save" + kept);
            return nullptr;
        }
        std::vector<std::string> warnings;
        auto record = parse(plain, warnings);
        LogWarnings(name, warnings);
        if (!warnings.empty()) {
            keep = true;
            Log::Warning(std::string(name) + " was not read whole; what read is kept" + kept);
        }
        return record;
    } catch (const std::exception& e) {
        keep = true;
        Log::Warning(std::string(name) + " is unreadable, a new record is used: " + e.what() + kept);
        return nullptr;
    }
}

// Before the first write over a file that did not load: the copy, then the write.
void KeepBeforeReplacing(bool& keep, const std::string& path) {
    if (!keep) return;
    // Lowered at the first save, because from then on the file holds what this class wrote and
    // needs no further copy.
    keep = false;
    std::string copy = FileSystem::KeepDatedCopy(path);
    if (!copy.empty()) Log::Info(path + " did not load and is kept as " + copy);
}

// New entries are false, so growing never moves the first false entry: {true} and {true, false,
// false} both give 1 from LastUnlockPackIndex. The level version keeps the same rule with
// uncompleted levels.
void Grow(std::vector<bool>& list, int index) {
    while (static_cast<int>(list.size()) <= index) list.push_back(false);
}

void Grow(std::vector<std::shared_ptr<LevelData>>& list, int index) {
    while (static_cast<int>(list.size()) <= index) list.push_back(std::make_shared<LevelData>());
}

// Whether the cloud record carries more progress than the local one.
bool CloudWins(const SaveData& local, const SaveData& cloud) {
    // Cleared puzzles decide first, then completed levels, then coins. A cloud record at puzzle 6
    // with 10 coins beats a local one at 5 with 300. On a full tie the answer is false and the
    // local record stays.
    if (local.LastUnlockPackIndex() != cloud.LastUnlockPackIndex())
        return local.LastUnlockPackIndex() < cloud.LastUnlockPackIndex();
    if (local.GetUnlockLevel() != cloud.GetUnlockLevel()) return local.GetUnlockLevel() < cloud.GetUnlockLevel();
    return local.coin < cloud.coin;
}
}  // namespace

// Encrypt returns Base64 text, while the cloud stores the bytes behind it. LoadGoogleGameService
// encodes them again before calling Decrypt, so the two must change together.
std::vector<std::uint8_t> SaveDataToBlob(const SaveData& data) {
    auto decoded = Base64::Decode(EncryptUtils::Encrypt(ToJson(data)));
    return decoded.bytes ? *decoded.bytes : std::vector<std::uint8_t>{};
}

std::string SaveMgr::FilePath() const { return FileSystem::PathInData(SAVE_FILE_NAME); }
std::string SaveMgr::ProgressFilePath() const { return FileSystem::PathInData(PROGRESS_FILE_NAME); }

void SaveMgr::Load(bool loadGoogle, std::function<void(bool)> saveCallBack) {
    if (loaded) return;
    loaded = true;

    saveData =
        ReadRecordFile<SaveData>(FilePath(), SAVE_FILE_NAME, keepSaveFile,
                                 [](std::string_view text, std::vector<std::string>& w) { return SaveDataFromJson(text, &w); });
    if (!saveData) saveData = std::make_shared<SaveData>();

    progressDatas = ReadRecordFile<ProgressStore>(
        ProgressFilePath(), PROGRESS_FILE_NAME, keepProgressFile,
        [](std::string_view text, std::vector<std::string>& w) { return ProgressStoreFromJson(text, &w); });
    if (!progressDatas) progressDatas = std::make_shared<ProgressStore>();

    if (loadGoogle) LoadGoogleGameService(std::move(saveCallBack));
}

// Writes nothing: changes made since the last Save or SaveProgressData are gone. Listeners are
// dropped as well and have to register again.
void SaveMgr::Unload() {
    saveData.reset();
    progressDatas.reset();
    loaded = false;
    keepSaveFile = keepProgressFile = false;
    CoinChangeAction.Clear();
    CoinAddAction.Clear();
}

// Both writes replace the file atomically (the engine writes a temporary file, flushes it and
// renames it over the old one), so a crash mid-save keeps the previous record readable.
void SaveMgr::Save() {
    if (!saveData) return;
    KeepBeforeReplacing(keepSaveFile, FilePath());
    FileSystem::WriteAllText(FilePath(), EncryptUtils::Encrypt(ToJson(*saveData)));
}

void SaveMgr::SaveProgressData() {
    if (!progressDatas) return;
    KeepBeforeReplacing(keepProgressFile, ProgressFilePath());
    FileSystem::WriteAllText(ProgressFilePath(), EncryptUtils::Encrypt(ToJson(*progressDatas)));
}

std::int32_t SaveMgr::GetCoin() const { return saveData ? saveData->coin : 0; }

// Changes memory only. Listeners receive the stored balance, so SetCoin(-5) reports 0.
void SaveMgr::SetCoin(std::int32_t coin) {
    if (!saveData) return;
    saveData->coin = std::max(coin, 0);
    CoinChangeAction.Invoke(saveData->coin);
}

void SaveMgr::AddCoin(std::int32_t amount) {
    if (!saveData) return;
    // Saturates at both 32-bit ends: the balance never wraps round, also from a negative balance
    // a damaged file brought in.
    std::int64_t sum = static_cast<std::int64_t>(saveData->coin) + amount;
    // The sum is formed in 64 bits and clamped before narrowing: 2147483647 plus 1 stays
    // 2147483647. SetCoin then lifts a negative result to 0.
    SetCoin(static_cast<std::int32_t>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
    // Sent after the balance change and with the amount asked for, not the amount applied: with 50
    // coins, AddCoin(-80) stores 0 and reports -80 here.
    CoinAddAction.Invoke(amount);
}

bool SaveMgr::GetCompleteData(int index) {
    if (!saveData || index < 0) return false;
    // Reading past the end lengthens the list: index 4 on an empty one leaves five false entries,
    // which the next Save writes out.
    Grow(saveData->completeDatas, index);
    return saveData->completeDatas[static_cast<std::size_t>(index)];
}

void SaveMgr::SetCompleteData(int index, bool completeData) {
    if (!saveData || index < 0) return;
    Grow(saveData->completeDatas, index);
    saveData->completeDatas[static_cast<std::size_t>(index)] = completeData;
}

// Hands out the stored record itself, so edits made through the pointer are part of the next Save.
// A negative index gives nullptr.
std::shared_ptr<LevelData> SaveMgr::GetLevelData(int index) {
    if (!saveData || index < 0) return nullptr;
    Grow(saveData->levelDatas, index);
    return saveData->levelDatas[static_cast<std::size_t>(index)];
}

void SaveMgr::SetLevelData(int index, std::shared_ptr<LevelData> levelData) {
    if (!saveData || index < 0) return;
    Grow(saveData->levelDatas, index);
    // A null argument resets the level to a new record, which keeps null out of the list.
    saveData->levelDatas[static_cast<std::size_t>(index)] = levelData ? std::move(levelData) : std::make_shared<LevelData>();
}

int SaveMgr::GetUnlockLevel() const { return saveData ? saveData->GetUnlockLevel() : 0; }

bool SaveMgr::TryGetProgressData(int index, std::shared_ptr<ProgressData>& progressData) const {
    // Cleared first, so the caller never keeps an old record after a false answer.
    progressData.reset();
    if (!progressDatas) return false;
    auto it = progressDatas->find(index);
    if (it == progressDatas->end()) return false;
    progressData = it->second;
    return true;
}

void SaveMgr::SetProgressData(int index, std::shared_ptr<ProgressData> progressData) {
    if (!progressDatas) return;
    (*progressDatas)[index] = progressData ? std::move(progressData) : std::make_shared<ProgressData>();
}

void SaveMgr::DeleteProgressData(int index) {
    if (progressDatas) progressDatas->erase(index);
}

SaveMgr::LoginType SaveMgr::GetLoginType() const { return saveData ? saveData->loginType : LoginType::None; }

void SaveMgr::SetLoginType(LoginType loginType) {
    if (saveData) saveData->loginType = loginType;
}

bool SaveMgr::GetPlayedCommonSenseTest() const { return saveData && saveData->playedCommonSenseTest; }

void SaveMgr::SetPlayedCommonSenseTest(bool value) {
    if (saveData) saveData->playedCommonSenseTest = value;
}

std::string SaveMgr::GetRewardTime() const { return saveData ? saveData->rewardTime : std::string(); }

void SaveMgr::SetRewardTime(const std::string& day) {
    if (saveData) saveData->rewardTime = day;
}

void SaveMgr::SaveAll() {
    Save();
    SaveGoogleService();
    SettingMgr::SaveToLocal();
}

// The cloud blob this build cannot read (or only in part) is kept before anything can replace it:
// a dated copy in the data folder at once, and one beside the slot in the cloud where it has room.
void SaveMgr::KeepCloudBlob(const GPGSMgr::Bytes& data, const std::string& why) {
    std::string copy =
        FileSystem::KeepDatedBytes(FileSystem::PathInData(CLOUD_COPY_FILE_NAME), std::string(data.begin(), data.end()));
    Log::Warning("The cloud save " + why +
                 (copy.empty() ? "; no copy could be kept in the data folder" : "; it is kept as " + copy));
    if (data.size() <= FileSystem::MaxDataFileBytes()) GPGSMgr::Instance().KeepCopy(data);
}

void SaveMgr::LoadGoogleGameService(std::function<void(bool)> saveCallBack) {
    GPGSMgr::Instance().ReadSavedGame([this, saveCallBack = std::move(saveCallBack)](bool success, const GPGSMgr::Bytes& data) {
        if (success && !data.empty()) {
            std::shared_ptr<SaveData> cloud;
            std::vector<std::string> warnings;
            std::string unreadable;
            if (data.size() > FileSystem::MaxDataFileBytes()) {
                unreadable = "is " + std::to_string(data.size()) + " bytes, larger than the " +
                             std::to_string(FileSystem::MaxDataFileBytes()) + " read";
            } else {
                try {
                    cloud = SaveDataFromJson(EncryptUtils::Decrypt(Base64::Encode(data)), &warnings);
                    if (!cloud) unreadable = "holds no record";
                } catch (const std::exception& e) {
                    unreadable = e.what();
                }
            }
            LogWarnings("The cloud save", warnings);
            if (!cloud) {
                KeepCloudBlob(data, "is unreadable and is not merged: " + unreadable);
            } else if (!warnings.empty()) {
                KeepCloudBlob(data, "was not read whole; what read is merged");
            }
            if (cloud) {
                if (!saveData) {
                    saveData = cloud;
                } else if (CloudWins(*saveData, *cloud)) {
                    saveData = cloud;
                    Save();
                    // The slot read only in part and is kept aside: written again whole, so the
                    // next start does not keep the same copy once more.
                    if (!warnings.empty()) SaveGoogleService();
                } else {
                    SaveGoogleService();
                }
            }
        }
        if (saveCallBack) saveCallBack(success);
    });
}

void SaveMgr::WriteCloud() {
    // Serialised now, so a write that waited for the open carries the record of this moment.
    if (!saveData) return;
    // No callback is passed, so a refused or failed write shows up only in GPGSMgr's log.
    GPGSMgr::Instance().WriteSavedGame(SaveDataToBlob(*saveData), nullptr);
}

void SaveMgr::SaveGoogleService() {
    if (!saveData || saveData->loginType != LoginType::Google) return;
    GPGSMgr& gpgs = GPGSMgr::Instance();
    if (gpgs.IsOpened()) {
        WriteCloud();
        return;
    }
    // While another open is under way the answer is false at once, and this upload is skipped
    // until a later call.
    gpgs.OpenSavedGame([this](bool opened) {
        if (opened) WriteCloud();
    });
}

}  // namespace Quillhaven::Crossword::Save
