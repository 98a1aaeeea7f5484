// SDL events through the platform into the engine's input: window points to screen space,
// touches, keys, and the window's focus and minimising as app pause.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "Harness.h"
#include "engine/Input.h"
#include "platform/sdl/SdlPlatform.h"

using namespace Engine;
using namespace Engine::Sdl;
using namespace Engine::Testing;

namespace {

// Feeds hand-made SDL events through SdlPlatform and checks what the game would then read from
// Input or be told about a pause. An event pushed by the fixture has no effect until PumpEvents
// takes it from SDL's queue, and Input::EndFrame then ends what lasts one frame, such as a key
// press or typed text. The fixture runs on SDL's offscreen video driver and software renderer, so
// no display is needed. PauseLog keeps each pause call in order, which lets a test count the calls
// as well as see the final state.
struct PauseLog : Component {
    std::vector<bool> pauses;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

class Events : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before Init, because SDL reads these variables when it starts; the last argument
        // replaces values already set in the shell.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        PlatformOptions o;
        o.vsync = false;
        o.fontPath = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
        o.boldFontPath = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";
        ASSERT_TRUE(platform.Init(o));
        // Empties the pointer queue, so that a test counts only the events it pushed itself.
        Input::TakePointerEvents();
    }
    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        // SDL copies the event into its queue, so callers may go on changing and reusing their
        // own.
        SDL_PushEvent(&e);
    }
    void Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        Push(e);
    }
    // Declared before the platform and therefore destroyed after it.
    Harness h;
    SdlPlatform platform;
};

}  // namespace

TEST_F(Events, MouseAndFingersBecomePointersInScreenSpace) {
    // The offscreen window is the reference size: y flips, x stays.
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 24;
    Push(down);
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    Push(up);
    SDL_Event right = down;
    right.button.button = SDL_BUTTON_RIGHT;  // not a pointer
    Push(right);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    // Finger positions are fractions of the window: 0.5 * 576 = 288 across, and (1 - 0.25) * 1024
    // = 768 once y is flipped. The mouse gives pixels, so its 24 from the top becomes 1024 - 24 =
    // 1000.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Push(finger);
    SDL_Event fingerUp = finger;
    fingerUp.type = SDL_FINGERUP;
    Push(fingerUp);
    ASSERT_TRUE(platform.PumpEvents());
    auto events = Input::TakePointerEvents();
    // Five events went in; the right button is the one left out.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, Input::PointerEvent::Kind::Down);
    EXPECT_EQ(events[0].pointerId, 0);
    EXPECT_FLOAT_EQ(events[0].position.x, 100);
    EXPECT_FLOAT_EQ(events[0].position.y, 1000);
    EXPECT_EQ(events[1].kind, Input::PointerEvent::Kind::Up);
    EXPECT_EQ(events[2].pointerId, 1);  // fingers are pointers 1, 2, ...
    EXPECT_FLOAT_EQ(events[2].position.x, 288);
    EXPECT_FLOAT_EQ(events[2].position.y, 768);
    EXPECT_EQ(events[3].kind, Input::PointerEvent::Kind::Up);
    EXPECT_EQ(events[3].pointerId, 1);
}

TEST_F(Events, KeysTheGameReads) {
    struct Case {
        SDL_Keycode key;
        SDL_Scancode scan;
        KeyCode expect;
    } cases[] = {{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KeyCode::Escape},
                 {SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, KeyCode::Escape},
                 {SDLK_d, SDL_SCANCODE_D, KeyCode::D},
                 {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
                 {SDLK_TAB, SDL_SCANCODE_TAB, KeyCode::Tab}};
    for (auto& c : cases) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = c.key;
        e.key.keysym.scancode = c.scan;
        Push(e);
        SDL_Event repeat = e;
        // SDL marks the further key-down events of a held key this way.
        repeat.key.repeat = 1;
        Push(repeat);
        platform.PumpEvents();
        EXPECT_TRUE(Input::GetKeyDown(c.expect)) << c.key;
        // Without the end of the frame the key would still count as just pressed in the check
        // below.
        Input::EndFrame();
        platform.PumpEvents();
        EXPECT_FALSE(Input::GetKeyDown(c.expect)) << "a held key is down on its first frame only";
    }
}

TEST_F(Events, TypedTextIsTheFramesCommittedSyllables) {
    // An input method commits one syllable at a time; the frame sees them in order, then none.
    for (const char* syllable : {"대", "기"}) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event holds the text in a fixed array, so the copy is bounded and always terminated.
        SDL_strlcpy(e.text.text, syllable, sizeof e.text.text);
        Push(e);
    }
    platform.PumpEvents();
    EXPECT_EQ(Input::TypedText(), "대기");
    Input::EndFrame();
    platform.PumpEvents();
    EXPECT_EQ(Input::TypedText(), "");
}

TEST_F(Events, FocusAndMinimisingPauseTheAppOnce) {
    auto* log = MakeCanvas()->AddComponent<PauseLog>();
    h.Step();
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);  // already paused: no second call
    platform.PumpEvents();
    EXPECT_TRUE(platform.Paused());
    // Focus and minimising are tracked apart: the window is back, but the pause lasts until focus
    // returns too.
    Window(SDL_WINDOWEVENT_RESTORED);  // still without focus
    platform.PumpEvents();
    EXPECT_TRUE(platform.Paused());
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    platform.PumpEvents();
    EXPECT_FALSE(platform.Paused());
    EXPECT_EQ(log->pauses, (std::vector<bool>{true, false}));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(platform.PumpEvents());  // closing the window ends the loop
}

TEST_F(Events, ToastsAndShakesLastInGameFramesNotWallTime) {
    // A scripted run renders far faster than real time: its toast must still end on time.
    h.Step();
    platform.Device().ShowToast("저장했습니다", false);
    platform.Device().Vibrate(250);
    Overlay shown;
    h.Step();
    platform.Device().FillOverlay(shown);
    EXPECT_EQ(shown.toast, "저장했습니다");
    // These 2.5 seconds are stepped frames and take hardly any real time, so a toast or shake
    // timed by the wall clock would still be showing.
    h.StepSeconds(2.5f);
    Overlay later;
    platform.Device().FillOverlay(later);
    EXPECT_EQ(later.toast, "");
    EXPECT_EQ(later.shake.x, 0);
}
