// Readable in both modes: the palette's text and background roles, every text of the real scene
// against the box behind it, the pictures drawn under the board's letters, and no text smaller
// than 20 units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Harness.h"
#include "crossword/ClueListPopup.h"
#include "crossword/PlayScreen.h"
#include "engine/Resources.h"
#include "foundation/DarkMode.h"
#include "persistence/SaveMgr.h"
#include "persistence/SettingMgr.h"
#include "quiz/WordMatchingPlayScreen.h"
#include "scene/Art.h"
#include "scene/BoardBuilder.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"

using namespace Engine;
using namespace Quillhaven;
using Kit::Role;
using Quillhaven::Crossword::Save::SaveMgr;

namespace {

constexpr int MIN_TEXT = 20;
// Inclusive: a text of exactly 24 units already gets LARGE_RATIO in Check, one of 23 units still
// needs TEXT_RATIO.
constexpr int LARGE_TEXT = 24;
constexpr double TEXT_RATIO = 4.5;
constexpr double LARGE_RATIO = 3.0;  // also icons and controls

// Undoes the sRGB curve for one channel in 0..1, so that Luminance can add up linear light. Dark
// values use the straight part of the curve; 1 stays 1.
double Channel(float v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
// The weights add up to 1, so black gives 0 and white gives 1. Alpha is ignored: a see-through
// colour has to go through Over first.
double Luminance(Color c) { return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b); }
// The swap puts the lighter colour on top, so the argument order does not matter and the result is
// at least 1. White against black gives 1.05 / 0.05 = 21.
double Ratio(Color a, Color b) {
    double la = Luminance(a), lb = Luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}
// A text drawn with alpha over its background, as the renderer blends it.
Color Over(Color top, Color under) {
    // The lower colour counts as opaque whatever its own alpha. Black at alpha 0.5 over white
    // gives 0.5 in each channel.
    return {top.r * top.a + under.r * (1 - top.a), top.g * top.a + under.g * (1 - top.a), top.b * top.a + under.b * (1 - top.a),
            1};
}

TEST(Readable, EveryTextRoleOnEverySurfaceAndEveryFillsOwnInk) {
    const std::vector<Role> inks = {Role::Ink,        Role::InkMuted,  Role::PrimaryInk,
                                    Role::SuccessInk, Role::DangerInk, Role::CoinInk};
    // Inks and surfaces are crossed: 6 x 4 = 24 pairs in each mode. A role added to either list
    // must be readable with the whole other list.
    const std::vector<Role> surfaces = {Role::Background, Role::Surface, Role::SurfaceRaised, Role::PrimarySoft};
    struct OnFill {
        Role ink, fill;
    };
    // These inks are checked on their own fill only, not crossed like the lists above.
    const std::vector<OnFill> onFills = {{Role::InkInverse, Role::Primary},
                                         {Role::InkInverse, Role::Success},
                                         {Role::InkInverse, Role::Danger},
                                         {Role::InkOnAccent, Role::Accent},
                                         {Role::InkOnAccent, Role::Coin}};
    for (bool dark : {false, true}) {
        const Kit::Palette& p = Kit::PaletteFor(dark);
        for (Role ink : inks)
            for (Role surface : surfaces)
                EXPECT_GE(Ratio(p.Of(ink), p.Of(surface)), TEXT_RATIO)
                    << (dark ? "dark " : "light ") << static_cast<int>(ink) << " on " << static_cast<int>(surface);
        for (OnFill f : onFills)
            EXPECT_GE(Ratio(p.Of(f.ink), p.Of(f.fill)), TEXT_RATIO)
                << (dark ? "dark " : "light ") << static_cast<int>(f.ink) << " on " << static_cast<int>(f.fill);
        // Fills drawn as text or pictures use their ink.
        for (Role fill : {Role::Primary, Role::Success, Role::Danger, Role::Coin, Role::Accent})
            EXPECT_NE(Kit::InkFor(fill), fill);
    }
}

// The box a text is drawn on: the nearest opaque kit box among its node and ancestors.
const Image* BoxBehind(const Node* n) {
    for (const Node* at = n; at; at = at->Parent()) {
        const auto* img = at->GetComponent<Image>();
        // With a sprite the drawn pixels, not the colour alone, decide what lies behind the text,
        // so the search goes on to the parent. The cast is there because ThemeOf takes a non-const
        // node.
        if (!img || img->sprite || !Kit::ThemeOf(const_cast<Node*>(at))) continue;
        // A box below alpha 0.9 lets too much through to stand for the background; the next
        // ancestor is tried instead.
        if (img->color.a >= 0.9f) return img;
    }
    return nullptr;
}

// Tells the theme components under root directly and leaves the DarkMode switch alone, so Check
// can read the game's real mode from it afterwards.
void ApplyMode(Node* root, bool dark) {
    for (Kit::Themed* t : root->GetComponentsInChildren<Kit::Themed>(true)) t->DarkModeChanged(dark);
}

// One failed check. Faults are collected rather than asserted one by one, so a single run names
// every text that needs work.
struct Fault {
    std::string path;
    std::string what;
};

// Every text under root: at least MIN_TEXT units (also when shrunk to fit), and a themed one at
// least TEXT_RATIO (LARGE_RATIO from LARGE_TEXT units) against its box in both modes.
std::vector<Fault> Check(Node* root) {
    std::vector<Fault> faults;
    for (bool dark : {false, true}) {
        ApplyMode(root, dark);
        for (Text* t : root->GetComponentsInChildren<Text>(true)) {
            Node* n = t->GetNode();
            // Sizes do not depend on the mode; checking them in the light round alone keeps a
            // small text from being listed twice.
            if (!dark) {
                // Best fit may shrink a text down to its minimum size, so that is what counts:
                // size 28 with a minimum of 18 is reported as 18.
                int smallest = t->resizeTextForBestFit ? std::min(t->fontSize, t->resizeTextMinSize) : t->fontSize;
                if (smallest < MIN_TEXT) faults.push_back({n->Path(), "size " + std::to_string(smallest)});
            }
            // Comes after the size check on purpose: a text without a theme skips the contrast
            // part but must still be large enough.
            if (!Kit::ThemeOf(n)) continue;
            const Image* box = BoxBehind(n);
            if (!box) continue;
            double need = t->fontSize >= LARGE_TEXT ? LARGE_RATIO : TEXT_RATIO;
            // The text's alpha is blended in first, since a faded text has less contrast than its
            // plain colour suggests.
            double got = Ratio(Over(t->color, box->color), box->color);
            if (got < need)
                faults.push_back({n->Path(), std::string(dark ? "dark" : "light") + " contrast " + std::to_string(got) + " on " +
                                                 box->GetNode()->Path()});
        }
    }
    // The loop ends in dark mode; this puts the tree back into the mode the game is really in.
    ApplyMode(root, DarkMode::UseDarkMode());
    return faults;
}

std::string Describe(const std::vector<Fault>& faults) {
    std::string s;
    for (const Fault& f : faults) s += "\n  " + f.path + ": " + f.what;
    return s;
}

// A picture's colour at a point given in parts of its size from the top left.
Color PixelAt(const Sprite& s, float fx, float fy) {
    // The clamp keeps fx = 1 inside the picture, where the product would be one column too far.
    // With a width of 64, 0.55 gives column 35.
    int x = std::clamp(static_cast<int>(fx * static_cast<float>(s.width)), 0, s.width - 1);
    int y = std::clamp(static_cast<int>(fy * static_cast<float>(s.height)), 0, s.height - 1);
    // Rows run from the top, with four bytes per pixel in the order red, green, blue, alpha.
    const std::uint8_t* p =
        &s.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(x)) * 4];
    return {static_cast<float>(p[0]) / 255.f, static_cast<float>(p[1]) / 255.f, static_cast<float>(p[2]) / 255.f,
            static_cast<float>(p[3]) / 255.f};
}

