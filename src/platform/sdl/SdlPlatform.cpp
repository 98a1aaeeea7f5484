/*
 * Connects the engine to an SDL window, renderer, input queue and device services. Init builds
 * these in dependency order and the destructor takes them down in reverse where one uses another.
 * Each PumpEvents call drains SDL's queue through HandleEvent, which turns events into engine
 * Input calls or pause changes. RenderAndPresent and WritePng share one drawing path: the device
 * fills an Overlay with the toast and shake of the moment, and the scene renderer draws it with
 * the scene. The letterbox links both directions, placing the game in the window and mapping
 * pointer positions back, so it is recomputed whenever the window size changes.
 */
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/TextMetrics.h"
#include "engine/Time.h"
#include "platform/sdl/PngFile.h"

namespace Engine::Sdl {

// The back key is tested by scancode as well as keycode and shares Escape with the keyboard, so
// the game handles a single "go back" key. Letters are matched by keycode, which follows the
// keyboard layout rather than the physical position.
KeyCode MapKey(int key, int scancode) {
    if (scancode == SDL_SCANCODE_AC_BACK || key == SDLK_AC_BACK || key == SDLK_ESCAPE) return KeyCode::Escape;
    switch (key) {
        case SDLK_a:
            return KeyCode::A;
        case SDLK_b:
            return KeyCode::B;
        case SDLK_d:
            return KeyCode::D;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return KeyCode::Shift;
        default:
            return KeyCode::None;
    }
}

// Matching ignores case, so "Enter" and "RETURN" both give KeyCode::Return. The cast to unsigned
// char is needed because tolower is undefined for negative char values.
KeyCode KeyByName(const std::string& raw) {
    std::string name;
    for (char c : raw) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::pair<const char*, KeyCode> NAMES[] = {
        {"escape", KeyCode::Escape},
        {"back", KeyCode::Escape},
        {"a", KeyCode::A},
        {"b", KeyCode::B},
        {"d", KeyCode::D},
        {"return", KeyCode::Return},
        {"enter", KeyCode::Return},
        {"space", KeyCode::Space},
        {"left", KeyCode::Left},
        {"right", KeyCode::Right},
        {"up", KeyCode::Up},
        {"down", KeyCode::Down},
        {"backspace", KeyCode::Backspace},
        {"tab", KeyCode::Tab},
        {"shift", KeyCode::Shift},
    };
    for (auto& [n, k] : NAMES)
        if (name == n) return k;
    return KeyCode::None;
}

// Only the part before the first '_' or '-' counts: "pt-BR" is cut to "pt" and gives "Portuguese".
// A code outside the table, or an empty one, falls back to "English".
std::string LanguageName(const std::string& code) {
    static const std::pair<const char*, const char*> NAMES[] = {
        {"ko", "Korean"},     {"en", "English"}, {"ja", "Japanese"},   {"zh", "Chinese"},    {"fr", "French"},
        {"de", "German"},     {"es", "Spanish"}, {"it", "Italian"},    {"pt", "Portuguese"}, {"ru", "Russian"},
        {"vi", "Vietnamese"}, {"th", "Thai"},    {"id", "Indonesian"}, {"tr", "Turkish"},    {"ar", "Arabic"},
        {"nl", "Dutch"},      {"pl", "Polish"},  {"sv", "Swedish"},    {"hi", "Hindi"},
    };
    std::string c;
    for (char ch : code) {
        if (ch == '_' || ch == '-') break;
        c += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    for (auto& [k, v] : NAMES)
        if (c == k) return v;
    return "English";
}

// ---------------------------------------------------------------- device

void SdlDevice::ShowToast(const std::string& text, bool longDuration) {
    double now = Time::realtimeSinceStartup;
    toast = text;
    toastStart = now;
    toastEnd = now + (longDuration ? 3.5 : 2.0);
    Log::Info("Toast: " + text);
}

void SdlDevice::Vibrate(int ms) {
    // The shake below is the fallback for both a missing rumble device and a rumble that fails to
    // play. The length is raised to at least 1 ms, which also keeps a negative value from wrapping
    // in the unsigned cast.
    if (SDL_Haptic* h = platform.OpenHaptic(); h && SDL_HapticRumblePlay(h, 0.6f, static_cast<Uint32>(std::max(ms, 1))) == 0)
        return;
    double now = Time::realtimeSinceStartup;
    shakeStart = now;
    // The shake's length is held between 0.15 and 0.5 s, so a 30 ms request is still visible and a
    // 2000 ms one stops after half a second.
    shakeEnd = now + std::clamp(ms, 150, 500) / 1000.0;
}

void SdlDevice::OpenURL(const std::string& url) {
    Log::Info("Open URL: " + url);
    // SDL cannot tell whether a browser opened, so there is nothing more to report.
    if (openUrls) SDL_OpenURL(url.c_str());
}

std::string SdlDevice::SystemLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return "English";
    // SDL ends the list with an entry whose language is null, so the first entry needs this check.
    // Only the user's first preference is considered, and it is copied before the list is freed.
    std::string code = locales[0].language ? locales[0].language : "";
    SDL_free(locales);
    return code.empty() ? "English" : LanguageName(code);
}

NetworkReachability SdlDevice::InternetReachability() {
    // A desktop has no carrier network and SDL cannot see the link state: requests report
    // their own failures.
    return NetworkReachability::ReachableViaLocalAreaNetwork;
}

void SdlDevice::SetKeepAwake(bool on) {
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
    Screen::sleepTimeout = on ? Screen::NEVER_SLEEP : 0;
}

bool SdlDevice::CaptureScreenshot(const std::string& pngPath) { return platform.WritePng(pngPath); }

void SdlDevice::FillOverlay(Overlay& o) const {
    double now = Time::realtimeSinceStartup;
    // Start and end both begin at -1, so nothing is shown until the first ShowToast.
    if (now >= toastStart && now < toastEnd) {
        o.toast = toast;
        // Fades in over 0.15 s and out over 0.3 s; the smaller ramp wins. For a 2 s toast, alpha
        // is 0.5 at 0.075 s, 1 in the middle and 0.5 again at 1.85 s.
        double in = (now - toastStart) / 0.15, out = (toastEnd - now) / 0.3;
        o.toastAlpha = static_cast<float>(std::clamp(std::min(in, out), 0.0, 1.0));
    }
    if (now >= shakeStart && now < shakeEnd) {
        // A sideways sine at 16 swings a second whose amplitude falls linearly from 9 to 0:
        // halfway through it is at most 4.5. The divisor cannot be zero, as Vibrate makes a shake
        // at least 0.15 s long.
        double t = now - shakeStart, left = (shakeEnd - now) / (shakeEnd - shakeStart);
        o.shake = {static_cast<float>(9 * std::sin(t * 2 * 3.14159265 * 16) * left), 0};
    }
}

// ---------------------------------------------------------------- platform

SdlPlatform::~SdlPlatform() {
    // The device refers back to this object and the text metrics use its fonts, so the engine must
    // let go of both before they disappear. The checks allow for an Init that stopped partway.
    if (device) Platform::SetDevice(nullptr);
    TextMetrics::Set(nullptr);
    // The scene renderer draws through the SDL renderer, so it has to go first.
    sceneRenderer.reset();
    if (haptic) SDL_HapticClose(haptic);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    // A nonzero startTicks is the sign that SDL_Init succeeded.
    if (startTicks) SDL_Quit();
}

std::string SdlPlatform::PrefPath(const std::string& organisation, const std::string& application) {
    char* p = SDL_GetPrefPath(organisation.c_str(), application.c_str());
    if (!p) return "";
    std::string out = p;
    SDL_free(p);
    return out;
}

double SdlPlatform::RealTime() const {
    // The counters are subtracted as integers before the conversion, so a large absolute counter
    // value costs no precision.
    return static_cast<double>(SDL_GetPerformanceCounter() - startTicks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

bool SdlPlatform::Init(const PlatformOptions& options) {
    // Hints come before SDL_Init and window creation so that they are in force when SDL reads
    // them. Trapping the back button makes it arrive as a key event for MapKey.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Touches must not also arrive as mouse events, nor the mouse as touches; otherwise one tap
    // would press two pointers, 0 for the mouse and 1 or more for the finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL blocks the screen saver by default; here it stays allowed until SetKeepAwake asks
    // otherwise.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    startTicks = SDL_GetPerformanceCounter();
    // Zero is reserved for "SDL not started", which the destructor relies on.
    if (startTicks == 0) startTicks = 1;

    // A portrait window at the reference size, or smaller when the desktop is not that tall.
    int w = REFERENCE_WIDTH, h = REFERENCE_HEIGHT;
    SDL_Rect usable;
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    bool headless = driver == "offscreen" || driver == "dummy";
    // Leaves 40 units of height spare and keeps the 9:16 shape: a usable height of 840 gives a
    // window of 450 by 800. Headless drivers skip this, so their window size does not depend on a
    // display.
    if (!headless && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 200 && usable.h < h + 40) {
        h = usable.h - 40;
        w = h * 9 / 16;
    }
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window, 144, 256);
    // Headless, a software renderer's frame goes straight to the driver's memory buffer rather
    // than through an OpenGL texture that nobody sees.
    if (headless) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer = SDL_CreateRenderer(window, -1, flags);
    // The software fallback is requested without vsync, which is why PresentWaitsForVsync asks the
    // renderer itself instead of trusting the options.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        return false;
    }

    // The engine sees the reference size whatever the window's real size; the letterbox does the
    // scaling.
    Screen::SetSize(REFERENCE_WIDTH, REFERENCE_HEIGHT);
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::dpi = ddpi;
    Input::SetTouchSupported(SDL_GetNumTouchDevices() > 0);

    // A missing font is not fatal: the game starts without texts.
    if (!fonts.Load(options.fontPath, options.boldFontPath)) Log::Warning("Texts are not drawn: the font is missing");
    TextMetrics::Set(std::make_shared<SdlTextMetrics>(fonts));
    sceneRenderer = std::make_unique<SceneRenderer>(renderer, fonts);
    sceneRenderer->releasePixelsOnceUploaded = options.releasePicturePixels;
    device = std::make_shared<SdlDevice>(*this);
    Platform::SetDevice(device);
    // Needs the window, the renderer and the scene renderer, so it comes after all three.
    UpdateLetterbox();
    return true;
}

SDL_Haptic* SdlPlatform::OpenHaptic() {
    // Looked for at the first vibration: scanning the input devices is not worth delaying the start.
    if (hapticTried) return haptic;
    // Set before the attempt, so a failure is remembered and later vibrations go straight to the
    // shake.
    hapticTried = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
        haptic = SDL_HapticOpen(0);
        // A device that cannot rumble is closed again, so a non-null haptic is ready for
        // SDL_HapticRumblePlay.
        if (haptic && SDL_HapticRumbleInit(haptic) != 0) {
            SDL_HapticClose(haptic);
            haptic = nullptr;
        }
    }
    return haptic;
}

