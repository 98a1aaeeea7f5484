/*
 * Checks the statistics screen against saves made up by the tests: which group of levels it opens
 * on, the captions, how high the branches grow, and which badges are coloured. Pass writes level
 * records into the SaveMgr singleton, then Open builds the screen in a small scene, enters it
 * through ScreenMgr and runs one frame. A test that needs passed levels therefore calls Pass
 * before Open. After that the harness moves time on, and the tests read the tree controller and
 * the badge buttons directly or by node path.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Harness.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "framework/ScreenMgr.h"
#include "persistence/SaveMgr.h"
#include "scene/Art.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"
#include "statistics/StatisticsScreen.h"
#include "wordplay/CrosswordMapManager.h"

using namespace Engine;
using namespace Engine::Testing;
using namespace Quillhaven;
using namespace Quillhaven::Crossword;
using Quillhaven::Crossword::Save::LevelData;
using Quillhaven::Crossword::Save::RightAnswerCountData;
using Quillhaven::Crossword::Save::SaveMgr;
using Quillhaven::Crossword::UI::StatisticsBadgeButton;
using Quillhaven::Crossword::UI::StatisticsController;
using Quillhaven::Crossword::UI::StatisticsScreen;
using Quillhaven::GameScreens::GameScreen;
using Quillhaven::GameScreens::ScreenMgr;

namespace {

// Counts from 1, as the level records do; the tree's branches count from 0, so Culture is
// branches[5].
constexpr int CULTURE = 6;
const char* ROOT = "Main/Screens/Statistics";

class Statistics : public ::testing::Test {
protected:
    void SetUp() override {
        // SaveMgr is one instance for the whole process, so the levels set by the test before are
        // dropped here and a fresh save is loaded.
        SaveMgr::Instance().Unload();
        SaveMgr::Instance().Load(false, {});
        Art::RegisterAll(0.5f);
    }
    // The statistics screen on a bare canvas with its managers, entered once the save is set.
    void Open() {
        Node* root = Scene::Current().CreateRoot("Main");
        root->AddComponent<Canvas>();
        // The root stays inactive until the managers have their holder and sprites and the screen
        // is built, so nothing under it is active while half wired.
        root->SetActive(false);
        // Static, so that anything keeping a reference to it outlives this call; the assignment
        // below then clears the pointers left by the previous test.
        static MainScene ms;
        ms = MainScene{};
        ms.root = root;
        ms.screenHolder = Kit::Stretch(root, "Screens");
        ms.popupHolder = Kit::Stretch(root, "Popups");
        Node* managers = root->CreateChild("Managers");
        ms.screenMgr = managers->AddComponent<ScreenMgr>();
        ms.screenMgr->screenHolder = ms.screenHolder;
        managers->AddComponent<CrosswordMapManager>()->badgeSprites = Art::BadgeSprites();
        BuildStatisticsScreen(ms);
        root->SetActive(true);
        ScreenMgr::Instance()->ChangeState(GameScreen::ScreenID::Statistics, {});
        h.Step();
        // An empty screen list gives a null pointer instead of a call to front() on an empty
        // vector, and the assertion below reports it.
        screen = dynamic_cast<StatisticsScreen*>(ms.screenMgr->screens.empty() ? nullptr : ms.screenMgr->screens.front());
        ASSERT_NE(screen, nullptr);
    }
    // A passed level whose every category has `right` of 2, Culture `culture` of 2.
    static void Pass(int level, int right = 0, int culture = 0) {
        // Levels count from 0 here but from 1 on screen: Pass(5) is the level shown as 6, the
        // first of the second group of five.
        auto record = std::make_shared<LevelData>();
        record->completed = true;
        // Indexing does not grow a vector, so the list gets its length first. Categories use slots
        // 1 to 10, which needs a length of at least 11; slot 0 keeps its default.
        record->rightAnswerCountDatas.resize(LevelData::COUNT_LIST_LENGTH);
        for (int c = 1; c <= 10; ++c)
            record->rightAnswerCountDatas[static_cast<std::size_t>(c)] = {c == CULTURE ? culture : right, 2};
        SaveMgr::Instance().SetLevelData(level, record);
    }
    StatisticsController* Tree() const { return screen->statisticsController; }
    float BranchHeight(int category) const { return Tree()->branches[static_cast<std::size_t>(category - 1)]->sizeDelta.y; }
    StatisticsBadgeButton* Badge(int b) const {
        return screen->statisticsBadgeButtonController->statisticsBadgeButtons[static_cast<std::size_t>(b)];
    }
    // The highlight is moved under the button that is selected, so its parent tells which one that
    // is.
    Node* EffectParent() const { return screen->statisticsBadgeButtonController->badgeEffect->Parent(); }

    Harness h;
    StatisticsScreen* screen = nullptr;
};

TEST_F(Statistics, WithNoLevelPassedTheTreeShowsTheAllLevelsViewAtTheFloor) {
    Open();
    // The button itself is hidden with no level passed, yet the highlight still hangs under it,
    // because the all-levels view is the one shown.
    EXPECT_FALSE(h.Find(std::string(ROOT) + "/BadgeRow/AllLevelButton")->ActiveSelf());
    EXPECT_EQ(h.TextOf(std::string(ROOT) + "/treeRT/topText/Text"), "1~1 레벨 테스트의 통계 자료입니다.");
    EXPECT_EQ(EffectParent()->Name(), "AllLevelButton");
    h.StepSeconds(0.3f);  // 0 of 0 everywhere: the floor, in no time once the trunk is up
    for (int c = 1; c <= 10; ++c) EXPECT_FLOAT_EQ(BranchHeight(c), 20.f) << c;
    EXPECT_FLOAT_EQ(Tree()->bottomGauge->FillAmount(), 1.f);

    EXPECT_TRUE(screen->emptyState->ActiveSelf());  // and says how to get a first branch
    EXPECT_EQ(h.TextOf(std::string(ROOT) + "/treeRT/Asked1"), "0");

    EXPECT_TRUE(screen->howto->ActiveSelf());  // the first visit explains the screen
    screen->Escape();                          // the back key closes the how-to, not the screen
    EXPECT_FALSE(screen->howto->ActiveSelf());
    EXPECT_EQ(GameScreens::ScreenMgr::Instance()->GetCurrentScreen(), screen);
    // Opens the how-to again, so that the tap on its close button has something to close.
    screen->OnHowToButtonClick();
    h.Tap(std::string(ROOT) + "/howto/Card/closeButton");
    EXPECT_FALSE(screen->howto->ActiveSelf());
    // Leaving and entering again must not bring the how-to back by itself; from then on only its
    // button opens it.
    screen->Exit({});
    h.StepSeconds(0.3f);
    screen->Enter({});
    EXPECT_FALSE(screen->howto->ActiveSelf());
    h.StepSeconds(0.3f);  // taps reach the screen once it has faded in
    h.Tap(std::string(ROOT) + "/howToButton");
    EXPECT_TRUE(screen->howto->ActiveSelf());
}

TEST_F(Statistics, SevenPassedLevelsOpenOnTheSecondGroupCountingLevelsNotPassedAsTwoQuestions) {
    // These five give Culture nothing and the other categories one right answer each. They count
    // in the all-levels view only, which keeps its figures apart from those of the second group.
    for (int level = 0; level < 5; ++level) Pass(level, 1, 0);
    Pass(5, 2, 2);
    Pass(6, 1, 1);
    Open();
    EXPECT_EQ(h.TextOf(std::string(ROOT) + "/treeRT/topText/Text"), "6~10 레벨 테스트의 통계 자료입니다.");
    EXPECT_EQ(h.TextOf(std::string(ROOT) + "/BadgeRow/AllLevelButton/allBadgeText"), "1~7");
    EXPECT_EQ(EffectParent(), Badge(1)->GetNode());
    EXPECT_EQ(EffectParent()->GetChild(0), screen->statisticsBadgeButtonController->badgeEffect);  // behind the pictures
    Node* view = h.Find(std::string(ROOT) + "/BadgeRow/ScrollView");
    // The selected badge must lie wholly inside the visible part of the scroll view, within half a
    // unit for rounding.
    Rect shown = view->WorldRect(), badge = Badge(1)->GetNode()->WorldRect();
    EXPECT_GE(badge.x, shown.x - 0.5f);
    EXPECT_LE(badge.x + badge.width, shown.x + shown.width + 0.5f);

    // Culture: 2 + 1 right of 2 + 2 + 3 × 2 questions = 0.3 of a 560-unit tree, grown in 0.15 s.
    float full = Tree()->treeRT->Size().y - 178;
    // 0.2 s for the trunk, then 0.3 of the half second a full branch takes, which is 0.15 s, and
    // 0.05 s to spare.
    h.StepSeconds(0.2f + 0.15f + 0.05f);
    EXPECT_NEAR(BranchHeight(CULTURE), full * 0.3f, 0.01f);
    EXPECT_NEAR(BranchHeight(1), full * 3.f / 10.f, 0.01f);  // 2 + 1 of 10 as well
    EXPECT_EQ(h.TextOf(std::string(ROOT) + "/treeRT/Right" + std::to_string(CULTURE)), "3");
    EXPECT_EQ(h.TextOf(std::string(ROOT) + "/treeRT/Asked" + std::to_string(CULTURE)), "10");
    EXPECT_FALSE(screen->emptyState->ActiveSelf());

    // All levels: 1 to 7 only, nothing for 8 to 10.
    screen->HideHowTo();
    h.Tap(std::string(ROOT) + "/BadgeRow/AllLevelButton");
    EXPECT_EQ(EffectParent()->Name(), "AllLevelButton");
    EXPECT_EQ(h.TextOf(std::string(ROOT) + "/treeRT/topText/Text"), "1~7 레벨 테스트의 통계 자료입니다.");
    // Long enough for any rate: 0.2 s of trunk and at most 0.5 s of growth.
    h.StepSeconds(1.f);
    // Seven levels of two questions make 14. Culture has 5 × 0 + 2 + 1 = 3 right, category 1 has 5
    // × 1 + 2 + 1 = 8.
    EXPECT_NEAR(BranchHeight(CULTURE), full * 3.f / 14.f, 0.01f);
    EXPECT_NEAR(BranchHeight(1), full * 8.f / 14.f, 0.01f);
}

TEST_F(Statistics, BadgesAreColourAsFarAsTheirLevelsArePassedInARow) {
    for (int level = 0; level < 8; ++level) Pass(level, 2, 2);
    Open();
    // Eight passed levels fill the first badge, leave two of five open in the second, hence a grey
    // part of 0.4, and none passed in the third. A badge passed in part shows both pictures, the
    // grey one over the open share.
    struct Case {
        int badge;
        bool colour, grey;
        float greyFill;
    } cases[] = {{0, true, false, 0}, {1, true, true, 0.4f}, {2, false, true, 1.f}};
    for (const Case& c : cases) {
        auto* b = Badge(c.badge);
        EXPECT_EQ(b->badgeOriginImage->GetNode()->ActiveSelf(), c.colour) << c.badge;
        EXPECT_EQ(b->badgeGrayscaleImage->GetNode()->ActiveSelf(), c.grey) << c.badge;
        // The grey share is compared only where the grey picture shows; the 0 of the first case is
        // a filler.
        if (c.grey) {
            EXPECT_FLOAT_EQ(b->badgeGrayscaleImage->FillAmount(), c.greyFill) << c.badge;
        }
        EXPECT_EQ(b->buttonClickable, c.colour) << c.badge;
    }
    EXPECT_EQ(h.TextOf(std::string(ROOT) + "/BadgeRow/ScrollView/Content/StatisticsBadgeButton/stageText/Text"), "1~5");

    // The handler is called directly, so it has to refuse by itself and cannot lean on a tap being
    // blocked.
    Badge(2)->OnButtonClick();  // no passed level in the group: nothing happens
    EXPECT_EQ(h.TextOf(std::string(ROOT) + "/treeRT/topText/Text"), "6~10 레벨 테스트의 통계 자료입니다.");
    Badge(0)->OnButtonClick();
    EXPECT_EQ(h.TextOf(std::string(ROOT) + "/treeRT/topText/Text"), "1~5 레벨 테스트의 통계 자료입니다.");
    EXPECT_EQ(EffectParent(), Badge(0)->GetNode());
}

TEST_F(Statistics, FullBranchesAndTheirLeavesStayUnderTheCaption) {
    for (int level = 0; level < 5; ++level) Pass(level, 2, 2);
    Open();
    // Waits until the branches are fully grown, since that is when a leaf comes nearest to the
    // caption.
    h.StepSeconds(1.f);
    Rect caption = Tree()->topText->GetNode()->WorldRect();
    for (int c = 1; c <= 10; ++c) {
        Rect leaf = Tree()->branches[static_cast<std::size_t>(c - 1)]->Find("Leaf")->WorldRect();
        EXPECT_LT(leaf.y + leaf.height, caption.y) << c;  // y up: the leaf's top under the caption's foot
    }
}

TEST_F(Statistics, AFullBranchOfA478UnitTreeIs300TallAfterHalfASecond) {
    Open();
    // Axis 1 is the height. A full branch is 178 units shorter than the tree, so 478 gives the 300
    // expected below.
    Tree()->treeRT->SetSizeWithCurrentAnchors(1, 478);
    // Eleven entries because categories are indexed from 1; category 2 alone gets no right answer.
    std::vector<RightAnswerCountData> totals(11, RightAnswerCountData{2, 2});
    totals[2] = {0, 2};
    Tree()->PlayAnimation(totals);
    EXPECT_FLOAT_EQ(BranchHeight(1), 0.f);
    // The trunk's 0.2 s plus half of the growing time: a full branch must be caught between the
    // floor and its end.
    h.StepSeconds(0.2f + 0.25f);
    EXPECT_GT(BranchHeight(1), 20.f);
    EXPECT_LT(BranchHeight(1), 300.f);
    EXPECT_FLOAT_EQ(BranchHeight(2), 20.f);  // rate 0: the floor at once
    // Brings the total to 0.75 s, past the 0.7 s at which a full branch is done.
    h.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(BranchHeight(1), 300.f);
    EXPECT_FLOAT_EQ(Tree()->branches[0]->sizeDelta.x, 16.f);
}

}  // namespace
