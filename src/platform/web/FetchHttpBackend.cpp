/*
 * Carries out the engine's HTTP requests with the browser's fetch and hands results back on the
 * game's own schedule. Start creates a Transfer, whose address goes to the browser as userData;
 * the callbacks only record the outcome there. Poll later takes finished transfers off the list,
 * closes their fetches and calls Finish on the requests. Because callbacks hold a raw pointer, a
 * fetch has to be closed before its Transfer is destroyed, an order that Poll, Cancel and the
 * destructor all follow.
 */
#include "platform/web/FetchHttpBackend.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Engine::Web {

namespace {
// The game only fetches small text files; a larger answer is a broken or hostile server.
constexpr unsigned long long MAX_BODY_BYTES = 8ull << 20;

// Names are lower-cased and values trimmed, so "Content-Type: text/plain" is stored as
// "content-type" with "text/plain". When a name repeats, the last value wins.
std::map<std::string, std::string> Headers(emscripten_fetch_t* f) {
    std::map<std::string, std::string> out;
    std::size_t length = emscripten_fetch_get_response_headers_length(f);
    // One byte more than the reported length, for the terminating zero.
    std::string raw(length + 1, '\0');
    emscripten_fetch_get_response_headers(f, raw.data(), raw.size());
    char** pairs = emscripten_fetch_unpack_response_headers(raw.c_str());
    if (!pairs) return out;
    // The unpacked array alternates names and values and ends with a null pointer, hence the step
    // of two.
    for (char** p = pairs; p[0] && p[1]; p += 2) {
        std::string name = p[0], value = p[1];
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) value.erase(value.begin());
        if (!name.empty()) out[name] = value;
    }
    emscripten_fetch_free_unpacked_response_headers(pairs);
    return out;
}
}  // namespace

// One request in flight. It lives on the heap, so its address stays valid for the callbacks while
// its unique_ptr moves between vectors.
struct FetchHttpBackend::Transfer {
    std::shared_ptr<WebRequest> request;
    emscripten_fetch_t* fetch = nullptr;
    bool finished = false, tooLarge = false;
    long code = 0;
    bool networkError = false;
    std::string error, body;
    std::map<std::string, std::string> headers;

    // Serves success and error alike: a 404 arrives through onerror with a nonzero status, so it
    // is kept as an answer with its code, body and headers.
    static void OnDone(emscripten_fetch_t* f) {
        auto* t = static_cast<Transfer*>(f->userData);
        t->finished = true;
        t->code = f->status;
        // Status 0 is a transport failure (no server, refused, timed out, blocked).
        if (f->status == 0) {
            t->networkError = true;
            t->error = f->statusText[0] ? f->statusText : "Cannot connect to destination host";
            return;
        }
        // Exactly 8 MiB still passes; one byte more is refused.
        if (f->numBytes > MAX_BODY_BYTES || t->tooLarge) {
            t->networkError = true;
            t->error = "The answer is larger than " + std::to_string(MAX_BODY_BYTES >> 20) + " MiB";
            return;
        }
        // The body is copied because Poll closes the fetch, and with it the fetch's buffer, before
        // the request gets its answer.
        t->body.assign(f->data ? f->data : "", static_cast<std::size_t>(f->numBytes));
        t->headers = Headers(f);
    }
    static void OnProgress(emscripten_fetch_t* f) {
        auto* t = static_cast<Transfer*>(f->userData);
        // The total catches a size announced in advance, and the running count an answer that
        // announces none. Only a flag is set here; Poll closes the fetch.
        if (f->totalBytes > MAX_BODY_BYTES || f->dataOffset + f->numBytes > MAX_BODY_BYTES) t->tooLarge = true;
    }
};

struct FetchHttpBackend::Impl {
    std::vector<std::unique_ptr<Transfer>> transfers;

    static void Close(Transfer& t) {
        if (t.fetch) emscripten_fetch_close(t.fetch);
        t.fetch = nullptr;
    }
};

FetchHttpBackend::FetchHttpBackend() : impl(std::make_unique<Impl>()) {}

FetchHttpBackend::~FetchHttpBackend() {
    // The list is moved to a local first, so a Finish that leads back into this backend cannot
    // change the vector being walked.
    auto transfers = std::move(impl->transfers);
    for (auto& t : transfers) {
        Impl::Close(*t);
        if (!t->request->IsDone()) t->request->Finish(0, true, "Request aborted", "", {});
    }
}

void FetchHttpBackend::Start(const std::shared_ptr<WebRequest>& request) {
    auto t = std::make_unique<Transfer>();
    t->request = request;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // At least 100 ms: a timeout of 0 would mean no limit to the browser. For example, 2.5 s
    // becomes 2500.
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(0.1f, request->timeoutSeconds) * 1000);
    attr.userData = t.get();
    attr.onsuccess = &Transfer::OnDone;
    attr.onerror = &Transfer::OnDone;
    attr.onprogress = &Transfer::OnProgress;
    // Only the web: the browser itself refuses other schemes for a page served over HTTP.
    const std::string& url = request->Url();
    // rfind with position 0 is a prefix test. A leading "/" is a path on the page's own server.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0 && url.rfind("/", 0) != 0) {
        // A refused URL is queued as already finished, so its error also arrives through Poll and
        // the caller sees one order of events.
        t->finished = true;
        t->networkError = true;
        t->error = "Only http and https URLs are fetched";
    } else {
        t->fetch = emscripten_fetch(&attr, url.c_str());
    }
    impl->transfers.push_back(std::move(t));
}

void FetchHttpBackend::Poll() {
    // Answers are handed over here, one frame after they came: a Finish may start new requests.
    std::vector<std::unique_ptr<Transfer>> done;
    for (auto it = impl->transfers.begin(); it != impl->transfers.end();) {
        Transfer& t = **it;
        // Stops an oversized download early instead of waiting for its end.
        if (!t.finished && t.tooLarge) {
            Impl::Close(t);
            t.finished = true;
            t.networkError = true;
            t.error = "The answer is larger than " + std::to_string(MAX_BODY_BYTES >> 20) + " MiB";
        }
        if (t.finished) {
            // Finished transfers leave the list before any Finish runs, since a new Start would
            // push to the vector and invalidate the iterator.
            done.push_back(std::move(*it));
            it = impl->transfers.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& t : done) {
        Impl::Close(*t);
        // An earlier Finish in this loop may have led to this request being ended; it is not
        // finished twice.
        if (t->request->IsDone()) continue;
        if (t->networkError)
            t->request->Finish(t->code, true, std::move(t->error), "", {});
        else
            t->request->Finish(t->code, false, "", std::move(t->body), t->headers);
    }
}

// Drops the transfer without calling Finish; an unknown request is ignored.
void FetchHttpBackend::Cancel(WebRequest* request) {
    auto it = std::find_if(impl->transfers.begin(), impl->transfers.end(), [&](auto& t) { return t->request.get() == request; });
    if (it == impl->transfers.end()) return;
    Impl::Close(**it);
    impl->transfers.erase(it);
}

}  // namespace Engine::Web
