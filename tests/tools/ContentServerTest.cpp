#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "ContentServer.h"
#include "Text.h"
#include "ToolsTestUtil.h"

using namespace Quillhaven::Tools;

namespace {

// A content folder with one daily file, a subfolder and, beside the folder, a file that must stay out of reach.
struct Site {
    ToolsTest::TempDir dir;
    std::string root;
    Site() {
        // The served file does not hold this word, so finding "outside" in an answer shows that
        // the secret got out.
        dir.File("secret.txt", "outside\n");
        dir.File("root/crossword/20261231.txt", "오로라\n극지방 하늘의 빛입니다. 초록빛이 많습니다.");
        root = (dir.Path() / "root").string();
        // The path of this link has no ".." in it, so it is resolving the link that shows it
        // leaves the root.
        std::filesystem::create_symlink(dir.Path() / "secret.txt", dir.Path() / "root" / "link.txt");
    }
};

// Runs a server on a free port for one test.
class Running {
public:
    explicit Running(ContentServerOptions o) : server(Prepare(std::move(o))) {
        std::string error;
        bound = server.Bind(error);
        EXPECT_TRUE(bound) << error;
        if (bound) worker = std::thread([this] { server.Run(); });
    }
    ~Running() {
        if (!bound) return;
        // Stop only once it is listening, or the stop is lost.
        httplib::Client c("127.0.0.1", server.Port());
        while (!c.Get("/")) std::this_thread::yield();
        server.Stop();
        worker.join();
    }
    httplib::Client Client() const {
        httplib::Client c("127.0.0.1", server.Port());
        c.set_connection_timeout(5);
        c.set_read_timeout(10);
        return c;
    }
    int Port() const { return server.Port(); }

private:
    static ContentServerOptions Prepare(ContentServerOptions o) {
        o.port = 0;
        return o;
    }
    ContentServer server;
    bool bound = false;
    std::thread worker;
};

// A server bound to a free port and not serving: raw answers, and connections that wait.
std::unique_ptr<ContentServer> BoundServer(const std::string& root) {
    ContentServerOptions o;
    o.root = root;
    o.port = 0;
    auto server = std::make_unique<ContentServer>(o);
    std::string error;
    EXPECT_TRUE(server->Bind(error)) << error;
    return server;
}

// Sends a request line as typed, so no client tidies the path first.
std::string RawGet(int port, const std::string& target) {
    httplib::Client c("127.0.0.1", port);
    std::string out;
    // httplib's client keeps the path as given; the server decodes %2e itself.
    auto res = c.Get(target.c_str());
    // Gives the status, a space and the body, or an empty string when no response came back.
    if (res) out = std::to_string(res->status) + " " + res->body;
    return out;
}

// "Thu, 31 Dec 2026 15:30:00 GMT" in form: 'D' a digit, 'w' a day name, 'm' a month name. Checked
// by hand: std::regex trips a false maybe-uninitialized warning in GCC 12 under the sanitizers.
bool IsRfc1123(const std::string& s) {
    static const char FORM[] = "www, DD mmm DDDD DD:DD:DD GMT";
    if (s.size() != sizeof FORM - 1) return false;
    auto named = [&](std::string_view names, std::size_t at) {
        auto p = names.find(std::string_view(s).substr(at, 3));
        return p != std::string_view::npos && p % 4 == 0;
    };
    if (!named("Mon Tue Wed Thu Fri Sat Sun", 0) || !named("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", 8)) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char f = FORM[i];
        if (f == 'w' || f == 'm') continue;
        if (f == 'D' ? !std::isdigit(static_cast<unsigned char>(s[i])) : s[i] != f) return false;
    }
    return true;
}

}  // namespace

TEST(ContentServer, DateTextIsRfc1123InGmt) {
    EXPECT_EQ(HttpDate(0), "Thu, 01 Jan 1970 00:00:00 GMT");
    // The number is 20818 whole days, or 1798675200 seconds, plus 55800 seconds, which is 15:30.
    EXPECT_EQ(HttpDate(1798731000), "Thu, 31 Dec 2026 15:30:00 GMT");
    // Each text is wrong in one place. The one without its comma already fails on length, with 28
    // characters for 29, and the fifth has the letter l where a digit belongs.
    for (const char* bad : {"Thu, 31 Dec 2026 15:30:00 UTC", "Thu 31 Dec 2026 15:30:00 GMT", "Thx, 31 Dec 2026 15:30:00 GMT",
                            "Thu, 31 Dez 2026 15:30:00 GMT", "Thu, 3l Dec 2026 15:30:00 GMT", "n T, 31 Dec 2026 15:30:00 GMT"})
        EXPECT_FALSE(IsRfc1123(bad)) << bad;
    EXPECT_TRUE(IsRfc1123(HttpDate(1798731000)));
}

