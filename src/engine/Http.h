#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Engine {

class WebRequest;

// The transport under WebRequest. The desktop build plugs in libcurl's multi interface; with no
// backend every request fails as a network error on the next frame.
class IHttpBackend {
public:
    virtual ~IHttpBackend() = default;
    virtual void Start(const std::shared_ptr<WebRequest>& request) = 0;
    // Advances transfers; finished requests are completed through WebRequest::Finish.
    virtual void Poll() = 0;
    virtual void Cancel(WebRequest* request) = 0;
};

// One HTTP GET, polled by the frame loop (no threads). Await it from a task:
//   auto req = WebRequest::Get(url);
//   co_await req->SendWebRequest();
class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    static std::shared_ptr<WebRequest> Get(std::string url);
    ~WebRequest();

    const std::string& Url() const { return url; }
    float timeoutSeconds = 10;

    // Starts the request (once) and returns an awaitable that ends when it is done.
    struct Awaitable;
    Awaitable SendWebRequest();
    bool IsDone() const { return done; }
    long ResponseCode() const { return responseCode; }
    bool IsNetworkError() const { return networkError; }
    bool IsHttpError() const { return httpError; }
    const std::string& Error() const { return error; }
    const std::string& Text() const { return body; }
    // Header by name, case-insensitive; "" when absent.
    std::string GetResponseHeader(const std::string& name) const;
    const std::map<std::string, std::string>& ResponseHeaders() const { return headers; }
    // Cancels a running request (it completes as a network error) and releases its transfer.
    void Abort();

    // --- for backends
    void Finish(long code, bool netError, std::string errorText, std::string text,
                const std::map<std::string, std::string>& hdrs);

private:
    explicit WebRequest(std::string u) : url(std::move(u)) {}
    std::string url;
    bool started = false, done = false, networkError = false, httpError = false;
    long responseCode = 0;
    std::string error, body;
    std::map<std::string, std::string> headers;  // lower-case names
};

struct WebRequest::Awaitable {
    std::shared_ptr<WebRequest> request;
    bool await_ready() const { return !request || request->IsDone(); }
    template <class H>
    void await_suspend(H h);
    void await_resume() const {}
};

namespace Http {
void SetBackend(std::unique_ptr<IHttpBackend> backend);
IHttpBackend* Backend();
// Called by the frame loop once per frame.
void Poll();
}  // namespace Http

}  // namespace Engine

#include "engine/Task.h"

namespace Engine {
template <class H>
void WebRequest::Awaitable::await_suspend(H h) {
    WaitUntil w([r = request] { return r->IsDone(); });
    w.await_suspend(h);
}
}  // namespace Engine
