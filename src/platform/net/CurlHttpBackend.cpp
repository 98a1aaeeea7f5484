#include "platform/net/CurlHttpBackend.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>


namespace Engine::Net {

namespace {
struct GlobalInit {
    GlobalInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~GlobalInit() { curl_global_cleanup(); }
};

std::string Trim(std::string s) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}
}  // namespace

struct Transfer {
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    std::string body;
    std::map<std::string, std::string> headers;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

struct CurlHttpBackend::Impl {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;
    std::vector<std::shared_ptr<WebRequest>> unstarted;  // answered on the next poll

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        t->body.append(data, size * count);
        return size * count;
    }

    // One header line at a time; a new status line (after a redirect) starts the set again.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        std::string line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0) {
            t->headers.clear();
        } else if (auto colon = line.find(':'); colon != std::string::npos) {
            std::string name = Trim(line.substr(0, colon));
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (!name.empty()) t->headers[name] = Trim(line.substr(colon + 1));
        }
        return size * count;
    }

    void Remove(std::vector<std::unique_ptr<Transfer>>::iterator it) {
        curl_multi_remove_handle(multi, (*it)->easy);
        curl_easy_cleanup((*it)->easy);
        transfers.erase(it);
    }
};

CurlHttpBackend::CurlHttpBackend() : impl(std::make_unique<Impl>()) {
    static GlobalInit init;
    impl->multi = curl_multi_init();
}

CurlHttpBackend::~CurlHttpBackend() {
    while (!impl->transfers.empty()) {
        auto request = impl->transfers.back()->request;
        impl->Remove(impl->transfers.end() - 1);
        request->Finish(0, true, "Request aborted", "", {});
    }
    curl_multi_cleanup(impl->multi);
}

void CurlHttpBackend::Start(const std::shared_ptr<WebRequest>& request) {
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->easy = curl_easy_init();
    if (!t->easy) {
        // Failing now would answer inside the call; requests always answer on a later frame.
        impl->unstarted.push_back(request);
        return;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, request->Url().c_str());
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(0.1f, request->timeoutSeconds) * 1000));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(0.1f, request->timeoutSeconds) * 1000));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_multi_add_handle(impl->multi, e);
    impl->transfers.push_back(std::move(t));
}

void CurlHttpBackend::Poll() {
    auto unstarted = std::move(impl->unstarted);
    impl->unstarted.clear();
    for (auto& r : unstarted) r->Finish(0, true, "Cannot create a transfer", "", {});
    if (impl->transfers.empty()) return;
    int running = 0;
    curl_multi_perform(impl->multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(impl->transfers.begin(), impl->transfers.end(), [&](auto& t) { return t->easy == msg->easy_handle; });
        if (it == impl->transfers.end()) continue;
        Transfer& t = **it;
        CURLcode result = msg->data.result;
        long code = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
        auto request = t.request;
        std::string body = std::move(t.body);
        auto headers = std::move(t.headers);
        std::string error = result == CURLE_OK ? "" : (t.errorBuffer[0] ? std::string(t.errorBuffer) : curl_easy_strerror(result));
        impl->Remove(it);
        if (result == CURLE_OK) request->Finish(code, false, "", std::move(body), std::move(headers));
        else request->Finish(code, true, std::move(error), "", {});
    }
}

void CurlHttpBackend::Cancel(WebRequest* request) {
    std::erase_if(impl->unstarted, [&](auto& r) { return r.get() == request; });
    auto it = std::find_if(impl->transfers.begin(), impl->transfers.end(), [&](auto& t) { return t->request.get() == request; });
    if (it != impl->transfers.end()) impl->Remove(it);
}

int CurlHttpBackend::Running() const { return static_cast<int>(impl->transfers.size()); }

}  // namespace Engine::Net