TEST(ContentServer, PathsOutsideTheRootAreNeverResolved) {
    Site site;
    // Results come back with links resolved, so the expected root has to be canonical too; a
    // temporary folder may itself sit behind a link.
    auto root = std::filesystem::canonical(site.root).string();
    EXPECT_EQ(ResolveUnderRoot(site.root, "/crossword/20261231.txt"), root + "/crossword/20261231.txt");
    // Repeated slashes count as one and are no reason to refuse a path.
    EXPECT_EQ(ResolveUnderRoot(site.root, "//crossword//20261231.txt"), root + "/crossword/20261231.txt");
    // An empty result means refused. That also goes for "/./crossword/20261231.txt", which would
    // stay inside the root but has a dot segment.
    for (const char* bad : {"/../secret.txt", "/crossword/../../secret.txt", "/./crossword/20261231.txt", "relative.txt",
                            "/link.txt", "/crossword\\..\\..\\secret.txt", ""})
        EXPECT_EQ(ResolveUnderRoot(site.root, bad), "") << bad;
    // The explicit length of 4 keeps the zero byte and the b after it; without it the string would
    // end at "/a".
    EXPECT_EQ(ResolveUnderRoot(site.root, std::string("/a\0b", 4)), "");
}

TEST(ContentServer, ServesFilesAsUtf8TextWithADateOnEveryAnswer) {
    // Declared before the server and so destroyed after it, once the serving thread has been
    // joined.
    Site site;
    ContentServerOptions o;
    o.root = site.root;
    Running server(o);
    auto c = server.Client();

    auto root = c.Get("/");
    ASSERT_TRUE(root);
    // The root answers 200 although it is a folder, while the folder /crossword/ below gets 404.
    EXPECT_EQ(root->status, 200);
    EXPECT_TRUE(IsRfc1123(root->get_header_value("Date"))) << root->get_header_value("Date");

    auto file = c.Get("/crossword/20261231.txt");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200);
    EXPECT_EQ(file->body, "오로라\n극지방 하늘의 빛입니다. 초록빛이 많습니다.");
    EXPECT_EQ(file->get_header_value("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_TRUE(IsRfc1123(file->get_header_value("Date")));

    // The last path decodes to /crossword/../../secret.txt, so the refusal has to work on the
    // decoded path.
    struct Case {
        const char* path;
        int status;
    } refused[] = {{"/crossword/", 404}, {"/crossword", 404},     {"/crossword/20270101.txt", 404},
                   {"/link.txt", 404},   {"/../secret.txt", 404}, {"/crossword/%2e%2e/%2e%2e/secret.txt", 404}};
    for (const auto& r : refused) {
        auto res = c.Get(r.path);
        ASSERT_TRUE(res) << r.path;
        EXPECT_EQ(res->status, r.status) << r.path;
        EXPECT_EQ(res->body.find("outside"), std::string::npos) << r.path;
        EXPECT_TRUE(res->has_header("Date")) << r.path;
    }
    EXPECT_EQ(RawGet(server.Port(), "/../secret.txt").find("outside"), std::string::npos);

    auto post = c.Post("/crossword/20261231.txt", "x", "text/plain");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);
    // HTTP asks a 405 answer to list the allowed methods in this header.
    EXPECT_EQ(post->get_header_value("Allow"), "GET");
    EXPECT_TRUE(post->has_header("Date"));
    auto del = c.Delete("/crossword/20261231.txt");
    ASSERT_TRUE(del);
    EXPECT_EQ(del->status, 405);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(site.root) / "crossword" / "20261231.txt"));
}