std::string SdlPlatform::RendererName() const {
    SDL_RendererInfo info;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) return info.name;
    return "none";
}

bool SdlPlatform::PresentWaitsForVsync() const {
    SDL_RendererInfo info;
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

// Takes two sizes because they differ on high-density displays: the output is in pixels, while the
// window size is in the units of mouse events. A 450 by 800 window may have a 900 by 1600 output.
void SdlPlatform::UpdateLetterbox() {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer, &dw, &dh);
    SDL_GetWindowSize(window, &ww, &wh);
    box = Letterbox::Fit(dw, dh, ww, wh);
    sceneRenderer->SetLetterbox(box);
}

void SdlPlatform::SetPaused(bool value) {
    // Only real changes go on, so a window that loses focus and is then minimised pauses the scene
    // once.
    if (value == paused) return;
    paused = value;
    // The broadcast comes before the save, so preferences that the scene sets while pausing are
    // saved too.
    Scene::Current().BroadcastApplicationPause(value);
    // What the player did so far is kept even if the app never comes back.
    if (value) PlayerPrefs::Save();
}

// SDL gives finger positions as fractions of the window. They are scaled to window units first,
// because the letterbox maps from those: 0.5, 0.25 in a 400 by 800 window is 200, 200.
Vector2 SdlPlatform::FingerToScreen(float nx, float ny) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    return box.FromWindow({nx * static_cast<float>(ww), ny * static_cast<float>(wh)});
}

