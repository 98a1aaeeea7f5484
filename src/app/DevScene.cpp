/*
 * Picks a map, builds the crossword screen around it in code and then runs the play on that
 * screen. The widgets are made under a switched-off canvas and their pointers handed to one play
 * component, so its start-up code runs only when everything it points at exists. Board taps choose
 * a word and the highlight controller reports a right or wrong answer; the handlers then ask the
 * answer checker, the one holder of what is solved, and refresh the status, the saved list and the
 * next selection from it. Player preferences carry solved words and the music choice from one run
 * to the next.
 */
#include "app/DevScene.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <sstream>

#include "crossword/AnswerChecker.h"
#include "crossword/BoardBuilder.h"
#include "crossword/BoardCell.h"
#include "crossword/CrosswordMap.h"
#include "crossword/CrosswordMapManager.h"
#include "crossword/LetterDatabase.h"
#include "crossword/TextAsset.h"
#include "crossword/WordMeaningController.h"
#include "engine/Audio.h"
#include "engine/FileSystem.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/PhoneToolkit.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/TweenShortcuts.h"
#include "engine/Widgets.h"
#include "foundation/DarkMode.h"
#include "framework/ButtonSound.h"
#include "scene/Art.h"
#include "scene/SoundBank.h"

namespace Gridverse {

using namespace Engine;
using namespace Quillhaven;
using namespace Quillhaven::Crossword;

namespace {

// A comma-joined list of the solved words, written whole by SaveSolved and split again by
// RestoreSolved. Words must therefore not contain a comma.
constexpr const char* SOLVED_KEY = "dev_solved_words";
// 1 or 2, and 1 when nothing is stored yet.
constexpr const char* TRACK_KEY = "dev_music_track";
// 1 for on, 0 for off; a missing value counts as on.
constexpr const char* MUSIC_KEY = "dev_music_on";
constexpr Color INK = Color::Hex(0x2B2D42);

// A small map for when the shipped maps cannot be read.
constexpr const char* FALLBACK_MAP = R"({"mapSizeX":10,"mapSizeY":9,"wordDatas":[
 {"word":"사과나무","info":"사과가 열리는 나무","wordType":3,"x":0,"y":0,"direction":1},
 {"word":"사람","info":"생각하고 말하며 도구를 쓰는 존재","wordType":3,"x":0,"y":0,"direction":2},
 {"word":"나비","info":"날개가 아름다운 곤충","wordType":8,"x":2,"y":0,"direction":2},
 {"word":"바다","info":"지구 표면의 대부분을 덮은 짠물","wordType":8,"x":2,"y":1,"direction":1}]})";

// Where the two anchors coincide on an axis, size is the plain size there. Where they are apart,
// size is added to the stretched length, which is why stretched nodes below pass zero or negative
// values.
Node* Rect(Node* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos, Vector2 size) {
    Node* n = parent->CreateChild(name);
    n->anchorMin = anchorMin;
    n->anchorMax = anchorMax;
    n->anchoredPosition = pos;
    n->sizeDelta = size;
    return n;
}

// The label fills its parent, so it is placed by giving it a parent of the right size. Two labels
// under one parent overlap and are kept apart only by their alignment, as the upper progress line
// and the lower daily line of the status bar are.
Text* Label(Node* parent, const std::string& name, const std::string& text, int size, TextAnchor align, Color color) {
    Node* n = parent->CreateChild(name);
    n->anchorMin = {0, 0};
    n->anchorMax = {1, 1};
    n->sizeDelta = {0, 0};
    auto* t = n->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = size;
    t->alignment = align;
    t->color = color;
    return t;
}

// Leaves the raycast target at its default; callers whose box is mere decoration switch it off so
// that it takes no taps.
Image* Box(Node* n, Color color, float radius) {
    auto* img = n->AddComponent<Image>();
    img->color = color;
    img->cornerRadius = radius;
    return img;
}

Image* Picture(Node* n, const char* sprite) {
    auto* img = n->AddComponent<Image>();
    img->sprite = Resources::LoadSprite(sprite);
    img->preserveAspect = true;
    // Icons must not catch taps meant for what lies beneath them.
    img->raycastTarget = false;
    return img;
}

// The local date, so the daily word changes at the device's own midnight. Four digits of year and
// two each for month and day make eight characters, which fit the buffer with their terminator.
std::string Today() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y%m%d", &tm);
    return buf;
}