TEST(ContentServer, ServesTheBrowserBuildBesideTheContent) {
    Site site;
    site.dir.File("site/index.html", "<!doctype html>page");
    site.dir.File("site/gridverse.wasm", std::string("\0asm", 4));
    site.dir.File("site/gridverse.js", "var Module;");
    site.dir.File("site/sw.js", "self;");
    site.dir.File("site/manifest.webmanifest", "{}");
    site.dir.File("site/crossword/20261231.txt", "the site's copy");
    ContentServerOptions o;
    o.root = site.root;
    o.site = (site.dir.Path() / "site").string();
    Running server(o);
    auto c = server.Client();
    // The content wins over a site file of the same path; "/" is the page; every answer is
    // revalidated (the service worker keeps the offline copy) and dated.
    struct Case {
        const char *path, *type, *body;
    } cases[] = {
        {"/", "text/html; charset=utf-8", "<!doctype html>page"},
        {"/gridverse.wasm", "application/wasm", nullptr},
        {"/gridverse.js", "text/javascript; charset=utf-8", "var Module;"},
        {"/sw.js", "text/javascript; charset=utf-8", "self;"},
        {"/manifest.webmanifest", "application/manifest+json", "{}"},
        {"/crossword/20261231.txt", "text/plain; charset=utf-8", "오로라\n극지방 하늘의 빛입니다. 초록빛이 많습니다."},
    };
    for (const auto& k : cases) {
        auto res = c.Get(k.path);
        ASSERT_TRUE(res) << k.path;
        EXPECT_EQ(res->status, 200) << k.path;
        EXPECT_EQ(res->get_header_value("Content-Type"), k.type) << k.path;
        if (k.body) {
            EXPECT_EQ(res->body, k.body) << k.path;
        }
        EXPECT_EQ(res->get_header_value("Cache-Control"), "no-cache") << k.path;
        EXPECT_TRUE(IsRfc1123(res->get_header_value("Date"))) << k.path;
    }
    // A browser revalidating an unchanged file gets 304 without the file.
    auto first = c.Get("/gridverse.js");
    ASSERT_TRUE(first);
    std::string modified = first->get_header_value("Last-Modified");
    EXPECT_TRUE(IsRfc1123(modified)) << modified;
    auto again = c.Get("/gridverse.js", {{"If-Modified-Since", modified}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());
    auto changed = c.Get("/gridverse.js", {{"If-Modified-Since", "Thu, 01 Jan 2026 00:00:00 GMT"}});
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->status, 200);
    EXPECT_EQ(changed->body, "var Module;");

    // A Brotli copy goes to a browser that takes it, the file itself to any other client.
    site.dir.File("site/gridverse.wasm.br", "brotli bytes");
    c.set_decompress(false);
    auto br = c.Get("/gridverse.wasm", {{"Accept-Encoding", "gzip, deflate, br"}});
    ASSERT_TRUE(br);
    EXPECT_EQ(br->get_header_value("Content-Encoding"), "br");
    EXPECT_EQ(br->get_header_value("Content-Type"), "application/wasm");
    auto plain = c.Get("/gridverse.wasm", {{"Accept-Encoding", "gzip"}});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->has_header("Content-Encoding"));
    EXPECT_EQ(plain->body, std::string("\0asm", 4));
    for (const char* path : {"/../secret.txt", "/missing.js", "/site/index.html"}) {
        auto res = c.Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
    }

    // A site that is no folder is refused like a root that is none.
    ContentServerOptions bad = o;
    bad.site = (site.dir.Path() / "secret.txt").string();
    ContentServer refused(bad);
    std::string error;
    EXPECT_FALSE(refused.Bind(error));
    EXPECT_NE(error.find("site"), std::string::npos) << error;
}

