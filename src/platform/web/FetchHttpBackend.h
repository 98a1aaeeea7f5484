#pragma once
#include <memory>

#include "engine/Http.h"

namespace Engine::Web {

// HTTP through the browser (emscripten_fetch), with the desktop backend's rules: the request's
// time limit, answers larger than 8 MiB refused, an HTTP error status read as an answer and a
// transport failure as a network error. Answers are handed over in Poll(), never inside Start.
class FetchHttpBackend : public IHttpBackend {
public:
    FetchHttpBackend();
    ~FetchHttpBackend() override;
    FetchHttpBackend(const FetchHttpBackend&) = delete;
    FetchHttpBackend& operator=(const FetchHttpBackend&) = delete;

    void Start(const std::shared_ptr<WebRequest>& request) override;
    void Poll() override;
    void Cancel(WebRequest* request) override;

    struct Transfer;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace Engine::Web