// Gives each finger a small pointer id, leaving 0 to the mouse. With fingers A and B down as 1 and
// 2, lifting A frees its slot (-1) and the next finger gets 1, while B remains 2. Slots are not
// erased, since that would renumber the fingers still down. Without create, an unknown finger
// gives -1.
int SdlPlatform::FingerPointer(long long id, bool create) {
    for (std::size_t i = 0; i < fingers.size(); ++i)
        if (fingers[i] == id) return static_cast<int>(i) + 1;
    if (!create) return -1;
    for (std::size_t i = 0; i < fingers.size(); ++i)
        if (fingers[i] == -1) {
            fingers[i] = id;
            return static_cast<int>(i) + 1;
        }
    fingers.push_back(id);
    return static_cast<int>(fingers.size());
}

void SdlPlatform::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            closed = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateLetterbox();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focusLost = true;
                    SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focusLost = false;
                    // Focus and minimising are tracked apart, and the game resumes only when
                    // neither holds it: regaining focus while minimised stays paused, and so does
                    // restoring without focus.
                    SetPaused(minimised);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised = true;
                    SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised = false;
                    SetPaused(focusLost);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                Input::PointerDown(box.FromWindow({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}), 0);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                Input::PointerUp(box.FromWindow({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}), 0);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                Input::PointerMove(box.FromWindow({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}), 0);
            break;
        case SDL_FINGERDOWN:
            Input::PointerDown(FingerToScreen(e.tfinger.x, e.tfinger.y), FingerPointer(e.tfinger.fingerId, true));
            break;
        case SDL_FINGERMOTION:
            // A finger whose press was not seen has no pointer, so its movement and release are
            // ignored.
            if (int id = FingerPointer(e.tfinger.fingerId, false); id > 0)
                Input::PointerMove(FingerToScreen(e.tfinger.x, e.tfinger.y), id);
            break;
        case SDL_FINGERUP:
            if (int id = FingerPointer(e.tfinger.fingerId, false); id > 0) {
                Input::PointerUp(FingerToScreen(e.tfinger.x, e.tfinger.y), id);
                // The slot is freed after the release is reported, so the id can go to the next
                // finger.
                fingers[static_cast<std::size_t>(id - 1)] = -1;
            }
            break;
        case SDL_KEYDOWN:
            // Auto-repeat is dropped: holding a key counts as one press until its release.
            if (!e.key.repeat)
                if (KeyCode k = MapKey(e.key.keysym.sym, e.key.keysym.scancode); k != KeyCode::None) Input::PressKey(k);
            break;
        case SDL_KEYUP:
            if (KeyCode k = MapKey(e.key.keysym.sym, e.key.keysym.scancode); k != KeyCode::None) Input::ReleaseKey(k);
            break;
        case SDL_TEXTINPUT:
            // Committed text: a Hangul input method sends each syllable once it is complete.
            Input::TypeText(e.text.text);
            break;
        default:
            break;
    }
}