TEST(ContentServer, MisbehaviourFlags) {
    Site site;
    {
        ContentServerOptions o;
        o.root = site.root;
        o.missing = true;
        Running server(o);
        auto c = server.Client();
        auto root = c.Get("/");
        ASSERT_TRUE(root);
        EXPECT_EQ(root->status, 200) << "the clock must still answer";
        EXPECT_TRUE(root->has_header("Date"));
        auto file = c.Get("/crossword/20261231.txt");
        ASSERT_TRUE(file);
        EXPECT_EQ(file->status, 404);
    }
    {
        ContentServerOptions o;
        o.root = site.root;
        o.noDate = true;
        Running server(o);
        auto c = server.Client();
        for (const char* p : {"/", "/crossword/20261231.txt", "/nothing"}) {
            auto res = c.Get(p);
            ASSERT_TRUE(res) << p;
            EXPECT_FALSE(res->has_header("Date")) << p;
        }
    }
    {
        ContentServerOptions o;
        o.root = site.root;
        o.garbage = true;
        Running server(o);
        auto res = server.Client().Get("/crossword/20261231.txt");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        auto cp = CodePoints(res->body);
        EXPECT_NE(std::find(cp.begin(), cp.end(), U'\uFFFD'), cp.end()) << "the body must be no UTF-8 text";
        EXPECT_EQ(res->body.find('\n'), std::string::npos);
    }
    {
        ContentServerOptions o;
        o.root = site.root;
        o.fixedDate = "Thu, 31 Dec 2026 15:30:00 GMT";
        Running server(o);
        auto res = server.Client().Get("/");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->get_header_value("Date"), "Thu, 31 Dec 2026 15:30:00 GMT");
    }
    {
        ContentServerOptions o;
        o.root = site.root;
        o.slowMs = 600;
        Running server(o);
        auto impatient = server.Client();
        impatient.set_read_timeout(0, 100000);
        EXPECT_FALSE(impatient.Get("/crossword/20261231.txt")) << "a slow server must miss a short timeout";
        auto patient = server.Client();
        auto res = patient.Get("/crossword/20261231.txt");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
    }
}

TEST(ContentServer, AStopBeforeTheServerListensIsNotLost) {
    Site site;
    ContentServerOptions o;
    o.root = site.root;
    // Set by hand, as these blocks do without Running: its destructor waits for an answer before
    // it stops, which would hide the case tested here.
    o.port = 0;
    {
        ContentServer server(o);
        std::string error;
        ASSERT_TRUE(server.Bind(error)) << error;
        server.Stop();
        // Run is called on the test's own thread, so a lost stop would hang the test at this line.
        EXPECT_TRUE(server.Run()) << "Run must return at once after an earlier Stop";
    }
    {
        ContentServer server(o);
        std::string error;
        ASSERT_TRUE(server.Bind(error)) << error;
        // Here the stop and the start of listening race. Whichever comes first, Run has to return,
        // or the join below blocks.
        std::thread serving([&] { server.Run(); });
        server.Stop();  // most likely before the thread listens
        serving.join();
    }
}

TEST(ContentServer, RootThatIsNoFolderIsRefused) {
    ContentServerOptions o;
    o.root = "/nonexistent/gv-content";
    o.port = 0;
    ContentServer server(o);
    std::string error;
    // The folder is checked in Bind, so the error shows before anything is served.
    EXPECT_FALSE(server.Bind(error));
    EXPECT_NE(error.find("not a folder"), std::string::npos);
}

// The real program: flags, the printed port, and a clean stop on SIGTERM.
TEST(ContentServerProgram, PrintsItsPortServesAndStopsOnTerm) {
    const char* build = std::getenv("GV_BUILD_DIR");
    // The test must end here on null, because building a std::string from a null pointer is
    // undefined.
    ASSERT_NE(build, nullptr);
    std::string exe = std::string(build) + "/tools/contentserver/contentserver";
    ASSERT_TRUE(std::filesystem::exists(exe)) << exe;
    Site site;

    // Starts the program with its output going into a pipe and returns the process id. The caller
    // owns the read end placed in outFd and closes it, and collects the process through exitCode.
    auto run = [&](std::vector<std::string> args, int* outFd) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 2);  // keep the usage text out of the test log
            close(fds[0]);
            // execv wants an array of pointers that ends in null. They point into exe and args,
            // which stay alive until the new program replaces this process.
            std::vector<char*> argv{exe.data()};
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(exe.c_str(), argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and the buffered output
            // that the fork copied from the test process.
            _exit(127);
        }
        // The parent gives up its copy of the write end; otherwise read would not see the end of
        // the output when the program exits.
        close(fds[1]);
        *outFd = fds[0];
        return pid;
    };
    // Waits for the process to end. Death by a signal gives -1, so a SIGTERM that the program did
    // not handle could not pass for the exit code 0 expected below.
    auto exitCode = [](pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    int fd = -1;
    pid_t pid = run({"--root", site.root, "--port", "0"}, &fd);
    // Read byte by byte up to the newline. This also waits until the port is bound, since a port
    // picked by the system can be printed only after that.
    std::string line;
    char ch;
    while (read(fd, &ch, 1) == 1 && ch != '\n') line += ch;
    close(fd);
    const std::string address = "http://127.0.0.1:";
    auto at = line.find(address);
    ASSERT_NE(at, std::string::npos) << line;
    // Without a digit here std::stoi would throw; text after the number does no harm, because stoi
    // stops there.
    ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(line[at + address.size()]))) << line;
    httplib::Client c("127.0.0.1", std::stoi(line.substr(at + address.size())));
    auto res = c.Get("/crossword/20261231.txt");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    kill(pid, SIGTERM);
    EXPECT_EQ(exitCode(pid), 0);

    // A missing root, a port above 65535 and an unknown flag are errors of the command line and
    // exit with 2.
    for (auto args : std::vector<std::vector<std::string>>{
             {"--port", "8787"}, {"--root", site.root, "--port", "70000"}, {"--root", site.root, "--bogus"}}) {
        pid = run(args, &fd);
        close(fd);
        EXPECT_EQ(exitCode(pid), 2) << args.back();
    }
    // The flags are well formed here but the folder cannot be used, which has its own exit code,
    // 1.
    pid = run({"--root", "/nonexistent/gv-content", "--port", "0"}, &fd);
    close(fd);
    EXPECT_EQ(exitCode(pid), 1);
}

