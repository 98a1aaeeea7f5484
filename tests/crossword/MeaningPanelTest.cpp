/*
 * Checks the panel that shows a word's category and meaning. SetText fills both texts, appends the
 * Hanja only for a solved word, sizes the meaning to its text and returns the scroll to the top. A
 * long meaning first gets a smaller font, and scrolls only when it is still too tall at the
 * smallest size. Both tests reuse one panel for several words, so nothing of an earlier word may
 * linger.
 */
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
    // Starts scrolled away, so that the 0 expected after SetText shows the panel went back to the
    // top.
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
    // 20 was the height the node was made with; the long text wraps and needs more.
    EXPECT_GT(meaningNode->Size().y, 20);

    // The Hanja is the solved word's: never shown before, always after the meaning once solved.
    word.hanja = "一石二鳥";
    // The word has its Hanja now, but the second argument is left out, so it counts as unsolved
    // and the text stays the same.
    panel->SetText(&word);
    EXPECT_EQ(panel->meaningText->GetText(), word.info);
    panel->SetText(&word, true);
    EXPECT_EQ(panel->meaningText->GetText(), word.info + " (一石二鳥)");

    panel->SetText(nullptr);
    EXPECT_EQ(panel->typeText->GetText(), "");
    EXPECT_EQ(panel->meaningText->GetText(), "");
}

TEST(CrosswordMeaningPanel, ALongMeaningIsSetSmallerToFitThenScrollsButNeverBelowTheSmallestSize) {
    Engine::Testing::Harness h;
    Engine::Node* canvas = Engine::Testing::MakeCanvas();
    auto* panel = canvas->AddComponent<WordMeaningController>();
    // The play screen's view: two lines at 24 units, three at 22 (a solved word's Hanja line was cut).
    Engine::Node* view = Engine::Testing::MakeRect(canvas, "View", {300, 92});
    // Anchored along the top edge with the pivot at the top, the content takes the view's width
    // and grows downwards.
    panel->content = view->CreateChild("Content", {0, 1}, {1, 1}, {0, 0}, {0, 0});
    panel->content->pivot = {0.5f, 1};
    Engine::Node* text = panel->content->CreateChild("Meaning", {0, 1}, {1, 1}, {0, 0}, {0, 24});
    text->pivot = {0.5f, 1};
    panel->meaningText = text->AddComponent<Engine::Text>();
    // The full size that fitting starts from; the last check expects it again.
    panel->meaningText->fontSize = 24;
    panel->meaningText->lineSpacing = 1.15f;
    panel->meaningText->verticalOverflow = Engine::VerticalWrapMode::Overflow;

    WordData word;
    word.hanja = "表面張力";
    struct Case {
        std::string info;
        bool solved;
        // For 0 the exact size is left open, and only the range from 20 to 23 is checked.
        int size;      // expected font size; 0: smaller than 24, at least 20
        bool scrolls;  // taller than the view at 20
    };
    const std::string line = "가나다라마바사아자차";  // one line of the view at 24
    auto lines = [&line](int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += line;
        return out;
    };
    // The cases run on the same panel in this order. The six lines come last and leave the font at
    // 20, which the check after the loop relies on.
    for (const Case& c : {Case{"짧은 뜻", false, 24, false}, Case{lines(2), false, 24, false}, Case{lines(3), true, 0, false},
                          Case{lines(6), false, 20, true}}) {
        SCOPED_TRACE(c.info);
        word.info = c.info;
        panel->SetText(&word, c.solved);
        int size = panel->meaningText->fontSize;
        if (c.size)
            EXPECT_EQ(size, c.size);
        else
            EXPECT_TRUE(size < 24 && size >= 20) << size;
        float height = panel->meaningText->PreferredHeight();
        EXPECT_FLOAT_EQ(text->Size().y, height);
        EXPECT_FLOAT_EQ(panel->content->Size().y, height);  // what the scroll moves through
        // At 20 the font shrinks no further, so only the six-line meaning may be taller than the
        // 92 units of the view.
        EXPECT_EQ(height > view->Size().y, c.scrolls) << height;
    }
    // A short meaning after a long one is back at full size.
    word.info = "짧은 뜻";
    // Fitting has to begin again from 24; starting from the last size would keep this text at 20.
    panel->SetText(&word);
    EXPECT_EQ(panel->meaningText->fontSize, 24);
}