// Plays one map: board taps choose a word, the letter row fills it, the core checks it.
class DevPlay : public Component {
public:
    // The map, the widgets and the audio sources are set by BuildDevScene before the canvas is
    // switched on. Start and the handlers use them without null checks.
    CrosswordMap map;
    BoardWidgets w;
    WordMeaningController* meaning = nullptr;
    Text* status = nullptr;
    Text* daily = nullptr;
    Image* background = nullptr;
    Image* panel = nullptr;
    Image* ring = nullptr;
    AudioSource* effects = nullptr;
    AudioSource* music = nullptr;
    // Empty means no content server: Start then skips the daily word.
    std::string contentUrl;
    // Made in Start, because it needs the map's words and the board. The click and answer handlers
    // rely on it being there.
    std::unique_ptr<AnswerChecker> checker;
    // The button sound that was installed before this scene, kept so that OnDestroy can put it
    // back.
    std::function<void()> replacedButtonSound;

    // The order matters: listeners first, then the board, then the checker built on it.
    // RestoreSolved needs both of those, and the first selection comes after it so that a word
    // solved in an earlier run is not offered again.
    void Start() override {
        w.highlight->Init(w.board);
        w.letterButtons->Init();
        w.letterButtons->letterSelectionButtonClickHandler.Add(w.highlight,
                                                               &BoardHighlightController::OnLetterSelectionBoardClick);
        w.board->boardClickEventHandler.Add(this, [this](BoardController*, const BoardClickEvent& e) { OnBoardClick(e); });
        w.highlight->onCorrectAnswer.Add(this, [this](const WordDataForGamePtr& word) { OnRight(word); });
        w.highlight->onWrongAnswer.Add(this, [this](const WordDataForGamePtr& word) { OnWrong(word); });
        w.board->GenerateBoard(map);
        checker = std::make_unique<AnswerChecker>(map.wordDatas, w.board);
        RestoreSolved();
        Select(checker->GetUnMatchedWord());
        UpdateStatus();
        StartMusic();
        if (!contentUrl.empty()) StartTask(FetchDaily());
        ApplyDarkMode();
    }

    // The sound installed by BuildDevScene holds a plain pointer to this scene's effects source.
    // Putting the old one back keeps a later button press from reaching a source that is gone.
    void OnDestroy() override { ButtonSound::Install(std::move(replacedButtonSound)); }

    void Update() override {
        if (Input::GetKeyDown(KeyCode::Escape)) Platform::Device().Quit();
        if (Input::GetKeyDown(KeyCode::D)) {
            DarkMode::SetUseDarkMode(!DarkMode::UseDarkMode());
            ApplyDarkMode();
        }
        if (Input::GetKeyDown(KeyCode::B)) {
            // With nothing stored the track reads as 1, so the first press stores 2 and the next
            // one 1 again.
            PlayerPrefs::SetInt(TRACK_KEY, PlayerPrefs::GetInt(TRACK_KEY, 1) == 1 ? 2 : 1);
            StartMusic();
        }
        if (Input::GetKeyDown(KeyCode::A)) {
            PlayerPrefs::SetInt(MUSIC_KEY, PlayerPrefs::GetInt(MUSIC_KEY, 1) == 1 ? 0 : 1);
            StartMusic();
        }
    }

    // Points the highlight, the letter row and the clue panel at the same word. Null is accepted
    // and changes nothing, so callers can pass a lookup result straight in, even when no unsolved
    // word is left.
    void Select(const WordDataForGamePtr& word) {
        if (!word) return;
        w.highlight->SetUpHighlightCells(word);
        w.letterButtons->SetButtonsLetter(*word);
        meaning->SetText(word.get());
        PlayerPrefs::SetString("dev_selected_word", word->word);
    }

    // Two words can cross in one cell, so the click's direction decides which is meant.
    void OnBoardClick(const BoardClickEvent& e) {
        if (!e.boardCell) return;
        WordDataForGamePtr word =
            e.direction == Direction::Vertical ? e.boardCell->VerticalWordData() : e.boardCell->HorizontalWordData();
        // No word runs in the asked direction, so take the one that does exist. A horizontal click
        // on a cell with only a vertical word finds null above, null again here, and ends with the
        // vertical word.
        if (!word) word = e.boardCell->HorizontalWordData() ? e.boardCell->HorizontalWordData() : e.boardCell->VerticalWordData();
        if (!word) return;
        // A solved word is only shown again with its clue. The letter row is not refilled and the
        // stored selection stays as it was.
        if (checker->IsMatchedWord(*word)) {
            w.highlight->SetHighlightMatchedWord(word);
            meaning->SetText(word.get());
        } else {
            Select(word);
        }
    }

