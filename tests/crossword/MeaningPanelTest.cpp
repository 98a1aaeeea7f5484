#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "wordplay/WordMeaningController.h"

using namespace Quillhaven::Crossword;

TEST(CrosswordMeaningPanel, ShowsCategoryAndMeaningFromTheTopAndClearsForNoWord) {
    Engine::Testing::Harness h;
    Engine::Node* canvas = Engine::Testing::MakeCanvas();
    auto* panel = canvas->AddComponent<WordMeaningController>();
    panel->typeText = Engine::Testing::MakeRect(canvas, "Type", {100, 30})->AddComponent<Engine::Text>();
    panel->content = Engine::Testing::MakeRect(canvas, "Content", {400, 100});
    Engine::Node* meaningNode = Engine::Testing::MakeRect(panel->content, "Meaning", {400, 20});
    panel->meaningText = meaningNode->AddComponent<Engine::Text>();
    panel->content->anchoredPosition = {0, 250};

    WordData word;
    word.word = "일석이조";
    word.info =
        "돌 하나로 새 두 마리를 잡는다는 뜻으로, 한 가지 일로 두 가지 이익을 얻음을 이르는 말. 아주 긴 설명이 여러 줄에 걸쳐 "
        "이어진다.";
    word.wordType = WordType::Idiom;
    panel->SetText(&word);
    EXPECT_EQ(panel->typeText->GetText(), "[사자성어,속담]");
    EXPECT_EQ(panel->meaningText->GetText(), word.info);
    EXPECT_FLOAT_EQ(panel->content->anchoredPosition.y, 0);
    EXPECT_FLOAT_EQ(meaningNode->Size().x, 400);  // keeps its width
    EXPECT_FLOAT_EQ(meaningNode->Size().y, panel->meaningText->PreferredHeight());
    EXPECT_GT(meaningNode->Size().y, 20);

    // The Hanja is the solved word's: never shown before, always after the meaning once solved.
    word.hanja = "一石二鳥";
    panel->SetText(&word);
    EXPECT_EQ(panel->meaningText->GetText(), word.info);
    panel->SetText(&word, true);
    EXPECT_EQ(panel->meaningText->GetText(), word.info + " (一石二鳥)");

    panel->SetText(nullptr);
    EXPECT_EQ(panel->typeText->GetText(), "");
    EXPECT_EQ(panel->meaningText->GetText(), "");
}