TEST(Readable, TheBoardsLettersAndNumbersStandOutFromEveryCellAndButtonPicture) {
    using Names = Crossword::BoardSpriteNames;
    std::map<std::string, SpritePtr> art;
    for (auto& [name, sprite] : Art::PaintAll(0.5f)) art[name] = sprite;
    // The letter and number colours are the same constants in both rounds, so one colour has to
    // work on the light and the dark pictures.
    for (const char* suffix : {"", Names::DARK_SUFFIX}) {
        for (const char* cell : {Names::CELL_BASIC, Names::CELL_COMPLETE, Names::CELL_HIGHLIGHT, Names::CELL_SELECTED}) {
            // A name that was not painted makes the map add a null sprite, which the assertion
            // below catches before PixelAt dereferences it.
            const SpritePtr& s = art[std::string(cell) + suffix];
            ASSERT_TRUE(s) << cell << suffix;
            // Letters (30 units, bold) in the middle, the clue number (20 units) in the top-left corner.
            EXPECT_GE(Ratio(Crossword::BOARD_LETTER_COLOR, PixelAt(*s, 0.55f, 0.55f)), LARGE_RATIO) << cell << suffix;
            EXPECT_GE(Ratio(Crossword::BOARD_NUMBER_COLOR, PixelAt(*s, 0.25f, 0.25f)), TEXT_RATIO) << cell << suffix;
        }
        for (const char* button : {Names::LETTER_BUTTON, Names::LETTER_BUTTON_SELECTED}) {
            const SpritePtr& s = art[std::string(button) + suffix];
            ASSERT_TRUE(s) << button << suffix;
            EXPECT_GE(Ratio(Crossword::BOARD_LETTER_COLOR, PixelAt(*s, 0.5f, 0.5f)), LARGE_RATIO) << button << suffix;
        }
    }
}

