#include "engine/Http.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/Scene.h"

namespace Engine {
namespace {
struct HttpState {
    std::unique_ptr<IHttpBackend> backend;
    std::vector<std::shared_ptr<WebRequest>> unsent;  // failed at once for want of a backend
};
HttpState& S() {
    static HttpState s;
    return s;
}
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url)));
}

WebRequest::~WebRequest() = default;

WebRequest::Awaitable WebRequest::SendWebRequest() {
    if (!started) {
        started = true;
        if (auto* b = Http::Backend())
            b->Start(shared_from_this());
        else
            S().unsent.push_back(shared_from_this());
    }
    return Awaitable{shared_from_this()};
}

std::string WebRequest::GetResponseHeader(const std::string& name) const {
    auto it = headers.find(Lower(name));
    return it == headers.end() ? std::string() : it->second;
}

void WebRequest::Abort() {
    if (done) return;
    if (auto* b = Http::Backend()) b->Cancel(this);
    Finish(0, true, "Request aborted", "", {});
}

void WebRequest::Finish(long code, bool netError, std::string errorText, std::string text,
                        const std::map<std::string, std::string>& hdrs) {
    if (done) return;
    done = true;
    responseCode = code;
    networkError = netError;
    httpError = !netError && code >= 400;
    error = std::move(errorText);
    if (error.empty() && httpError) error = "HTTP/1.1 " + std::to_string(code);
    body = std::move(text);
    headers.clear();
    for (const auto& [k, v] : hdrs) headers[Lower(k)] = v;
}

namespace Http {
// Answers arrive from the frame loop: every frame polls the client, at its start (answers for
// this frame's tasks) and after the tasks, so that a request they sent is under way at once:
// the day's word is nine requests one after another, which the start waits for.
[[maybe_unused]] const bool POLLED_EVERY_FRAME =
    (Scene::AddFrameService(&Poll), Scene::AddFrameService(&Poll, Scene::ServicePhase::AfterTasks), true);

void SetBackend(std::unique_ptr<IHttpBackend> backend) { S().backend = std::move(backend); }
IHttpBackend* Backend() { return S().backend.get(); }
void Poll() {
    auto pending = std::move(S().unsent);
    S().unsent.clear();
    for (auto& r : pending) r->Finish(0, true, "Cannot connect to destination host", "", {});
    if (S().backend) S().backend->Poll();
}
}  // namespace Http

}  // namespace Engine
