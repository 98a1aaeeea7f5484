#include "platform/net/CurlHttpBackend.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Log.h"
#include "engine/Time.h"

namespace Engine::Net {

namespace {

// libcurl and the libraries it brings (TLS, SSH, LDAP, Kerberos ...) take longer to load and start
// than the game's window takes to open, and the first frame needs none of them: the library is
// opened (dlopen) and started on a loading thread when the backend is told to; requests asked for
// before it is done start on the first frame after. Debian's GnuTLS build of libcurl comes first:
// the OpenSSL build loads OpenSSL's TLS library beside the GnuTLS one its RTMP support brings
// anyway, about 0.3 MB more resident; the OpenSSL build is used where the other is missing.
constexpr const char* LIBCURLS[] = {"libcurl-gnutls.so.4", "libcurl.so.4"};

// The functions the backend calls, looked up in the opened library. setopt is reached only through
// the typed helpers below, which keep to the argument types libcurl reads for each option.
struct Api {
    decltype(&::curl_global_init) globalInit = nullptr;
    decltype(&::curl_global_cleanup) globalCleanup = nullptr;
    decltype(&::curl_multi_init) multiInit = nullptr;
    decltype(&::curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&::curl_multi_add_handle) multiAdd = nullptr;
    decltype(&::curl_multi_remove_handle) multiRemove = nullptr;
    decltype(&::curl_multi_perform) multiPerform = nullptr;
    decltype(&::curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&::curl_easy_init) easyInit = nullptr;
    decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&::curl_easy_setopt) easySetopt = nullptr;
    decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&::curl_easy_strerror) easyStrerror = nullptr;

    void Set(CURL* e, CURLoption o, long v) const { easySetopt(e, o, v); }
    void SetLarge(CURL* e, CURLoption o, curl_off_t v) const { easySetopt(e, o, v); }
    void Set(CURL* e, CURLoption o, const char* v) const { easySetopt(e, o, v); }
    void Set(CURL* e, CURLoption o, void* v) const { easySetopt(e, o, v); }
    void Set(CURL* e, CURLoption o, curl_write_callback v) const { easySetopt(e, o, v); }
};

// The library as one backend opened it: dlopen counts its openings, and libcurl counts the
// starts and ends of its global state, so backends open and close it independently.
struct Curl {
    void* handle = nullptr;
    Api api;
    std::string error;
    bool Ok() const { return handle != nullptr; }
};

Curl Open() {
    Curl c;
    void* lib = nullptr;
    const char* opened = nullptr;
    for (const char* candidate : LIBCURLS)
        if ((lib = dlopen(candidate, RTLD_NOW | RTLD_LOCAL))) {
            opened = candidate;
            break;
        }
    if (!lib) {
        const char* why = dlerror();
        c.error = std::string("cannot open ") + LIBCURLS[0] + " or " + LIBCURLS[1] + (why ? std::string(": ") + why : "");
        return c;
    }
    bool all = true;
    auto find = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
        all = all && fn;
    };
    Api& api = c.api;
    find(api.globalInit, "curl_global_init");
    find(api.globalCleanup, "curl_global_cleanup");
    find(api.multiInit, "curl_multi_init");
    find(api.multiCleanup, "curl_multi_cleanup");
    find(api.multiAdd, "curl_multi_add_handle");
    find(api.multiRemove, "curl_multi_remove_handle");
    find(api.multiPerform, "curl_multi_perform");
    find(api.multiInfoRead, "curl_multi_info_read");
    find(api.easyInit, "curl_easy_init");
    find(api.easyCleanup, "curl_easy_cleanup");
    find(api.easySetopt, "curl_easy_setopt");
    find(api.easyGetinfo, "curl_easy_getinfo");
    find(api.easyStrerror, "curl_easy_strerror");
    if (!all)
        c.error = std::string(opened) + " lacks a function the game calls";
    else if (api.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        c.error = "libcurl cannot start";
    else
        c.handle = lib;
    if (!c.handle) dlclose(lib);
    return c;
}