namespace {
// A raw connection that sends the start of a request and then stalls, as a dribbling client does.
struct StalledClient {
    // Closed in the destructor, so a copy of this struct would close it twice; the stalled clients
    // below are held through unique_ptr.
    int fd = -1;
    // The default text stops inside the request line, with no line end, so the server is left
    // waiting for the rest.
    explicit StalledClient(int port, const char* start = "GET /crossword/2026") {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval guard{30, 0};  // only so a broken server cannot hang the test for ever
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
        // With MSG_NOSIGNAL, sending to a connection the server has already closed gives an error
        // instead of a SIGPIPE that would kill the test process.
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) ::send(fd, start, std::strlen(start), MSG_NOSIGNAL);
    }
    ~StalledClient() { ::close(fd); }
    // Reads until the server closes; what it sent.
    std::string ReadToClose() const {
        std::string out;
        char buf[512];
        ssize_t n;
        while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) out.append(buf, static_cast<std::size_t>(n));
        // recv returns 0 for an orderly close and -1 after the 30-second timeout or a reset, so
        // both of those read as "(not closed)".
        return n == 0 ? out : "(not closed)";
    }
};
}  // namespace

// Clients that stall or dribble their request hold a connection for a bounded time only, and no
// more than the bound of connections at once: the next client is told at once that it is busy.
TEST(ContentServer, StalledClientsAreCutAndBoundedInNumber) {
    Site site;
    ContentServerOptions o;
    o.root = site.root;
    o.maxConnections = 3;
    o.requestSeconds = 1;
    o.ioTimeoutMs = 60000;  // the deadline of the whole request is what cuts them
    Running server(o);
    // Three stalled clients fill the bound; a whole request that comes next is turned away at once.
    // On a loaded machine the probe may be counted before the three are, and is then simply served:
    // try again with a fresh three and a longer head start.
    std::string busy;
    for (int attempt = 1; attempt <= 10 && busy.find(" 503 ") == std::string::npos; ++attempt) {
        std::vector<std::unique_ptr<StalledClient>> stalled;
        for (int i = 0; i < 3; ++i) stalled.push_back(std::make_unique<StalledClient>(server.Port()));
        // The head start grows from 50 ms to 500 ms at the tenth attempt. It stays under the one
        // second a request may take, so the stalled clients should still hold their places when
        // the probe arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(50 * attempt));
        busy = StalledClient(server.Port(), "GET /crossword/20261231.txt HTTP/1.1\r\nHost: x\r\n\r\n").ReadToClose();
        // Besides checking that each one is cut, this waits for the three to be closed before the
        // next attempt or the request at the end.
        for (auto& c : stalled) EXPECT_NE(c->ReadToClose(), "(not closed)");
    }
    // rfind from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(busy.rfind("HTTP/1.1 503", 0), 0u) << busy;
    auto res = server.Client().Get("/crossword/20261231.txt");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

TEST(ContentServer, RawRequestsAreAnsweredWithoutASocket) {
    Site site;
    auto bound = BoundServer(site.root);
    ContentServer& server = *bound;
    EXPECT_EQ(server.AnswerRaw("GET /crossword/20261231.txt HTTP/1.1\r\nHost: x\r\n\r\n").rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_EQ(server.AnswerRaw("GET /../secret.txt HTTP/1.1\r\n\r\n").rfind("HTTP/1.1 404", 0), 0u);
    EXPECT_EQ(server.AnswerRaw("BREW / HTCPCP/1.0\r\n\r\n").rfind("HTTP/1.1 4", 0), 0u);
    EXPECT_EQ(server.AnswerRaw("garbage").rfind("HTTP/1.1 400", 0), 0u);
}

namespace {
// A client socket from a chosen loopback address (all of 127/8 is this machine), so one test can
// play several clients. Non-blocking once connected; -1 when it could not connect.
int ConnectFrom(const char* source, int port, bool wait = true) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)) {
        ::close(fd);
        return -1;
    }
    if (wait) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 10000) != 1) {
            ::close(fd);
            return -1;
        }
    }
    return fd;
}

