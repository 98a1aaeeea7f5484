// The libcurl backend against a real server on loopback.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netdb.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string_view>
#include <thread>

#include "Harness.h"
#include "LoopbackPort.h"
#include "engine/Http.h"
#include "engine/Task.h"
#include "platform/net/CurlHttpBackend.h"

using namespace Engine;

// Name lookups of hosts under this made-up domain hang, as with a DNS server that never answers,
// until the test lets them go (or a few seconds pass, so that a fault cannot hang the test). The
// test program exports it, so the libcurl it opens calls it in place of the C library's.
namespace {
namespace HangingLookup {
constexpr std::string_view DOMAIN = ".lookup-hangs.test";
std::mutex mutex;
std::condition_variable changed;
bool letGo = false;
int inside = 0;

bool Inside() {
    std::lock_guard lock(mutex);
    return inside > 0;
}

void LetGo() {
    std::unique_lock lock(mutex);
    letGo = true;
    changed.notify_all();
    changed.wait_for(lock, std::chrono::seconds(5), [] { return inside == 0; });
}
}  // namespace HangingLookup
}  // namespace

// NOLINTNEXTLINE(readability-identifier-naming): the C library's name, which it replaces
extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** res) {
    using Next = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    static const auto NEXT = reinterpret_cast<Next>(dlsym(RTLD_NEXT, "getaddrinfo"));
    if (!node || !std::string_view(node).ends_with(HangingLookup::DOMAIN)) return NEXT(node, service, hints, res);
    std::unique_lock lock(HangingLookup::mutex);
    ++HangingLookup::inside;
    HangingLookup::changed.wait_for(lock, std::chrono::seconds(3), [] { return HangingLookup::letGo; });
    --HangingLookup::inside;
    HangingLookup::changed.notify_all();
    return EAI_AGAIN;
}

namespace {

// A real HTTP server that lives as long as the object, answering from its own threads while the
// test thread polls the client. All routes are registered before the listening thread starts, so
// no handler is added while requests are being served.
class LoopbackServer {
public:
    LoopbackServer() {
        server.Get("/daily.txt", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Date", "Tue, 23 Dec 2025 11:00:00 GMT");
            res.set_header("X-Daily-Version", "7");
            res.set_content("사과\t과일의 한 가지", "text/plain; charset=utf-8");
        });
        server.Get("/old", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/daily.txt"); });
        // The 600 ms delay is three times the 0.2 s limit the timeout test sets, so that client
        // gives up long before an answer exists.
        server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            res.set_content("late", "text/plain");
        });
        server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            // 8u << 20 is 8388608 bytes, so this body of 8388609 is the smallest that exceeds 8
            // MiB.
            res.set_content(std::string((8u << 20) + 1, 'x'), "text/plain");
        });
        server.set_keep_alive_max_count(1);  // close after each answer so stop() does not wait
        // Binding happens here rather than on the thread, so the port is known and Url() is right
        // as soon as the constructor returns.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() is ignored until the accept loop runs, so a test that ends at once would hang in
        // join(); wait for the loop (early connections would queue on the bound socket anyway).
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        // stop() makes listen_after_bind() return, which lets join() finish. The join must come
        // before the members go: destroying a std::thread that is still joinable ends the program.
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

private:
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

// Polls like the frame loop does until the request is done (bounded in wall time).
bool PollUntilDone(const std::shared_ptr<WebRequest>& r, int maxMs = 5000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!r->IsDone() && std::chrono::steady_clock::now() < until) {
        Http::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks again instead of returning false on the deadline, so a request that finished during the
    // last poll still counts.
    return r->IsDone();
}

// The harness and the server are members, so both exist before SetUp() runs, and the curl backend
// is installed after the harness has been built. Members are destroyed in reverse, so the server
// stops before the harness goes.
class HttpCurl : public ::testing::Test {
protected:
    void SetUp() override { Http::SetBackend(std::make_unique<Net::CurlHttpBackend>()); }
    Testing::Harness h;
    LoopbackServer server;
};

}  // namespace

TEST_F(HttpCurl, OkAnswerCarriesBodyAndHeaders) {
    auto r = WebRequest::Get(server.Url("/daily.txt"));
    r->SendWebRequest();
    EXPECT_FALSE(r->IsDone());  // never answered inside the call
    ASSERT_TRUE(PollUntilDone(r));
    EXPECT_EQ(r->ResponseCode(), 200);
    EXPECT_FALSE(r->IsNetworkError());
    EXPECT_FALSE(r->IsHttpError());
    EXPECT_EQ(r->Text(), "사과\t과일의 한 가지");
    EXPECT_EQ(r->GetResponseHeader("date"), "Tue, 23 Dec 2025 11:00:00 GMT");
    EXPECT_EQ(r->GetResponseHeader("X-DAILY-VERSION"), "7");  // names match in any case, values trimmed
    EXPECT_EQ(r->GetResponseHeader("Missing"), "");
}