    void OnRight(const WordDataForGamePtr& word) {
        effects->PlayOneShot(Resources::LoadClip(SoundBank::RIGHT_ANSWER));
        // Has to come before SaveSolved and UpdateStatus, as both read the solved words back from
        // the checker. The result tells whether the puzzle is now complete.
        bool finished = checker->AddMatchedWord(word->word);
        SaveSolved();
        UpdateStatus();
        if (finished) {
            effects->PlayOneShot(Resources::LoadClip(SoundBank::PLAY_SUCCESS));
            // Replaces the count that UpdateStatus has just written, so it must stay after that
            // call.
            status->SetText("<color=#20B39F>완성!</color> 모든 단어를 맞혔습니다");
            Platform::Device().ShowToast("축하합니다! 퍼즐을 모두 풀었습니다", false);
            return;
        }
        // Play moves on to a word connected with the one just solved; when there is none, any
        // unsolved word will do.
        auto next = checker->GetUnMatchedWordByConnecte(*word, w.board);
        Select(next ? next : checker->GetUnMatchedWord());
    }

    void OnWrong(const WordDataForGamePtr& word) {
        effects->PlayOneShot(Resources::LoadClip(SoundBank::WRONG_ANSWER));
        Platform::Device().Vibrate(250);
        // Choosing the same word again sets up its highlight and letter row for another try.
        Select(word);
    }

    // Counts down from the checker rather than keeping a tally. With 4 words and 3 unsolved the
    // text reads 1 / 4 and the ring runs to 0.25.
    void UpdateStatus() {
        int left = checker->UnmatchedCount();
        int total = static_cast<int>(map.wordDatas.size());
        status->SetText("맞힌 단어 <color=#20B39F>" + std::to_string(total - left) + "</color> / " + std::to_string(total));
        // A map without words would divide by zero, so its ring goes to 0. The link ties the
        // tween's life to the ring's node.
        Tweens::DOFillAmount(ring, total > 0 ? static_cast<float>(total - left) / static_cast<float>(total) : 0.f, 0.6f)
            .SetLink(ring->GetNode());
    }

    // Rebuilds the whole list from the checker at each right answer. The words come out in map
    // order, not in the order they were solved, and the comma is added only before the second and
    // later words.
    void SaveSolved() {
        std::string joined;
        for (auto& word : map.wordDatas)
            if (checker->IsMatchedWord(*word)) joined += (joined.empty() ? "" : ",") + word->word;
        PlayerPrefs::SetString(SOLVED_KEY, joined);
    }

    // Marks the board and the checker directly instead of going through OnRight, so a restored
    // word plays no sound and moves no selection. An empty stored string gives no words at all,
    // since the first getline already fails.
    void RestoreSolved() {
        std::istringstream in(PlayerPrefs::GetString(SOLVED_KEY, ""));
        std::string word;
        while (std::getline(in, word, ',')) {
            auto data = map.GetWordData(word);
            if (!data) continue;  // a word of another map
            w.board->SetCompleteWord(*data);
            checker->AddMatchedWord(word);
        }
    }

    // Also used after each change of track or on/off, so it always reads both settings afresh. Any
    // stored track other than 2 gives the first one.
    void StartMusic() {
        bool on = PlayerPrefs::GetInt(MUSIC_KEY, 1) == 1;
        music->clip = Resources::LoadClip(PlayerPrefs::GetInt(TRACK_KEY, 1) == 2 ? SoundBank::BGM2 : SoundBank::BGM1);
        if (on)
            music->Play();
        else
            music->Stop();
    }

    // Recolours only these five parts; the rest keep the colours BuildDevScene gave them. The
    // light values here equal the ones set there, so a colour changed in one place has to be
    // changed in the other.
    void ApplyDarkMode() {
        bool dark = DarkMode::UseDarkMode();
        background->color = dark ? Color::Hex(0x1F2330) : Color::Hex(0xF4F1EA);
        panel->color = dark ? Color::Hex(0x2C3242) : Color::White();
        meaning->meaningText->color = dark ? Color::Hex(0xE8EAF0) : INK;
        status->color = dark ? Color::Hex(0xC9CED8) : INK;
        daily->color = dark ? Color::Hex(0xC9CED8) : Color::Hex(0x6B6F80);
    }