// Clients that keep the server as busy as they can: each sends the start of a request and then a
// byte now and then, never finishing it, and connects again as soon as the server cuts it. One
// thread drives them all.
class SlowCrowd {
public:
    // `count` clients, all from 127.0.0.2 or each from its own 127.0.1.N.
    SlowCrowd(int port, int count, bool oneAddress) : target(port) {
        for (int i = 0; i < count; ++i)
            sources.push_back(oneAddress ? std::string("127.0.0.2") : "127.0.1." + std::to_string(i + 1));
        fds.assign(sources.size(), -1);
        worker = std::thread([this] { Drive(); });
    }
    ~SlowCrowd() {
        stopping = true;
        worker.join();
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
    }
    int Cut() const { return cuts; }
    int Connected() const { return connects; }

private:
    void Drive() {
        while (!stopping) {
            for (std::size_t i = 0; i < fds.size(); ++i) {
                char buf[256];
                if (fds[i] >= 0) {
                    ssize_t n = ::recv(fds[i], buf, sizeof buf, 0);
                    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                        ::close(fds[i]);
                        fds[i] = -1;
                        ++cuts;
                    } else if (n > 0) {
                        continue;  // an answer (503): the close follows
                    }
                }
                if (fds[i] < 0) {
                    fds[i] = ConnectFrom(sources[i].c_str(), target, false);
                    if (fds[i] >= 0) {
                        ++connects;
                        ::send(fds[i], "GET /crossword/2026", 19, MSG_NOSIGNAL);
                    }
                } else {
                    ::send(fds[i], "1", 1, MSG_NOSIGNAL);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    }
    int target;
    std::vector<std::string> sources;
    std::vector<int> fds;
    std::atomic<bool> stopping{false};
    std::atomic<int> cuts{0}, connects{0};
    std::thread worker;
};
}  // namespace

namespace {
// Probes a server for a little longer than its header deadline while a hundred slow clients press
// on it; prints the figures and returns how many probes were answered 200 of how many.
std::pair<int, int> ProbeBesideACrowd(const Site& site, const char* name, bool oneAddress) {
    ContentServerOptions o;
    o.root = site.root;
    Running server(o);
    SlowCrowd crowd(server.Port(), 100, oneAddress);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Probes over more than the header deadline, so the crowd is cut and comes back meanwhile.
    int served = 0, probes = 0;
    std::vector<long long> ms;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(o.headerSeconds + 1);
    while (std::chrono::steady_clock::now() < until) {
        auto t0 = std::chrono::steady_clock::now();
        auto res = server.Client().Get("/crossword/20261231.txt");
        ms.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count());
        ++probes;
        if (res && res->status == 200) ++served;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%s: %d of %d probes served, median %lld ms, slowest %lld ms; the crowd connected %d times, cut %d times\n", name,
                served, probes, ms[ms.size() / 2], ms.back(), crowd.Connected(), crowd.Cut());
    EXPECT_GT(crowd.Cut(), 0) << name << ": the slow requests must be cut (refused or past the header deadline)";
    return {served, probes};
}
}  // namespace