TEST_F(HttpCurl, RedirectIsFollowedAndHeadersAreTheFinalAnswers) {
    auto r = WebRequest::Get(server.Url("/old"));
    r->SendWebRequest();
    ASSERT_TRUE(PollUntilDone(r));
    EXPECT_EQ(r->ResponseCode(), 200);
    // Location belongs to the redirect answer alone; finding it here would mean headers of two
    // answers were mixed.
    EXPECT_EQ(r->GetResponseHeader("Location"), "");
    EXPECT_EQ(r->GetResponseHeader("X-Daily-Version"), "7");
}

TEST_F(HttpCurl, NotFoundIsAnHttpErrorNotANetworkError) {
    auto r = WebRequest::Get(server.Url("/nothing-here"));
    r->SendWebRequest();
    ASSERT_TRUE(PollUntilDone(r));
    EXPECT_EQ(r->ResponseCode(), 404);
    EXPECT_TRUE(r->IsHttpError());
    EXPECT_FALSE(r->IsNetworkError());
}

TEST_F(HttpCurl, RefusedConnectionIsANetworkError) {
    // The port comes from a helper that picks a free one, so nothing should be listening there and
    // the connection is refused.
    auto r = WebRequest::Get("http://127.0.0.1:" + std::to_string(Testing::FreeLoopbackPort()) + "/daily.txt");
    r->SendWebRequest();
    ASSERT_TRUE(PollUntilDone(r));
    EXPECT_TRUE(r->IsNetworkError());
    EXPECT_FALSE(r->IsHttpError());
    // No HTTP answer arrived, so there is no status to report and the code stays 0.
    EXPECT_EQ(r->ResponseCode(), 0);
    EXPECT_FALSE(r->Error().empty());
}

TEST_F(HttpCurl, AnswersTheGameMustNotTakeAreNetworkErrors) {
    struct Case {
        // The error text is looked for anywhere in Error(), so the rest of the message may change
        // freely.
        std::string url, error;
    } cases[] = {
        {server.Url("/huge"), "larger than 8 MiB"},  // a broken server cannot fill the memory
        {"file:///etc/hostname", ""},                // nor can a content URL read local files
    };
    for (auto& c : cases) {
        auto r = WebRequest::Get(c.url);
        r->SendWebRequest();
        ASSERT_TRUE(PollUntilDone(r)) << c.url;
        EXPECT_TRUE(r->IsNetworkError()) << c.url;
        EXPECT_TRUE(r->Text().empty()) << c.url;  // the start of a huge answer would flood the log
        EXPECT_NE(r->Error().find(c.error), std::string::npos) << c.url << ": " << r->Error();
    }
}

TEST_F(HttpCurl, TimeoutAndAbortEndAsNetworkErrors) {
    auto slow = WebRequest::Get(server.Url("/slow"));
    slow->timeoutSeconds = 0.2f;
    slow->SendWebRequest();
    ASSERT_TRUE(PollUntilDone(slow));
    EXPECT_TRUE(slow->IsNetworkError());

    auto aborted = WebRequest::Get(server.Url("/slow"));
    aborted->SendWebRequest();
    // One poll between sending and aborting, so the abort meets a request the backend has already
    // had a chance to work on.
    Http::Poll();
    aborted->Abort();
    // No poll follows Abort(), so the request has to be finished by the call itself.
    EXPECT_TRUE(aborted->IsDone());
    EXPECT_TRUE(aborted->IsNetworkError());
    // The cast holds because SetUp() installed this very type. Zero also covers the timed-out
    // request above, which must not linger either.
    EXPECT_EQ(static_cast<Net::CurlHttpBackend*>(Http::Backend())->Running(), 0);  // the transfer is released
}

