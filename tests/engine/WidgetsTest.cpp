/*
 * Checks rich text parsing, line wrapping, UTF-8 decoding, preferred text sizes and the layout
 * groups. The parsing and wrapping tests call free functions directly and need no scene. The
 * layout tests build nodes under a canvas and step once, because the groups place their children
 * during a frame. Glyph widths come from fixed metrics, so the expected sizes can be worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/Widgets.h"

using namespace Engine;
using namespace Engine::Testing;

TEST(Text, RichTextRunsAndWrapping) {
    // Tags split the text into runs with their own style. The last tag names no known colour and
    // is never closed, yet it costs no text.
    auto runs = ParseRichText("a<color=#ff0000>red</color><b>b</b><color=nope>x", true);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[1].text, "red");
    EXPECT_TRUE(runs[1].hasColor);
    EXPECT_EQ(runs[1].color, Color(1, 0, 0, 1));
    EXPECT_TRUE(runs[2].bold);
    EXPECT_EQ(runs[2].text, "b");
    EXPECT_EQ(runs[3].text, "<color=nope>x");  // an unknown colour stays as text
    // With the second argument false, tags are not interpreted and come through as plain text.
    EXPECT_EQ(ParseRichText("<b>x</b>", false)[0].text, "<b>x</b>");

    // Deterministic metrics: a Hangul syllable is 1 em, ASCII half an em.
    auto lines = LayoutTextLines(ParseRichText("가나 다라마", false), 10, false, 35);
    // At size 10 the words are 20 and 30 wide with a space of 5 between them, 55 in all, so a
    // width of 35 forces a break at the space.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].runs[0].text, "가나");
    EXPECT_EQ(lines[1].runs[0].text, "다라마");
    // A word wider than the line breaks between syllables.
    lines = LayoutTextLines(ParseRichText("가나다라마바", false), 10, false, 35);
    // Six syllables are 60 wide and three of them fit in 35, which gives two lines.
    EXPECT_EQ(lines.size(), 2u);
}

// A long line from outside (a daily file's explanation) wraps into lines that hold every glyph
// once, in order: nothing lost at a break but the space there, colours kept per run, broken bytes
// shown as U+FFFD.
TEST(Text, ALongLineWrapsWithEveryGlyphOnce) {
    std::string body;
    // Every seventh piece is a word of 14 syllables, 140 wide at size 10, so it can't fit in a 120
    // line and must be split inside. The other pieces add ordinary spaces and a byte that is not
    // valid UTF-8.
    for (int i = 0; i < 3000; ++i) body += i % 7 == 0 ? "가나다라마바사아자차카타파하 " : "word \xFF";
    std::string rich = "<color=#00ff00>" + body + "</color>" + body;
    auto runs = ParseRichText(rich, true);
    ASSERT_EQ(runs.size(), 2u);
    auto lines = LayoutTextLines(runs, 10, false, 120);
    ASSERT_GT(lines.size(), 100u);
    std::string joined;
    for (const auto& l : lines) {
        // The small slack absorbs rounding from adding up many glyph widths.
        EXPECT_LE(l.width, 120.01f);
        for (const auto& r : l.runs) joined += r.text;
    }
    std::string expected;
    // Spaces are dropped from both sides because a wrap may swallow the one at the break. Decoding
    // the source also turns each bad byte into U+FFFD, which is what the lines should hold.
    for (char32_t c : DecodeUtf8(body + body))
        if (c != ' ') expected += EncodeUtf8(c);
    std::string joinedNoSpaces;
    for (char32_t c : DecodeUtf8(joined))
        if (c != ' ') joinedNoSpaces += EncodeUtf8(c);
    EXPECT_EQ(joinedNoSpaces, expected);
    EXPECT_TRUE(lines.front().runs.front().hasColor);
    EXPECT_FALSE(lines.back().runs.back().hasColor);
}

TEST(Text, Utf8DecodingTurnsEveryBadSequenceIntoOneReplacementPerByte) {
    struct Case {
        const char* bytes;
        std::u32string expected;
    };
    // After two valid texts come overlong forms of two and three bytes, a surrogate, a value above
    // U+10FFFF and a sequence cut short. None of them may decode to a character, and the number of
    // replacements equals the number of bytes.
    for (const auto& c : {Case{"가a", U"가a"}, Case{"\xF0\x9F\x98\x80", U"\U0001F600"}, Case{"\xC0\xBC", U"\uFFFD\uFFFD"},
                          Case{"\xE0\x80\xBC", U"\uFFFD\uFFFD\uFFFD"}, Case{"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
                          Case{"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, Case{"\xEA\xB0", U"\uFFFD\uFFFD"}}) {
        auto got = DecodeUtf8(c.bytes);
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.expected) << c.bytes;
    }
}

TEST(Text, PreferredSizes) {
    Harness h;
    Node* canvas = MakeCanvas();
    Node* n = MakeRect(canvas, "T", {100, 20});
    auto* t = n->AddComponent<Text>();
    t->fontSize = 10;
    t->SetText("가나다라마바사아자차카타\n짧게");
    // The preferred width ignores the node's width of 100: the longer line has 12 syllables of 10
    // each. The height does depend on it, as ten syllables fit per line and the first line wraps
    // into two. Each line is 12 high.
    EXPECT_FLOAT_EQ(t->PreferredWidth(), 120);
    EXPECT_FLOAT_EQ(t->PreferredHeight(), 3 * 12);  // two wrapped lines and one short one
}

TEST(Layout, GridPlacesCellsRowMajorFromTheTopLeft) {
    Harness h;
    Node* canvas = MakeCanvas();
    Node* board = MakeRect(canvas, "Board", {540, 486});
    auto* grid = board->AddComponent<GridLayoutGroup>();
    grid->cellSize = {54, 54};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 10;
    // 90 cells in 10 columns make 9 rows, which fill 540 by 486 exactly. The cells start at 1 by
    // 1, so their final size must come from the grid.
    for (int i = 0; i < 90; ++i) MakeRect(board, "Cell " + std::to_string(i), {1, 1});
    h.Step();
    Rect b = board->WorldRect();
    Rect c0 = board->GetChild(0)->WorldRect();
    // Index 13 in rows of 10 is column 3 of row 1, so it sits 3 · 54 to the right and 54 below the
    // top. World y grows upward, hence y + height for the top edge.
    Rect c13 = board->GetChild(13)->WorldRect();
    EXPECT_FLOAT_EQ(c0.x, b.x);
    EXPECT_FLOAT_EQ(c0.y + c0.height, b.y + b.height);
    EXPECT_FLOAT_EQ(c13.x, b.x + 3 * 54);
    EXPECT_FLOAT_EQ(c13.y + c13.height, b.y + b.height - 54);
    EXPECT_FLOAT_EQ(c13.width, 54);

    // Flexible: as many as fit along the start axis, the next line after; a short line is
    // aligned as the cells it has.
    struct Case {
        GridLayoutGroup::Axis axis;
        TextAnchor alignment;
        int count, index;
        Vector2 topLeftFromBoard;
    };
    // Going down first, 486 / 54 = 9 cells fit in a column, so index 10 is the second cell of the
    // second column. In the other case three cells are 162 wide and centring leaves (540 - 162) /
    // 2 = 189 on the left.
    for (auto c : {Case{GridLayoutGroup::Axis::Vertical, TextAnchor::UpperLeft, 12, 10, {54, 54}},
                   Case{GridLayoutGroup::Axis::Horizontal, TextAnchor::UpperCenter, 3, 0, {(540 - 3 * 54) / 2.f, 0}}}) {
        Harness h2;
        Node* flex = MakeRect(MakeCanvas(), "Flex", {540, 486});
        auto* g = flex->AddComponent<GridLayoutGroup>();
        g->cellSize = {54, 54};
        g->startAxis = c.axis;
        g->childAlignment = c.alignment;
        for (int i = 0; i < c.count; ++i) MakeRect(flex, "Cell " + std::to_string(i), {1, 1});
        h2.Step();
        Rect f = flex->WorldRect(), cell = flex->GetChild(c.index)->WorldRect();
        EXPECT_FLOAT_EQ(cell.x - f.x, c.topLeftFromBoard.x) << c.count;
        EXPECT_FLOAT_EQ((f.y + f.height) - (cell.y + cell.height), c.topLeftFromBoard.y) << c.count;
    }
}

TEST(Layout, VerticalGroupWithFitterStacksAndGrows) {
    Harness h;
    Node* canvas = MakeCanvas();
    Node* list = MakeRect(canvas, "List", {200, 10});
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    v->spacing = 10;
    v->childForceExpandHeight = false;
    list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) MakeRect(list, "Row", {200, 50});
    h.Step();
    // Three rows of 50 and two gaps of 10 make 170, so the list has to grow from its initial
    // height of 10.
    EXPECT_FLOAT_EQ(list->Size().y, 170);
    EXPECT_FLOAT_EQ(list->GetChild(0)->WorldRect().Max().y, list->WorldRect().Max().y);
    EXPECT_FLOAT_EQ(list->GetChild(2)->WorldRect().y, list->WorldRect().y);
}
