#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Widgets.h"
#include "statistics/StatisticsBadgeButton.h"
#include "statistics/StatisticsController.h"

namespace Quillhaven::Crossword::UI {

// The scrolling row of badge buttons and the all-levels button of the statistics screen.
class StatisticsBadgeButtonController : public Engine::Component {
public:
    // Set in the scene.
    std::string badgeButtonTemplate;  // resource path of the badge button template
    Engine::Node* contentRT = nullptr;
    Engine::Node* badgeEffect = nullptr;  // the highlight behind the chosen button
    StatisticsController* statisticsController = nullptr;
    Engine::ScrollRect* scrollRect = nullptr;
    Engine::Text* allBadgeText = nullptr;  // on the all-levels button, its parent

    std::vector<StatisticsBadgeButton*> statisticsBadgeButtons;

    // Once a run: one button per badge picture.
    void Init();
    // Every visit: the buttons' colours and the all-levels button.
    void SetUp();
    void OnBadgeButtonClick(int index);
    void OnAllLevelBadgeButtonClick();
    void SetPositionButtonEffect(int index);
    void SetPositionButtonEffectAtAllButton();
    void SetContentPositionToChild(int index);

private:
    void PutEffectUnder(Engine::Node* button);
};

}  // namespace Quillhaven::Crossword::UI