    // Runs as a coroutine beside the game, which is playable while the request is under way. A
    // failure is only logged and leaves the daily label empty.
    Task FetchDaily() {
        std::string base = contentUrl;
        while (!base.empty() && base.back() == '/') base.pop_back();  // "http://host/" is the same server
        auto request = WebRequest::Get(base + "/crossword/" + Today() + ".txt");
        request->timeoutSeconds = 5;
        co_await request->SendWebRequest();
        if (request->IsNetworkError() || request->IsHttpError()) {
            Log::Info("Daily word: " + request->Error());
            co_return;
        }
        // Without a line break find returns npos, and substr then takes the whole text.
        std::string first = request->Text().substr(0, request->Text().find('\n'));
        // Keeps the first column only: a line of a word, a tab and more text gives just the word.
        // Cutting at the carriage return also handles files with Windows line ends.
        first = first.substr(0, first.find_first_of("\t\r"));
        if (!first.empty()) daily->SetText("오늘의 단어: " + first);
    }
};

// The map holds the built-in puzzle when this returns false, so the caller can go on either way. A
// file that parses but has no words counts as unreadable too.
bool LoadMap(const std::string& path, CrosswordMap& map) {
    auto text = FileSystem::ReadAllText(path);
    std::vector<std::string> faults;
    if (text && CrosswordMap::FromJson(*text, map, &faults) && !map.wordDatas.empty()) return true;
    Log::Warning("Cannot read the map " + path + (faults.empty() ? "" : ": " + faults.front()) +
                 "; playing a small built-in map");
    // A failed read may have left some words behind; start empty so they do not mix with the
    // built-in ones.
    map = CrosswordMap{};
    CrosswordMap::FromJson(FALLBACK_MAP, map);
    return false;
}

}  // namespace

// The shipped catalogue through the game's own map manager: every map is checked (a broken one
// keeps its stage and is skipped), the letter database takes every playable map, and the first
// playable stage is shown. Returns the stage index, or -1 when none can be played.
static int LoadFirstPlayableStage(CrosswordMap& map) {
    Node* holder = Scene::Current().CreateRoot("Crossword Maps");
    auto* catalogue = holder->AddComponent<CrosswordMapManager>();
    catalogue->crosswordTextAssets = LoadTextAssetsFromFolder(CrosswordMapManager::ShippedMapFolder());
    catalogue = CrosswordMapManager::Instance();
    for (int i = 0; i < catalogue->MaxStage(); ++i) {
        // An unplayable stage gives null but keeps its number. If stages 0 and 1 are broken, 2 is
        // returned and the top bar shows stage 3.
        if (auto m = catalogue->GetCrosswordMap(i)) {
            catalogue->SetActivePackIndex(i);
            catalogue->SetUpDatabase();
            map = *m;
            return i;
        }
    }
    Log::Warning("No shipped map can be played; playing a small built-in map");
    CrosswordMap::FromJson(FALLBACK_MAP, map);
    // The loop sets the database up only for a stage it found, so the built-in map has to bring
    // its own letters.
    LetterDatabase::SetUpDatabase({map});
    return -1;
}