TEST(Readable, EveryTextOfTheSceneIsLargeEnoughAndStandsOutFromItsBox) {
    Testing::Harness h;
    // Both managers outlive a single test, so whatever an earlier one left in memory is dropped
    // before the scene is built.
    SaveMgr::Instance().Unload();
    Crossword::Save::SettingMgr::Unload();
    SaveMgr::Instance().Load(false, nullptr);
    BuildMainScene({});
    Node* main = h.Require("Main");
    std::vector<Fault> faults = Check(main);
    // The templates made for each visit.
    Node* holder = main->CreateChild("Templates");
    // Under an inactive parent the instances can be inspected without becoming active in the
    // scene.
    holder->SetActive(false);
    for (const char* path : {Crossword::UI::PlayScreen::TEMPLATE, Quillhaven::Crossword::UI::ClueListPopup::ROW_TEMPLATE,
                             Crossword::UI::WordMatchingPlayScreen::TEMPLATE_PATH}) {
        ASSERT_TRUE(Resources::HasTemplate(path)) << path;
        Node* made = Resources::Instantiate(path, holder);
        ASSERT_TRUE(made) << path;
        std::vector<Fault> more = Check(made);
        faults.insert(faults.end(), more.begin(), more.end());
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " texts:" << Describe(faults);
    // The correction report's red words, a rich-text colour of their own.
    auto* review = h.Require("Main/Popups/Modify Review Popup")->GetComponent<Crossword::UI::ModifyReviewPopup>();
    ASSERT_TRUE(review);
    // Check sees a Text's own colour only, so the emphasis colours written into the rich text are
    // measured here.
    for (bool dark : {false, true}) {
        const std::string& hex = dark ? review->darkEmphasis : review->lightEmphasis;
        // Skips the leading sign and reads six hex digits: "#FF0000" becomes 0xFF0000. Text
        // without hex digits there throws and fails the test.
        Color red = Color::Hex(static_cast<std::uint32_t>(std::stoul(hex.substr(1, 6), nullptr, 16)));
        EXPECT_GE(Ratio(red, Kit::PaletteFor(dark).Of(Role::Surface)), TEXT_RATIO) << hex;
    }
    SaveMgr::Instance().Unload();
    Crossword::Save::SettingMgr::Unload();
    Resources::Clear();
}

TEST(Readable, TheHeldZoomShowsTheMeaningAtLeastOneAndAHalfTimesLargerAndLeavesTheQuizHeaderInView) {
    Testing::Harness h;
    SaveMgr::Instance().Unload();
    SaveMgr::Instance().Load(false, nullptr);
    BuildMainScene({});
    Node* holder = h.Require("Main")->CreateChild("Templates");
    holder->SetActive(false);
    struct Case {
        const char* path;
        const char* small;
        const char* big;
    };
    for (Case c : {Case{Crossword::UI::PlayScreen::TEMPLATE, "Meaning Panel/Viewport/content/meaningText",
                        "Big Meaning Panel/Viewport/content/meaningText"},
                   Case{Crossword::UI::WordMatchingPlayScreen::TEMPLATE_PATH, "Meaning/View/Content/Meaning",
                        "Big Meaning/View/Content/Meaning"}}) {
        Node* made = Resources::Instantiate(c.path, holder);
        ASSERT_TRUE(made) << c.path;
        Node* small = made->Find(c.small);
        Node* big = made->Find(c.big);
        ASSERT_TRUE(small && big) << c.path;
        // Compares the set font sizes: a small text of 20 units needs an enlarged one of at least
        // 32.
        EXPECT_GE(big->GetComponent<Text>()->fontSize, 1.6 * small->GetComponent<Text>()->fontSize) << c.path;
    }
    // The quiz's enlarged card stays below its progress pill and clock.
    Node* quiz = holder->Find("Word Matching Play Canvas");
    Rect header = quiz->Find("Header")->WorldRect();
    Rect card = quiz->Find("Big Meaning")->WorldRect();
    // World y grows upwards, so the card's top edge may touch the header's bottom edge but not
    // pass it.
    EXPECT_LE(card.Max().y, header.Min().y);
    SaveMgr::Instance().Unload();
    Resources::Clear();
}

}  // namespace
