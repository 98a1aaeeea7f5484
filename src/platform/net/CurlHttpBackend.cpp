/*
 * Runs web requests through libcurl's multi interface and reports their results from Poll. While
 * libcurl is still loading, Start puts a request in a queue; afterwards it turns the request into
 * a transfer at once. Poll picks up the result of the loading, begins what was queued, drives the
 * transfers and passes the ended ones to Finish. It takes requests off the member lists before
 * calling Finish, so that code run from there can start new ones without upsetting the loop.
 */
#include "platform/net/CurlHttpBackend.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace Engine::Net {

namespace {

// libcurl's global start-up (TLS and friends) takes longer than the game's window takes to open,
// so it runs on a loading thread when the backend is made; requests asked for before it is done
// start on the first frame after. libcurl is called directly, so its option type checks apply.
struct Curl {
    bool ok = false;
    std::string error;
    bool Ok() const { return ok; }
};

// Runs on the loading thread, so it returns the failure as a value; Ready() logs it on the thread
// that collects it.
Curl Open() {
    Curl c;
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        c.error = "libcurl cannot start";
        return c;
    }
    c.ok = true;
    return c;
}

// The character is taken as unsigned because isspace is undefined for negative values. A string of
// nothing but spaces is emptied by the first erase, and the second then removes nothing.
std::string Trim(std::string s) {
    auto notSpace = [](unsigned char ch) { return !std::isspace(ch); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

// The game only fetches small text files; a larger answer is a broken or hostile server.
constexpr std::size_t MAX_BODY_BYTES = 8u << 20;
}  // namespace

// libcurl keeps raw pointers to this object and to errorBuffer while the transfer runs. It is
// therefore held by unique_ptr, so its address stays the same when the vector of transfers grows.
struct Transfer {
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    std::string body;
    std::map<std::string, std::string> headers;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;
};

struct CurlHttpBackend::Impl {
    std::future<Curl> loading;
    Curl curl;
    // True once the result of the loading has been collected, also when libcurl failed to start;
    // curl.Ok() tells the two apart.
    bool loaded = false;
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;
    std::vector<std::shared_ptr<WebRequest>> queued;     // asked for before libcurl was there
    std::vector<std::shared_ptr<WebRequest>> unstarted;  // answered with a failure on the next poll

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        // The limit is 8388608 bytes: a body of exactly that size passes, one byte more stops the
        // transfer. tooLarge lets Poll() give the real reason instead of libcurl's write error.
        if (t->body.size() + size * count > MAX_BODY_BYTES) {
            t->tooLarge = true;
            return 0;  // libcurl ends the transfer with a write error
        }
        t->body.append(data, size * count);
        return size * count;
    }

    // One header line at a time; a new status line (after a redirect) starts the set again.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        std::string line(data, size * count);
        // "Content-Type: text/plain" is stored as "content-type" with the value "text/plain".
        // Names are kept in lower case because HTTP ignores their case, and a repeated header
        // keeps its last value. Lines without a colon, such as the blank one that ends the
        // headers, are skipped.
        if (line.rfind("HTTP/", 0) == 0) {
            t->headers.clear();
        } else if (auto colon = line.find(':'); colon != std::string::npos) {
            std::string name = Trim(line.substr(0, colon));
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (!name.empty()) t->headers[name] = Trim(line.substr(colon + 1));
        }
        // Anything other than the full count would make libcurl abort the transfer.
        return size * count;
    }

    // True once libcurl is usable; waits for the loading thread only when asked to.
    bool Ready(bool wait) {
        if (loaded) return curl.Ok();
        // Nobody has started the loading yet. A call that may not wait leaves it so, and requests
        // stay queued until StartLoading(); a waiting call starts it itself.
        if (!loading.valid()) {
            if (!wait) return false;
            loading = std::async(std::launch::async, Open);
        }
        if (!wait && loading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        // get() empties the future and must not be called twice, so loaded is set right after it,
        // whatever the outcome.
        curl = loading.get();
        loaded = true;
        if (!curl.Ok()) {
            Log::Warning("No HTTP: " + curl.error + "; requests fail as network errors");
            return false;
        }
        multi = curl_multi_init();
        return multi != nullptr;
    }

    // Needs a working multi handle, which both callers check first. When no easy handle can be
    // made, the request goes to unstarted, so that its failure comes from the next Poll() and not
    // from inside Start().
    void Begin(const std::shared_ptr<WebRequest>& request) {
        auto t = std::make_unique<Transfer>();
        t->request = request;
        t->easy = curl_easy_init();
        if (!t->easy) {
            unstarted.push_back(request);
            return;
        }
        CURL* e = t->easy;
        // libcurl takes a timeout of 0 as no limit, so the value is held at 0.1 seconds or more: 0
        // becomes 100 ms, 2.5 becomes 2500 ms.
        long timeoutMs = static_cast<long>(std::max(0.1f, request->timeoutSeconds) * 1000);
        curl_easy_setopt(e, CURLOPT_URL, request->Url().c_str());
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        // Only the web: a content URL or a redirect must not read local files or other services.
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // Refuses an answer whose announced size is over the limit before its body is read; OnBody
        // catches a server that announces no size.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MAX_BODY_BYTES));
        // Keeps libcurl from using signals for its timeouts, which would be process-wide in a
        // program with several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
        curl_multi_add_handle(multi, e);
        transfers.push_back(std::move(t));
    }

    // The handle has to leave the multi handle before it is cleaned up, and the Transfer goes last
    // because libcurl may use its buffers until then. Iterators and references into transfers are
    // invalid afterwards, so callers first take out what they still need.
    void Remove(std::vector<std::unique_ptr<Transfer>>::iterator it) {
        curl_multi_remove_handle(multi, (*it)->easy);
        curl_easy_cleanup((*it)->easy);
        transfers.erase(it);
    }
};