// Ends libcurl's global state and closes the library. What leaves with it: libcurl and its TLS,
// SSH, LDAP and Kerberos libraries; OpenSSL (which the saves link anyway) and p11-kit keep
// themselves loaded, and libcurl starts again on them when it is opened next.
void Close(Curl& c) {
    if (!c.Ok()) return;
    c.api.globalCleanup();
    dlclose(c.handle);
    c = Curl{};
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
    bool loaded = false;
    bool started = false;     // the game has let the library be opened
    bool waitToOpen = false;  // a run in fixed frames: opening again is waited for too
    double busyAt = 0;        // the game's clock when a transfer last ran
    // A transfer ended while its host name was still being looked up: libcurl's resolver thread
    // goes on inside the library until the system's lookup gives up, so the library stays open.
    bool lookupLeftRunning = false;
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
        if (!loading.valid()) {
            if (!wait) return false;
            loading = std::async(std::launch::async, Open);
        }
        if (!wait && loading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        curl = loading.get();
        loaded = true;
        busyAt = Time::realtimeSinceStartup;
        if (!curl.Ok()) {
            Log::Warning("No HTTP: " + curl.error + "; requests fail as network errors");
            return false;
        }
        multi = curl.api.multiInit();
        return multi != nullptr;
    }

    // Opened again for a request after a release.
    void Reopen() {
        if (waitToOpen)
            Ready(true);
        else
            loading = std::async(std::launch::async, Open);
    }

    bool Idle() const { return transfers.empty() && queued.empty() && unstarted.empty(); }

    void Release() {
        if (multi) curl.api.multiCleanup(multi);
        multi = nullptr;
        if (lookupLeftRunning || !RELEASES_WHEN_IDLE) return;
        Close(curl);
        loaded = false;
    }

    void Begin(const std::shared_ptr<WebRequest>& request) {
        auto t = std::make_unique<Transfer>();
        t->request = request;
        t->easy = curl.api.easyInit();
        if (!t->easy) {
            unstarted.push_back(request);
            return;
        }
        CURL* e = t->easy;
        long timeoutMs = static_cast<long>(std::max(0.1f, request->timeoutSeconds) * 1000);
        curl.api.Set(e, CURLOPT_URL, request->Url().c_str());
        curl.api.Set(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl.api.Set(e, CURLOPT_MAXREDIRS, 5L);
        // Only the web: a content URL or a redirect must not read local files or other services.
        curl.api.Set(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl.api.Set(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl.api.SetLarge(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MAX_BODY_BYTES));
        curl.api.Set(e, CURLOPT_NOSIGNAL, 1L);
        // A transfer that ends mid-lookup (timed out, cancelled) leaves the resolver thread behind
        // instead of waiting for it on the game thread: an unanswering DNS server froze every
        // frame for as long as the system's lookup takes (10 s and more).
        curl.api.Set(e, CURLOPT_QUICK_EXIT, 1L);
        curl.api.Set(e, CURLOPT_ACCEPT_ENCODING, "");
        curl.api.Set(e, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl.api.Set(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        curl.api.Set(e, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
        curl.api.Set(e, CURLOPT_WRITEDATA, t.get());
        curl.api.Set(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
        curl.api.Set(e, CURLOPT_HEADERDATA, t.get());
        curl.api.Set(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
        curl.api.multiAdd(multi, e);
        transfers.push_back(std::move(t));
    }

    // ended: the transfer's result, or unfinished when it is cancelled or aborted.
    void Remove(std::vector<std::unique_ptr<Transfer>>::iterator it, CURLcode ended = CURLE_OPERATION_TIMEDOUT) {
        curl_off_t lookup = 0;
        if (ended == CURLE_OPERATION_TIMEDOUT &&
            curl.api.easyGetinfo((*it)->easy, CURLINFO_NAMELOOKUP_TIME_T, &lookup) == CURLE_OK && lookup == 0)
            lookupLeftRunning = true;
        curl.api.multiRemove(multi, (*it)->easy);
        curl.api.easyCleanup((*it)->easy);
        transfers.erase(it);
    }
};

CurlHttpBackend::CurlHttpBackend(bool loadNow) : impl(std::make_unique<Impl>()) {
    if (loadNow) StartLoading();
}

void CurlHttpBackend::StartLoading() {
    impl->started = true;
    if (!impl->loading.valid() && !impl->loaded) impl->loading = std::async(std::launch::async, Open);
}

void CurlHttpBackend::FinishLoading() {
    impl->started = impl->waitToOpen = true;
    if (!impl->loaded) impl->Ready(true);
}

CurlHttpBackend::~CurlHttpBackend() {
    if (!impl->loaded && impl->loading.valid()) impl->Ready(true);
    while (!impl->transfers.empty()) {
        auto request = impl->transfers.back()->request;
        impl->Remove(impl->transfers.end() - 1);
        request->Finish(0, true, "Request aborted", "", {});
    }
    for (auto& r : impl->queued) r->Finish(0, true, "Request aborted", "", {});
    for (auto& r : impl->unstarted) r->Finish(0, true, "Request aborted", "", {});
    impl->Release();
}

void CurlHttpBackend::Start(const std::shared_ptr<WebRequest>& request) {
    if (!impl->loaded && impl->started && !impl->loading.valid()) impl->Reopen();
    // Requests never answer inside the call that started them, so even a failure waits a frame.
    if (!impl->loaded || !impl->curl.Ok() || !impl->multi)
        impl->queued.push_back(request);
    else
        impl->Begin(request);
}

void CurlHttpBackend::Poll() {
    auto unstarted = std::move(impl->unstarted);
    impl->unstarted.clear();
    for (auto& r : unstarted) r->Finish(0, true, "Cannot create a transfer", "", {});
    if (!impl->loaded) impl->Ready(false);
    if (impl->loaded && !impl->queued.empty()) {
        auto queued = std::move(impl->queued);
        impl->queued.clear();
        for (auto& r : queued) {
            if (r->IsDone()) continue;
            if (impl->curl.Ok() && impl->multi)
                impl->Begin(r);
            else
                r->Finish(0, true, "HTTP is not available: " + impl->curl.error, "", {});
        }
    }
    if (impl->transfers.empty()) {
        if (RELEASES_WHEN_IDLE && impl->loaded && impl->curl.Ok() && impl->Idle() && !impl->lookupLeftRunning &&
            Time::realtimeSinceStartup - impl->busyAt >= RELEASE_AFTER_SECONDS)
            impl->Release();
        return;
    }
    impl->busyAt = Time::realtimeSinceStartup;
    int running = 0;
    impl->curl.api.multiPerform(impl->multi, &running);
    int left = 0;
    while (CURLMsg* msg = impl->curl.api.multiInfoRead(impl->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it =
            std::find_if(impl->transfers.begin(), impl->transfers.end(), [&](auto& t) { return t->easy == msg->easy_handle; });
        if (it == impl->transfers.end()) continue;
        Transfer& t = **it;
        CURLcode result = msg->data.result;
        long code = 0;
        impl->curl.api.easyGetinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
        auto request = t.request;
        std::string body = std::move(t.body);
        auto headers = std::move(t.headers);
        std::string error = result == CURLE_OK ? ""
                            : t.tooLarge || result == CURLE_FILESIZE_EXCEEDED
                                ? "The answer is larger than " + std::to_string(MAX_BODY_BYTES >> 20) + " MiB"
                                : (t.errorBuffer[0] ? std::string(t.errorBuffer) : impl->curl.api.easyStrerror(result));
        impl->Remove(it, result);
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

bool CurlHttpBackend::Loaded() const { return impl->loaded && impl->curl.Ok(); }

}  // namespace Engine::Net