// The database is filled before any widget exists, because the letter row is set up as soon as
// play starts.
void BuildDevScene(const DevSceneOptions& options) {
    CrosswordMap map;
    int stageIndex = 0;
    if (options.mapFile.empty()) {
        // The -1 for the built-in map becomes 0, so the top bar shows stage 1. A map file given in
        // the options shows stage 1 as well.
        stageIndex = std::max(0, LoadFirstPlayableStage(map));
    } else {
        LoadMap(options.mapFile, map);
        LetterDatabase::SetUpDatabase({map});
    }

    Node* canvas = Scene::Current().CreateRoot("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->SetActive(false);  // components wake once everything is in place
    Node* bg = Rect(canvas, "Background", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* background = Box(bg, Color::Hex(0xF4F1EA), 0);
    background->raycastTarget = false;

    // Top bar: title, stage, coins.
    Node* top = Rect(canvas, "Top Bar", {0, 1}, {1, 1}, {0, -45}, {0, 90});
    Box(top, Color::Hex(0x7B61FF), 0)->raycastTarget = false;
    Label(top, "Title", "가로세로", 34, TextAnchor::MiddleCenter, Color::White())->bold = true;
    Node* stage = Rect(top, "Stage", {0, 0}, {0, 1}, {90, 0}, {160, 0});
    Label(stage, "Text", "스테이지 " + std::to_string(stageIndex + 1), 22, TextAnchor::MiddleCenter, Color(1, 1, 1, 0.9f));
    Node* coins = Rect(top, "Coins", {1, 0.5f}, {1, 0.5f}, {-78, 0}, {120, 44});
    Box(coins, Color(0, 0, 0, 0.18f), 22)->raycastTarget = false;
    Picture(Rect(coins, "Icon", {0, 0.5f}, {0, 0.5f}, {24, 0}, {36, 36}), Art::ArtNames::COIN);
    Label(Rect(coins, "Amount", {0, 0}, {1, 1}, {16, 0}, {-40, 0}), "Text", "120", 24, TextAnchor::MiddleCenter, Color::White())
        ->bold = true;

    // The clue panel.
    Node* panelNode = Rect(canvas, "Meaning Panel", {0.5f, 1}, {0.5f, 1}, {0, -190}, {540, 170});
    auto* panel = Box(panelNode, Color::White(), 18);
    panel->raycastTarget = false;
    auto* meaning = panelNode->AddComponent<WordMeaningController>();
    Node* typeNode = Rect(panelNode, "Type", {0, 1}, {0, 1}, {104, -28}, {180, 36});
    Box(typeNode, Color::Hex(0xFFC233), 18)->raycastTarget = false;
    meaning->typeText = Label(typeNode, "Text", "", 20, TextAnchor::MiddleCenter, INK);
    meaning->typeText->bold = true;
    // Inside the 540 by 170 panel this leaves 492 by 106. Moved down by 22, it begins 54 below the
    // panel's top edge, clear of the type badge that ends at 46.
    Node* content = Rect(panelNode, "Content", {0, 0}, {1, 1}, {0, -22}, {-48, -64});
    meaning->content = content;
    meaning->meaningText = Label(content, "Meaning", "", 26, TextAnchor::MiddleLeft, INK);

    // The board with its letter row.
    BoardWidgets w = BuildBoard(canvas);
    w.root->anchoredPosition = {0, -112};

    // Bottom: progress and the day's word.
    Node* bottom = Rect(canvas, "Status Bar", {0, 0}, {1, 0}, {0, 70}, {-36, 100});
    auto* status = Label(bottom, "Progress", "", 26, TextAnchor::UpperCenter, INK);
    auto* daily = Label(bottom, "Daily", "", 20, TextAnchor::LowerCenter, Color::Hex(0x6B6F80));
    daily->richText = false;  // the word comes from a server: its tags are not ours to obey
    Node* track = Rect(bottom, "Ring Track", {0, 0.5f}, {0, 0.5f}, {40, 8}, {56, 56});
    Picture(track, Art::ArtNames::PROGRESS_RING)->color = Color(0.5f, 0.5f, 0.55f, 0.18f);
    // Same place and size as the pale track and created after it, so the coloured part lies over
    // the full pale ring.
    Node* ring = Rect(bottom, "Ring", {0, 0.5f}, {0, 0.5f}, {40, 8}, {56, 56});
    auto* ringImage = Picture(ring, Art::ArtNames::PROGRESS_RING);
    ringImage->color = Color::Hex(0x20B39F);
    ringImage->type = ImageType::Filled;
    ringImage->fillMethod = FillMethod::Radial360;
    ringImage->fillOrigin = 2;
    // Starts empty; the first UpdateStatus animates it from here to the restored progress.
    ringImage->SetFillAmount(0);
    Node* star = Rect(bottom, "Star", {1, 0.5f}, {1, 0.5f}, {-40, 8}, {52, 52});
    Picture(star, Art::ArtNames::STAR);

    auto* play = canvas->AddComponent<DevPlay>();
    // The local map is empty after this move, so nothing below may read it.
    play->map = std::move(map);
    play->w = w;
    play->meaning = meaning;
    play->status = status;
    play->daily = daily;
    play->background = background;
    play->panel = panel;
    play->ring = ringImage;
    play->contentUrl = options.contentUrl;
    play->effects = canvas->AddComponent<AudioSource>();
    play->music = canvas->AddComponent<AudioSource>();
    play->music->loop = true;
    play->music->SetVolume(0.45f);
    // The effects source must already exist, as the lambda copies its pointer. Install returns the
    // handler it replaces.
    play->replacedButtonSound =
        ButtonSound::Install([effects = play->effects] { effects->PlayOneShot(Resources::LoadClip(SoundBank::BUTTON)); });
    // Play begins here: every field of the component has to be set above this line.
    canvas->SetActive(true);

    // Grows and shrinks without end; the link stops it with the star's node.
    Tweens::DOScale(star, Vector3(1.15f, 1.15f, 1), 0.8f).SetLoops(-1, LoopType::Yoyo).SetLink(star);
}

}  // namespace Gridverse