TEST_F(HttpCurl, AwaitedFromATaskOfTheFrameLoop) {
    std::string got;
    // A coroutine lambda reads its captures through the closure object, not from its own frame.
    // The closure is therefore kept in a named local that outlives the task; calling a temporary
    // lambda here would leave the references dangling.
    auto fetch = [&]() -> Task {
        auto r = WebRequest::Get(server.Url("/daily.txt"));
        co_await r->SendWebRequest();
        got = r->Text();
    };
    Scene::Current().Tasks().Start(fetch());
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The body text doubles as the finished flag. Steps advance the frame loop, while the real
    // sleep gives the server thread time to answer. A failed request leaves the text empty, so the
    // loop ends after five seconds and the comparison fails.
    while (got.empty() && std::chrono::steady_clock::now() < until) {
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(got, "사과\t과일의 한 가지");
}

// libcurl is opened only when the game says so (after its first frame); a request asked for before
// waits for it and goes out once the library is open.
TEST(HttpCurlLoading, ARequestWaitsForTheLibraryAndGoesOutOnceItIsOpen) {
    Testing::Harness h;
    LoopbackServer server;
    auto owned = std::make_unique<Net::CurlHttpBackend>(false);
    Net::CurlHttpBackend* curl = owned.get();
    Http::SetBackend(std::move(owned));
    auto r = WebRequest::Get(server.Url("/daily.txt"));
    r->SendWebRequest();
    for (int i = 0; i < 20; ++i) Http::Poll();
    EXPECT_FALSE(r->IsDone());
    EXPECT_EQ(curl->Running(), 1);  // queued, not lost
    curl->FinishLoading();
    ASSERT_TRUE(PollUntilDone(r));
    EXPECT_EQ(r->Text(), "사과\t과일의 한 가지");
    Http::SetBackend(nullptr);
}

namespace {
bool Mapped(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(library) != std::string::npos) return true;
    return false;
}
}  // namespace

// Idle for a while on the game's clock, libcurl and the libraries it brought leave the process;
// the next request opens it again and is answered as the first was. Idle frames shorter than
// that keep it open.
TEST(HttpCurlLoading, TheLibraryLeavesWhenIdleAndComesBackForTheNextRequest) {
    if (!Net::CurlHttpBackend::RELEASES_WHEN_IDLE) GTEST_SKIP() << "libcurl stays open under AddressSanitizer";
    Testing::Harness h;
    LoopbackServer server;
    ASSERT_FALSE(Mapped("libcurl")) << "the test program must not link libcurl";
    auto owned = std::make_unique<Net::CurlHttpBackend>(false);
    Net::CurlHttpBackend* curl = owned.get();
    Http::SetBackend(std::move(owned));
    curl->StartLoading();
    for (int round = 0; round < 2; ++round) {
        auto r = WebRequest::Get(server.Url("/daily.txt"));
        r->SendWebRequest();
        ASSERT_TRUE(PollUntilDone(r)) << round;
        EXPECT_EQ(r->Text(), "사과\t과일의 한 가지") << round;
        EXPECT_TRUE(Mapped("libcurl"));
        h.StepSeconds(static_cast<float>(Net::CurlHttpBackend::RELEASE_AFTER_SECONDS) / 2);
        EXPECT_TRUE(curl->Loaded()) << round;
        h.StepSeconds(static_cast<float>(Net::CurlHttpBackend::RELEASE_AFTER_SECONDS));
        EXPECT_FALSE(curl->Loaded()) << round;
        EXPECT_FALSE(Mapped("libcurl")) << round;
        for (const char* brought : {"libgnutls", "libssh", "libldap", "libkrb5"})  // its TLS, SSH, LDAP ... set goes with it
            EXPECT_FALSE(Mapped(brought)) << round << " " << brought;
    }
    Http::SetBackend(nullptr);
}

// A DNS server that never answers: the request ends on its own time limit while the frames go on
// (the game thread does not wait for the lookup libcurl leaves running), and the library that the
// lookup returns into is not closed under it, however long the backend then stays idle.
TEST(HttpCurlLoading, AHangingNameLookupHoldsNoFrameAndKeepsTheLibraryOpenUnderIt) {
    Testing::Harness h;
    LoopbackServer server;
    auto owned = std::make_unique<Net::CurlHttpBackend>(false);
    Net::CurlHttpBackend* curl = owned.get();
    Http::SetBackend(std::move(owned));
    curl->FinishLoading();
    auto r = WebRequest::Get("http://content" + std::string(HangingLookup::DOMAIN) + ":8080/");
    r->timeoutSeconds = 0.3f;
    r->SendWebRequest();
    ASSERT_TRUE(PollUntilDone(r));
    EXPECT_TRUE(r->IsNetworkError());
    EXPECT_TRUE(HangingLookup::Inside()) << "the frame waited for the name lookup to give up";
    h.StepSeconds(static_cast<float>(Net::CurlHttpBackend::RELEASE_AFTER_SECONDS) * 2);
    EXPECT_TRUE(curl->Loaded());
    HangingLookup::LetGo();
    auto next = WebRequest::Get(server.Url("/daily.txt"));
    next->SendWebRequest();
    ASSERT_TRUE(PollUntilDone(next));
    EXPECT_EQ(next->Text(), "사과\t과일의 한 가지");
    Http::SetBackend(nullptr);
}