// Closing only sets a flag, so events queued behind the quit are still handled before false is
// returned.
bool SdlPlatform::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    return !closed;
}

void SdlPlatform::RenderAndPresent() {
    Overlay overlay;
    device->FillOverlay(overlay);
    sceneRenderer->Draw(overlay);
    SDL_RenderPresent(renderer);
    // Runs once per presented frame; WritePng leaves it out, so a screenshot does not count as a
    // frame.
    sceneRenderer->EndFrame();
}

bool SdlPlatform::WritePng(const std::string& path) {
    Overlay overlay;
    device->FillOverlay(overlay);
    // Drawn afresh because the back buffer's contents are undefined after a present.
    sceneRenderer->Draw(overlay);
    // Only the game area is read, so the bars around it stay out of the picture.
    Rect a = box.GameArea();
    SDL_Rect r{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(std::lround(a.width)),
               static_cast<int>(std::lround(a.height))};
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    if (ok) {
        // Screenshots are opaque, whatever alpha the renderer left behind.
        auto* p = static_cast<Uint8*>(s->pixels);
        // RGBA32 puts alpha in the fourth byte on any byte order. Rows are stepped by pitch, which
        // may be larger than four bytes times the width.
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) p[y * s->pitch + x * 4 + 3] = 255;
        ok = WritePngFile(path, p, s->w, s->h, s->pitch);
    } else {
        Log::Warning("Cannot read the picture back for the screenshot " + path + ": " + SDL_GetError());
    }
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace Engine::Sdl
