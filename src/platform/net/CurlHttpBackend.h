#pragma once
#include <memory>

#include "engine/Http.h"

namespace Engine::Net {

// HTTP over libcurl's multi interface, on the game thread: Poll() is called once a frame by
// the engine and never blocks.
class CurlHttpBackend : public IHttpBackend {
public:
    // libcurl is opened on a loading thread, at once or when StartLoading is called (a game can
    // wait until its first frame is on screen). Requests made before then wait for it. Once no
    // transfer has run for RELEASE_AFTER_SECONDS of the game's clock, the library and the dozens
    // it brings are closed (a few MB of memory); the next request opens it again.
    static constexpr double RELEASE_AFTER_SECONDS = 5;
    // Not under AddressSanitizer: its leak check at exit walks every thread's thread-local storage,
    // and the blocks of libraries closed earlier (GnuTLS and the rest) made it crash now and then.
    static constexpr bool RELEASES_WHEN_IDLE =
#if defined(__SANITIZE_ADDRESS__)
        false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        false;
#else
        true;
#endif
#else
        true;
#endif
    explicit CurlHttpBackend(bool loadNow = true);
    ~CurlHttpBackend() override;
    void StartLoading();
    // Waits until libcurl is opened (started if it was not): a run in fixed frames, whose game
    // time runs ahead of real time, then sends its requests in the frame that asks, as every run
    // of it does.
    void FinishLoading();
    CurlHttpBackend(const CurlHttpBackend&) = delete;
    CurlHttpBackend& operator=(const CurlHttpBackend&) = delete;

    void Start(const std::shared_ptr<WebRequest>& request) override;
    void Poll() override;
    void Cancel(WebRequest* request) override;
    // Transfers still running, and whether libcurl is open now (for tests and diagnostics).
    int Running() const;
    bool Loaded() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace Engine::Net
