#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Quillhaven::Crossword::Save {

// Answer counts of one category.
struct RightAnswerCountData {
    std::int32_t rightAnswerCount = 0;
    std::int32_t answerCount = 0;
    bool operator==(const RightAnswerCountData&) const = default;
};

// The result of one level's test. The counts are empty or one entry per WordType below Max.
struct LevelData {
    static constexpr std::size_t COUNT_LIST_LENGTH = 11;
    // More answers of one category than a level test could ask: a larger count is damage.
    static constexpr std::int32_t MAX_ANSWER_COUNT = 10000;
    bool completed = false;
    std::vector<RightAnswerCountData> rightAnswerCountDatas;
    bool operator==(const LevelData&) const = default;
};

// The save record of "save.dat" and of the cloud blob.
struct SaveData {
    enum class LoginType : std::int32_t { None = 0, Guest = 1, Google = 2 };
    static constexpr std::int32_t NEW_COIN = 200;

    std::vector<bool> completeDatas;
    // Shared so that a record handed out by the save manager is the stored one.
    std::vector<std::shared_ptr<LevelData>> levelDatas;
    std::int32_t coin = NEW_COIN;
    bool playedCommonSenseTest = false;
    LoginType loginType = LoginType::None;
    // The server day ("yyyyMMdd") whose day's-word reward this record has paid; empty when none.
    // Written with the coins it added, so the reward is never paid twice nor marked unpaid.
    std::string rewardTime;

    // The first puzzle not cleared yet (the list's length when all are).
    int LastUnlockPackIndex() const;
    // The first level whose test is not completed (the list's length when all are).
    int GetUnlockLevel() const;

    // Same content, level records compared by value.
    bool SameAs(const SaveData& other) const;
};

// One puzzle left unfinished.
struct ProgressData {
    std::vector<std::string> matchedWords;
    bool operator==(const ProgressData&) const = default;
};

using ProgressStore = std::map<std::int32_t, std::shared_ptr<ProgressData>>;

// A save text that is JSON but not a record of the expected shape.
class SaveFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Compact JSON, members in the order the files have always had.
std::string ToJson(const SaveData& data);
std::string ToJson(const ProgressStore& store);

// Reading follows the files' rules: members matched by name, missing ones keep the new-record
// value, unknown ones are ignored, a null list is empty. An empty text or the literal null yields
// nullptr (no record). Only a text that is no JSON object raises (SaveFormatError or the parser's
// error); a record whose first 16 bytes (one cipher block, what a damaged IV spoils) are broken
// gets them back. Member by member, each described in `warnings` (the record is then not quite
// what the file held): missing, unknown and twice-given members (rewardTime may be missing: only
// a record that paid a day's word has it); a member of the wrong type,
// which takes its new-record value; numbers out of range, clamped (a negative balance or count is
// 0, more right answers than asked are as many as asked, a count above MAX_ANSWER_COUNT is that);
// an unknown login type, read as none; a level's count list that is neither empty nor 11 long
// (read as empty). In the progress store an entry with a bad key or of the wrong type is dropped.
std::shared_ptr<SaveData> SaveDataFromJson(std::string_view text, std::vector<std::string>* warnings = nullptr);
std::shared_ptr<ProgressStore> ProgressStoreFromJson(std::string_view text, std::vector<std::string>* warnings = nullptr);

}  // namespace Quillhaven::Crossword::Save
