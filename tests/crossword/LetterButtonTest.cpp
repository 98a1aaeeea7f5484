/*
 * Tests the row of twelve letter buttons on a live board, and the list shuffle. The row is filled
 * from a word plus letters out of LetterDatabase. A tap changes a button's state and raises its
 * letter through the row's click handler, and the state then decides the sprite, the alpha and the
 * vanish animation. The letter database is static, so each row test sets it before filling the
 * row.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "CrosswordTestSupport.h"
#include "foundation/ExtensionMethod.h"

using namespace Quillhaven;
using namespace Quillhaven::Crossword;
using namespace Quillhaven::Crossword::Testing;
using ButtonState = LetterSelectionButton::ButtonState;

namespace {
// BoardFixture builds the board first, because the row is taken from its widgets. The click
// handler appends to raised, so a test reads taps as a string: two taps on 나 give 나나, and an
// ignored tap leaves it unchanged.
struct CrosswordLetterRow : BoardFixture {
    LetterSelectionButtonController* row = nullptr;
    std::u16string raised;

    void SetUp() override {
        BoardFixture::SetUp();
        row = w.letterButtons;
        row->Init();
        row->letterSelectionButtonClickHandler.Add(
            this, [this](LetterSelectionButtonController* sender, const LetterSelectionButtonClickEventArgs& e) {
                EXPECT_EQ(sender, row);
                raised += e.letter;
            });
        // A fixed seed makes a failure repeatable. The tests still look letters up or sort them
        // instead of relying on one shuffled order.
        Random::Seed(5);
    }
    LetterSelectionButton* B(int i) const { return row->letterSelectionButtons[static_cast<std::size_t>(i)]; }
    std::u16string Letters() const {
        std::u16string s;
        for (auto* b : row->letterSelectionButtons) s += b->GetLetter();
        return s;
    }
    // The state's number indexes "BSA", so this relies on Basic, Selected and AlreadySelected
    // being 0, 1 and 2. A row of untouched buttons reads as twelve B's.
    std::string States() const {
        std::string s;
        for (auto* b : row->letterSelectionButtons) s += "BSA"[static_cast<int>(b->GetButtonState())];
        return s;
    }
    // Passing the previous hit plus one as from finds the next copy of a repeated letter. The
    // result is -1 when there is none, which must not reach B().
    int IndexOf(Letter l, int from = 0) const {
        for (int i = from; i < LetterSelectionButtonController::BUTTON_COUNT; ++i)
            if (B(i)->GetLetter() == l) return i;
        return -1;
    }
    // Takes its argument by value, so sorting leaves the caller's string as it was.
    static std::u16string Sorted(std::u16string s) {
        std::sort(s.begin(), s.end());
        return s;
    }
    WordData Of(const std::string& text) const {
        WordData d;
        d.word = text;
        return d;
    }
};
}  // namespace

TEST_F(CrosswordLetterRow, ShortWordGetsFillersAndLongWordGetsExactlyItsLetters) {
    // The filler letters share nothing with 바사아, so whatever is not one of those three must be
    // filler: 12 - 3 = 9.
    LetterDatabase::database = {u'가', u'나', u'다'};
    row->SetButtonsLetter(Of("바사아"));
    std::u16string letters = Letters();
    std::u16string fillers;
    for (Letter l : letters)
        if (l != u'바' && l != u'사' && l != u'아') fillers += l;
    EXPECT_EQ(letters.size() - fillers.size(), 3u);
    EXPECT_EQ(fillers.size(), 9u);
    for (Letter l : fillers) EXPECT_NE(std::u16string(u"가나다").find(l), std::u16string::npos);
    EXPECT_EQ(States(), "BBBBBBBBBBBB");

    LetterDatabase::database.clear();  // a 12-letter word draws no filler at all
    // The word has as many letters as there are buttons. Sorting both sides compares which letters
    // are present and how often, whatever their places.
    row->SetButtonsLetter(Of("가나다라마바사아자차카타"));
    EXPECT_EQ(Sorted(Letters()), Sorted(u"가나다라마바사아자차카타"));
    EXPECT_FALSE(h.Logged("LetterDatabase is empty"));
    // Thirteen letters for twelve buttons, so one is left out. Which one depends on the shuffle,
    // so only the count is checked.
    row->SetButtonsLetter(Of("가가나나다다라라마마바바사"));  // longer words show twelve of their letters
    EXPECT_EQ(Letters().size(), 12u);
}

TEST_F(CrosswordLetterRow, RepeatedLetterIsDimmedOneButtonAtATimeInArrayOrder) {
    // 가 is the sole filler and is not in the word, so the two 나 found below are the word's own.
    LetterDatabase::database = {u'가'};
    row->SetButtonsLetter(Of("나다나"));
    int first = IndexOf(u'나'), second = IndexOf(u'나', first + 1);
    ASSERT_GE(second, 0);
    // One call dims one button, the first match in array order, because each fixed cell uses up a
    // single copy of its letter.
    row->LetterSelectionButtonStateChangeSameLetter(u'나');
    EXPECT_EQ(B(first)->GetButtonState(), ButtonState::AlreadySelected);
    EXPECT_EQ(B(second)->GetButtonState(), ButtonState::Basic);
    h.Tap(B(second)->GetNode());
    EXPECT_EQ(raised, u"나");
    EXPECT_EQ(B(second)->GetButtonState(), ButtonState::Selected);
    // Every 나 is used or dimmed now: nothing left to change.
    EXPECT_FALSE(row->LetterSelectionButtonChangeChangeAlreadySelectedStateSameLetter(u'나'));
    // The button with 다 is still Basic, so there is one to dim. The next call asks for a letter
    // that is nowhere in the row and must also report false.
    EXPECT_TRUE(row->LetterSelectionButtonChangeChangeAlreadySelectedStateSameLetter(u'다'));
    EXPECT_FALSE(row->LetterSelectionButtonChangeChangeAlreadySelectedStateSameLetter(u'없'));
    // Used and dimmed buttons raise nothing when tapped.
    h.Tap(B(second)->GetNode());
    h.Tap(B(first)->GetNode());
    EXPECT_EQ(raised, u"나");
    std::u16string before = Letters();
    row->ChangeButtonsStateToAllBasic();
    EXPECT_EQ(States(), "BBBBBBBBBBBB");
    EXPECT_EQ(Letters(), before);  // the same letters come back, not reshuffled
    h.Tap(B(first)->GetNode());
    EXPECT_EQ(raised, u"나나");
}

TEST_F(CrosswordLetterRow, RowCanIgnoreTapsWithoutChangingItsLook) {
    LetterDatabase::database = {u'가'};
    row->SetButtonsLetter(Of("나다"));
    // Input is switched off for the whole row at once. The states and the alpha must stay as they
    // are, or the player would see the letters as used.
    row->SetButtonBlocksRaycasts(false);
    h.Tap(B(0)->GetNode());
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(States(), "BBBBBBBBBBBB");
    EXPECT_FLOAT_EQ(B(0)->image->color.a, 1);
    row->SetButtonBlocksRaycasts(true);
    h.Tap(B(0)->GetNode());
    EXPECT_EQ(raised.size(), 1u);
}

TEST_F(CrosswordLetterRow, VanishAnimationShrinksAndFadesThenStatesRestoreTheLook) {
    LetterDatabase::database = {u'가'};
    row->SetButtonsLetter(Of("나다"));
    LetterSelectionButton* b = B(3);
    // Kept to check at the end that replays reuse this same tween.
    auto core = b->AnimationTween().core;
    EXPECT_FLOAT_EQ(b->AnimationTween().Duration(), 0.5f);
    EXPECT_FALSE(b->AnimationTween().IsPlaying());  // built paused
    h.Tap(b->GetNode());
    EXPECT_EQ(b->GetButtonState(), ButtonState::Selected);
    // Halfway through the 0.5 seconds only the bounds are checked, so the easing curve may change
    // without breaking the test.
    h.StepSeconds(0.25f);
    EXPECT_GT(b->GetNode()->localScale.x, 0.3f);
    EXPECT_LT(b->GetNode()->localScale.x, 1.0f);
    // Now 0.75 seconds in, past the end, so the final values hold exactly.
    h.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(b->GetNode()->localScale.x, 0.3f);
    EXPECT_FLOAT_EQ(b->GetNode()->localScale.y, 0.3f);
    EXPECT_FLOAT_EQ(b->image->color.a, 0);
    EXPECT_FLOAT_EQ(b->letterText->color.a, 0);
    EXPECT_EQ(NameOf(b->image->sprite), "letter_button_selected");
    h.StepSeconds(1);
    EXPECT_FLOAT_EQ(b->GetNode()->localScale.x, 0.3f);  // and stays so

    struct Case {
        ButtonState state;
        const char* picture;
        float letterAlpha;
    } cases[] = {{ButtonState::AlreadySelected, "letter_button_selected", 0.8f}, {ButtonState::Basic, "letter_button", 1.0f}};
    for (const auto& c : cases) {
        // Each round first lets the button vanish fully (0.6 s is longer than the 0.5 s
        // animation), so scale and alpha have to be restored from their end values.
        b->SetState(ButtonState::Selected);
        h.StepSeconds(0.6f);
        b->SetState(c.state);
        h.Step(2);
        EXPECT_FLOAT_EQ(b->GetNode()->localScale.x, 1) << c.picture;
        EXPECT_FLOAT_EQ(b->image->color.a, 1) << c.picture;
        EXPECT_FLOAT_EQ(b->letterText->color.a, c.letterAlpha) << c.picture;
        EXPECT_EQ(NameOf(b->image->sprite), c.picture);
    }
    EXPECT_EQ(b->AnimationTween().core, core);  // one animation, replayed
}

TEST_F(CrosswordLetterRow, DarkModeChangeRestartsAVanishingButton) {
    LetterDatabase::database = {u'가'};
    row->SetButtonsLetter(Of("나다"));
    LetterSelectionButton* b = B(0);
    h.Tap(b->GetNode());
    h.StepSeconds(0.6f);
    // The button must have shrunk already, or the scale of 1 below would not prove a restart.
    ASSERT_FLOAT_EQ(b->GetNode()->localScale.x, 0.3f);
    DarkMode::SetUseDarkMode(true);
    EXPECT_EQ(b->GetButtonState(), ButtonState::Selected);
    EXPECT_EQ(NameOf(b->image->sprite), "letter_button_selected_dark");
    EXPECT_FLOAT_EQ(b->GetNode()->localScale.x, 1);  // back at the start
    h.StepSeconds(0.25f);
    EXPECT_GT(b->GetNode()->localScale.x, 0.3f);
    h.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(b->GetNode()->localScale.x, 0.3f);
    // A button that was not tapped also changes its picture, and keeps the unselected one.
    EXPECT_EQ(NameOf(B(1)->image->sprite), "letter_button_dark");
}

TEST(CrosswordListHelpers, ShuffleOfZeroOrOneElementDrawsNothing) {
    for (std::size_t n : {0u, 1u}) {
        std::vector<int> list(n, 7);
        // drawCount is a running total across tests, so only the difference counts.
        long before = Random::drawCount;
        ExtensionMethod::Shuffle(list);
        EXPECT_EQ(Random::drawCount, before);
        EXPECT_EQ(list, std::vector<int>(n, 7));
    }
    std::vector<int> list{1, 2, 3, 4, 5};
    long before = Random::drawCount;
    ExtensionMethod::Shuffle(list);
    // Five elements take four draws, one fewer than the count, since the last one left has no
    // choice of place.
    EXPECT_EQ(Random::drawCount - before, 4);
    // Sorting back to 1 to 5 shows that the shuffle lost and duplicated nothing.
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5}));
}