// A hundred slow clients, all from one address or each from its own, do not keep a normal client
// from being served: one address gets only its share of the connections, and a request that is not
// in within the header deadline is cut. Figures go to the log.
TEST(ContentServer, ANormalClientIsServedBesideAHundredSlowClients) {
    Site site;
    auto [servedOne, probesOne] = ProbeBesideACrowd(site, "100 slow clients from one address", true);
    EXPECT_EQ(servedOne, probesOne);
    auto [servedMany, probesMany] = ProbeBesideACrowd(site, "100 slow clients from 100 addresses", false);
    EXPECT_EQ(servedMany, probesMany);
}

// A burst of connections waits in the backlog instead of being dropped: with the server bound and
// not yet taking any, every connect of the burst still completes.
TEST(ContentServer, ABurstOfConnectionsFitsTheBacklog) {
    Site site;
    auto server = BoundServer(site.root);
    std::vector<int> fds;
    for (int i = 0; i < 300; ++i) fds.push_back(ConnectFrom("127.0.0.4", server->Port(), false));
    int done = 0;
    for (int fd : fds) {
        pollfd p{fd, POLLOUT, 0};
        int soError = 0;
        socklen_t len = sizeof soError;
        // Loopback handshakes take microseconds; one that is dropped is retried only after a second.
        if (fd >= 0 && ::poll(&p, 1, 500) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) == 0 && soError == 0)
            ++done;
    }
    std::printf("%d of %zu connects of the burst completed\n", done, fds.size());
    EXPECT_EQ(done, 300);
    for (int fd : fds)
        if (fd >= 0) ::close(fd);
}

// Each range of a multi-range answer is a copy of its bytes: a request may name one range only,
// more are refused with 416 and nothing of the file.
TEST(ContentServer, RangesBeyondOneAreRefused) {
    Site site;
    site.dir.File("root/big.bin", std::string(std::size_t{1} << 20, 'x'));
    auto server = BoundServer(site.root);
    std::string many = "bytes=0-";
    for (int i = 1; i < 64; ++i) many += ",0-";
    struct Case {
        std::string range;
        const char* status;
        std::size_t atMost;
    } cases[] = {{"bytes=0-99", "HTTP/1.1 206", 1024},
                 {"bytes=0-0,2-2", "HTTP/1.1 416", 1024},
                 {many, "HTTP/1.1 416", 1024},
                 {"", "HTTP/1.1 200", (std::size_t{1} << 20) + 1024}};
    for (const auto& c : cases) {
        std::string request = "GET /big.bin HTTP/1.1\r\nHost: x\r\n";
        if (!c.range.empty()) request += "Range: " + c.range + "\r\n";
        request += "\r\n";
        std::string answer = server->AnswerRaw(request);
        std::printf("Range \"%.40s\" (%zu bytes of request): %.12s, %zu bytes of answer\n", c.range.c_str(), request.size(),
                    answer.c_str(), answer.size());
        EXPECT_EQ(answer.rfind(c.status, 0), 0u) << c.range;
        EXPECT_LE(answer.size(), c.atMost) << c.range;
    }
}

// A client that sends its headers a byte at a time is cut at the header deadline, long before the
// deadline of the whole exchange; one that sends them at once is served.
TEST(ContentServer, HeadersDribbledPastTheirDeadlineAreCut) {
    Site site;
    ContentServerOptions o;
    o.root = site.root;
    o.headerSeconds = 1;
    o.requestSeconds = 120;
    o.ioTimeoutMs = 60000;
    Running server(o);
    StalledClient dribbler(server.Port(), "G");
    std::atomic<bool> closed{false};
    std::thread feeding([&] {
        const std::string rest = "ET /crossword/20261231.txt HTTP/1.1\r\nX-Padding: " + std::string(200, 'a') + "\r\n\r\n";
        for (std::size_t i = 0; i < rest.size() && !closed; ++i) {
            ::send(dribbler.fd, &rest[i], 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // The receive guard is 30 s: a server that only cut at the exchange's 120 s times it out. Bytes
    // sent after the server's last read turn its close into a reset, which is a cut too.
    char buf[512];
    ssize_t n;
    std::string got;
    while ((n = ::recv(dribbler.fd, buf, sizeof buf, 0)) > 0) got.append(buf, static_cast<std::size_t>(n));
    bool cut = n == 0 || errno == ECONNRESET;
    closed = true;
    feeding.join();
    EXPECT_TRUE(cut) << "still open after 30 s";
    EXPECT_EQ(got, "") << "cut before any answer";
    auto res = server.Client().Get("/crossword/20261231.txt");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}
