#pragma once
#include <SDL_haptic.h>

#include <memory>
#include <string>

#include "engine/Input.h"
#include "engine/PhoneToolkit.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SceneRenderer.h"

typedef struct SDL_Window SDL_Window;
typedef struct SDL_Renderer SDL_Renderer;
typedef union SDL_Event SDL_Event;

namespace Engine::Sdl {

// The engine's key for an SDL key, KeyCode::None when the game does not read it.
KeyCode MapKey(int sdlKeycode, int sdlScancode);
// A key by its script name ("escape", "back", "a", ...), KeyCode::None when unknown.
KeyCode KeyByName(const std::string& name);
// The engine's language name ("Korean", "English", ...) for a locale language code ("ko").
std::string LanguageName(const std::string& code);

struct PlatformOptions {
    std::string title = "가로세로";
    bool vsync = true;
    std::string fontPath, boldFontPath;
    // Pictures' pixels let go once they are in textures (the program; a benchmark that reads them
    // after they are drawn keeps them).
    bool releasePicturePixels = false;
    // Application folders for SDL's pref path (the persistent-data folder).
    std::string organisation = "Quillhaven", application = "Gridverse";
};

class SdlPlatform;

// The device services of the desktop: toasts drawn over the game, vibration as rumble or a short
// shake of the board, the system browser, preferred locales, the screen saver switch, PNGs of
// the frame.
class SdlDevice : public IDevice {
public:
    explicit SdlDevice(SdlPlatform& owner) : platform(owner) {}
    void ShowToast(const std::string& text, bool longDuration) override;
    void Vibrate(int milliseconds) override;
    void OpenURL(const std::string& url) override;
    void Quit() override { quitRequested = true; }
    std::string SystemLanguage() override;
    NetworkReachability InternetReachability() override;
    void SetKeepAwake(bool on) override;
    bool CaptureScreenshot(const std::string& pngPath) override;

    bool quitRequested = false;
    bool openUrls = true;  // off for automated runs: links are logged, not opened
    // What the overlay shows now. Toasts and shakes run on the engine's unscaled clock, so in a
    // fixed-step run they last the same frames however fast the machine renders.
    void FillOverlay(Overlay& overlay) const;

private:
    SdlPlatform& platform;
    std::string toast;
    double toastStart = -1, toastEnd = -1;
    double shakeStart = -1, shakeEnd = -1;
};

// Window, renderer, input and the frame's drawing.
class SdlPlatform {
public:
    SdlPlatform() = default;
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Opens the window and the renderer (accelerated when possible), the font and the device
    // services, and plugs them into the engine. False with a log line when the window fails.
    bool Init(const PlatformOptions& options);
    // The persistent-data folder from SDL's pref path ("" when SDL has none).
    static std::string PrefPath(const std::string& organisation, const std::string& application);

    // Feeds pending window and input events to the engine. False once the window was closed.
    bool PumpEvents();
    // Draws the scene and the overlay, then presents.
    void RenderAndPresent();
    // Draws the scene into the back buffer without presenting and writes it as a PNG.
    bool WritePng(const std::string& path);
    double RealTime() const;  // seconds since Init

    SDL_Renderer* Renderer() const { return renderer; }
    SceneRenderer& Drawer() { return *sceneRenderer; }
    FontLibrary& Fonts() { return fonts; }
    SdlDevice& Device() { return *device; }
    std::shared_ptr<SdlDevice> SharedDevice() const { return device; }
    const Letterbox& Box() const { return box; }
    // The rumble device, opened on first use; nullptr when there is none.
    SDL_Haptic* OpenHaptic();
    bool Paused() const { return paused; }
    std::string RendererName() const;
    // True when presenting waits for the display (otherwise the frame loop paces itself).
    bool PresentWaitsForVsync() const;

private:
    void UpdateLetterbox();
    void HandleEvent(const SDL_Event& e);
    void SetPaused(bool value);
    Vector2 FingerToScreen(float nx, float ny) const;
    int FingerPointer(long long fingerId, bool create);

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Haptic* haptic = nullptr;
    bool hapticTried = false;
    FontLibrary fonts;
    std::unique_ptr<SceneRenderer> sceneRenderer;
    std::shared_ptr<SdlDevice> device;
    Letterbox box;
    bool paused = false;
    bool minimised = false, focusLost = false;
    bool closed = false;
    unsigned long long startTicks = 0;
    std::vector<long long> fingers;  // pointer id = 1 + index
};

}  // namespace Engine::Sdl
