#pragma once
#include <array>
#include <vector>

#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"
#include "persistence/SaveData.h"

namespace Quillhaven::Crossword::UI {

// The statistics tree: a trunk gauge and ten branches, one per category, as tall as its share of
// right answers in the level tests shown.
class StatisticsController : public Engine::Component {
public:
    static constexpr float BRANCH_WIDTH = 16.0f;
    static constexpr float BRANCH_ANIMATION_SPEED = 0.5f;  // seconds of growth per 100 % of rate
    static constexpr float BRANCH_MIN_HEIGHT = 20.0f;
    static constexpr float TREE_HEADROOM = 178.0f;  // what the tree's height keeps free above a full branch
    static constexpr int CATEGORY_COUNT = 10;

    // Set in the scene.
    Engine::Node* treeRT = nullptr;
    Engine::Image* bottomGauge = nullptr;
    std::array<Engine::Node*, CATEGORY_COUNT> branches{};  // element i: category i + 1
    // Under each branch, the counts it stands for as a fraction: right answers over questions asked.
    std::array<Engine::Text*, CATEGORY_COUNT> rightTexts{};
    std::array<Engine::Text*, CATEGORY_COUNT> askedTexts{};
    Engine::Text* topText = nullptr;

    Engine::Sequence animationSequence;

    // Badge group b: levels 5b … 5b + 4; a level not passed counts 2 unanswered questions a category.
    void PlayAnimation(int badgeIndex);
    // Every passed level.
    void PlayAnimationAll();
    // Draws the tree for these totals (11 entries, indexed by category).
    void PlayAnimation(const std::vector<Save::RightAnswerCountData>& rightAnswerCountData);
    void SetTopText(int start, int end);

    // The height and growth time of a branch at these counts (0 of 0 counts as a rate of 0).
    static float BranchRate(const Save::RightAnswerCountData& data);
    float BranchHeight(float rate) const;
};

}  // namespace Quillhaven::Crossword::UI