CurlHttpBackend::CurlHttpBackend(bool loadNow) : impl(std::make_unique<Impl>()) {
    if (loadNow) StartLoading();
}

void CurlHttpBackend::StartLoading() {
    // A second call does nothing: the future is valid while the loading runs, and loaded is set
    // once its result has been collected.
    if (!impl->loading.valid() && !impl->loaded) impl->loading = std::async(std::launch::async, Open);
}

CurlHttpBackend::~CurlHttpBackend() {
    // Waits for a loading that is still running, so that a successful global start is matched by
    // the global cleanup below. The order matters there: transfers first, then the multi handle,
    // then libcurl itself.
    if (!impl->loaded && impl->loading.valid()) impl->Ready(true);
    while (!impl->transfers.empty()) {
        // Copied first because Remove() destroys the Transfer that holds it.
        auto request = impl->transfers.back()->request;
        impl->Remove(impl->transfers.end() - 1);
        request->Finish(0, true, "Request aborted", "", {});
    }
    for (auto& r : impl->queued) r->Finish(0, true, "Request aborted", "", {});
    for (auto& r : impl->unstarted) r->Finish(0, true, "Request aborted", "", {});
    if (impl->multi) curl_multi_cleanup(impl->multi);
    if (impl->curl.Ok()) curl_global_cleanup();
}

void CurlHttpBackend::Start(const std::shared_ptr<WebRequest>& request) {
    // Requests never answer inside the call that started them, so even a failure waits a frame.
    if (!impl->loaded || !impl->curl.Ok() || !impl->multi)
        impl->queued.push_back(request);
    else
        impl->Begin(request);
}

void CurlHttpBackend::Poll() {
    // The list is moved out before it is walked: a request that fails to start from inside Finish
    // lands in the member list and is answered on the next poll.
    auto unstarted = std::move(impl->unstarted);
    impl->unstarted.clear();
    for (auto& r : unstarted) r->Finish(0, true, "Cannot create a transfer", "", {});
    if (!impl->loaded) impl->Ready(false);
    if (impl->loaded && !impl->queued.empty()) {
        auto queued = std::move(impl->queued);
        impl->queued.clear();
        for (auto& r : queued) {
            // A request that is already done must be neither started nor finished a second time.
            if (r->IsDone()) continue;
            if (impl->curl.Ok() && impl->multi)
                impl->Begin(r);
            else
                r->Finish(0, true, "HTTP is not available: " + impl->curl.error, "", {});
        }
    }
    if (impl->transfers.empty()) return;
    int running = 0;
    // Does the work that is possible right now and returns without waiting for the network.
    curl_multi_perform(impl->multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it =
            std::find_if(impl->transfers.begin(), impl->transfers.end(), [&](auto& t) { return t->easy == msg->easy_handle; });
        if (it == impl->transfers.end()) continue;
        Transfer& t = **it;
        // The message belongs to libcurl and is no longer valid once the handle is removed, so its
        // result is copied here.
        CURLcode result = msg->data.result;
        long code = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
        auto request = t.request;
        std::string body = std::move(t.body);
        auto headers = std::move(t.headers);
        // The size check comes first, since an oversized body otherwise shows up as a plain write
        // error. Next comes the detailed text libcurl left in errorBuffer, and the general text
        // for the code if that is empty.
        std::string error = result == CURLE_OK ? ""
                            : t.tooLarge || result == CURLE_FILESIZE_EXCEEDED
                                ? "The answer is larger than " + std::to_string(MAX_BODY_BYTES >> 20) + " MiB"
                                : (t.errorBuffer[0] ? std::string(t.errorBuffer) : curl_easy_strerror(result));
        impl->Remove(it);
        // A status such as 404 is still a completed transfer and arrives with its code, body and
        // headers. Only a failure of the transfer itself is passed on as an error, and then
        // without any partial body.
        if (result == CURLE_OK)
            request->Finish(code, false, "", std::move(body), headers);
        else
            request->Finish(code, true, std::move(error), "", {});
    }
}

// Drops the request wherever it waits or runs, without calling Finish on it. A request found in
// none of the lists is left alone.
void CurlHttpBackend::Cancel(WebRequest* request) {
    std::erase_if(impl->unstarted, [&](auto& r) { return r.get() == request; });
    std::erase_if(impl->queued, [&](auto& r) { return r.get() == request; });
    auto it = std::find_if(impl->transfers.begin(), impl->transfers.end(), [&](auto& t) { return t->request.get() == request; });
    if (it != impl->transfers.end()) impl->Remove(it);
}

// Requests waiting for libcurl are counted too, but not those in unstarted, which only wait for
// their failure.
int CurlHttpBackend::Running() const { return static_cast<int>(impl->transfers.size() + impl->queued.size()); }

}  // namespace Engine::Net
