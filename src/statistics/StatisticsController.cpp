/*
 * Sums the saved right and asked counts per category and animates them as the heights of the
 * tree's branches. The entry points for a badge group and for all levels build the totals and set
 * the heading, then hand over to the overload that draws. Totals are indexed by category from 1,
 * so entry 0 stays unused, while the branch and text arrays start at 0.
 */
#include "statistics/StatisticsController.h"

#include <algorithm>

#include "engine/TweenShortcuts.h"
#include "persistence/SaveMgr.h"

namespace Quillhaven::Crossword::UI {

using namespace Engine;
using namespace Engine::Tweens;
using Save::LevelData;
using Save::RightAnswerCountData;
using Save::SaveMgr;

namespace {

// A record with a counter list as the quiz writes it; a broken list is treated as no list.
bool HasCounts(const std::shared_ptr<LevelData>& record) {
    // The length test is what lets AddCounts index the categories without a check of its own.
    return record && record->completed && record->rightAnswerCountDatas.size() >= LevelData::COUNT_LIST_LENGTH;
}

void AddCounts(std::vector<RightAnswerCountData>& totals, const LevelData& record) {
    for (int c = 1; c <= StatisticsController::CATEGORY_COUNT; ++c) {
        const auto& d = record.rightAnswerCountDatas[static_cast<std::size_t>(c)];
        totals[static_cast<std::size_t>(c)].answerCount += d.answerCount;
        totals[static_cast<std::size_t>(c)].rightAnswerCount += d.rightAnswerCount;
    }
}

}  // namespace

void StatisticsController::PlayAnimation(int badgeIndex) {
    std::vector<RightAnswerCountData> totals(LevelData::COUNT_LIST_LENGTH);
    auto& save = SaveMgr::Instance();
    for (int n = 0; n < 5; ++n) {
        auto record = save.GetLevelData(5 * badgeIndex + n);
        if (HasCounts(record)) {
            AddCounts(totals, *record);
        } else {
            // A level not passed pulls the rate down: one passed level with 2 of 2 right and four
            // not passed give 2 of 10, a rate of 0.2.
            for (int c = 1; c <= CATEGORY_COUNT; ++c) totals[static_cast<std::size_t>(c)].answerCount += 2;
        }
    }
    SetTopText(5 * badgeIndex + 1, 5 * badgeIndex + 5);
    PlayAnimation(totals);
}

void StatisticsController::PlayAnimationAll() {
    std::vector<RightAnswerCountData> totals(LevelData::COUNT_LIST_LENGTH);
    auto& save = SaveMgr::Instance();
    int unlock = save.GetUnlockLevel();
    for (int level = 0; level < unlock; ++level) {
        auto record = save.GetLevelData(level);
        // Unlike in a badge group, a level without usable counts adds nothing here, so the rates
        // cover only the levels that have them.
        if (HasCounts(record)) AddCounts(totals, *record);
    }
    SetTopText(1, std::max(1, unlock));
    PlayAnimation(totals);
}

void StatisticsController::SetTopText(int start, int end) {
    if (topText) topText->SetText(std::to_string(start) + "~" + std::to_string(end) + " 레벨 테스트의 통계 자료입니다.");
}

float StatisticsController::BranchRate(const RightAnswerCountData& data) {
    // 0 of 0 (no level test yet) has no rate: drawn like a rate of 0, at the floor in no time.
    if (data.answerCount == 0) return 0;
    return static_cast<float>(data.rightAnswerCount) / static_cast<float>(data.answerCount);
}

float StatisticsController::BranchHeight(float rate) const {
    float treeHeight = treeRT ? treeRT->Size().y : 0;
    // With a tree 578 high, a rate of 0.5 gives 200, while 0.01 gives 4 and is raised to the floor
    // of 20.
    return std::max(BRANCH_MIN_HEIGHT, (treeHeight - TREE_HEADROOM) * rate);
}

void StatisticsController::PlayAnimation(const std::vector<RightAnswerCountData>& rightAnswerCountData) {
    if (bottomGauge) bottomGauge->SetFillAmount(0);
    for (Node* branch : branches)
        if (branch) branch->sizeDelta = {BRANCH_WIDTH, 0};
    // The old sequence has to end before the new one starts, or both would drive the same gauge
    // and branches.
    if (animationSequence) animationSequence.Kill(false);
    animationSequence = NewSequence();
    if (treeRT) animationSequence.SetLink(treeRT);
    if (bottomGauge) animationSequence.Append(DOFillAmount(bottomGauge, 1, 0.2f));
    for (int i = 0; i < CATEGORY_COUNT; ++i) {
        Node* branch = branches[static_cast<std::size_t>(i)];
        if (!branch) continue;
        std::size_t entry = static_cast<std::size_t>(i) + 1;
        Save::RightAnswerCountData counts =
            entry < rightAnswerCountData.size() ? rightAnswerCountData[entry] : Save::RightAnswerCountData{};
        float rate = BranchRate(counts);
        if (Text* right = rightTexts[static_cast<std::size_t>(i)]) right->SetText(std::to_string(counts.rightAnswerCount));
        if (Text* asked = askedTexts[static_cast<std::size_t>(i)]) asked->SetText(std::to_string(counts.answerCount));
        // The time grows with the rate, 0.8 taking 0.4 seconds, so taller branches finish later.
        Tween grow = DOSizeDelta(branch, {BRANCH_WIDTH, BranchHeight(rate)}, rate * BRANCH_ANIMATION_SPEED);
        // The first branch follows the gauge; the others join it and start at the same moment.
        if (i == 0)
            animationSequence.Append(grow);
        else
            animationSequence.Join(grow);
    }
}

}  // namespace Quillhaven::Crossword::UI
