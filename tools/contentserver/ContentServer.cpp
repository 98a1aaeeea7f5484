#include "ContentServer.h"

#include <httplib.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace Quillhaven::Tools {

namespace fs = std::filesystem;

namespace {
using Clock = std::chrono::steady_clock;

// A connection's socket with deadlines besides the time-out of each read and write: one for the
// request line and headers, lifted once they are in, and one for the whole exchange. A client that
// dribbles its headers a byte at a time cannot hold a worker for long.
class DeadlineStream : public httplib::Stream {
public:
    DeadlineStream(int socketFd, int ioTimeoutMs, Clock::time_point headersBy, Clock::time_point until)
        : fd(socketFd), ioTimeout(ioTimeoutMs), headDeadline(std::min(headersBy, until)), deadline(until) {}
    bool is_readable() const override { return Wait(POLLIN); }
    bool is_writable() const override { return Wait(POLLOUT); }
    ssize_t read(char* ptr, size_t size) override {
        if (!Wait(POLLIN)) return -1;
        return ::recv(fd, ptr, size, 0);
    }
    ssize_t write(const char* ptr, size_t size) override {
        if (!Wait(POLLOUT)) return -1;
        return ::send(fd, ptr, size, MSG_NOSIGNAL);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(false, ip, port); }
    socket_t socket() const override { return fd; }
    // The request is in: from now on only the deadline of the whole exchange holds.
    void HeadersIn() { headDeadline = deadline; }

private:
    bool Wait(short events) const {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(headDeadline - Clock::now()).count();
        if (left <= 0) return false;
        int wait = static_cast<int>(std::min<long long>(ioTimeout, left));
        pollfd p{fd, events, 0};
        int n;
        do n = ::poll(&p, 1, wait);
        while (n < 0 && errno == EINTR);
        return n > 0;
    }
    void Address(bool remote, std::string& ip, int& port) const {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        int r = remote ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len)
                       : ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        char host[NI_MAXHOST] = "", serv[NI_MAXSERV] = "";
        if (r == 0 && ::getnameinfo(reinterpret_cast<sockaddr*>(&addr), len, host, sizeof host, serv, sizeof serv,
                                    NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
            ip = host;
            port = std::atoi(serv);
        }
    }
    int fd;
    int ioTimeout;
    Clock::time_point headDeadline;
    Clock::time_point deadline;
};

// The connection this worker thread serves (none outside process_and_close_socket, and for the
// raw answers), so the handlers can tell it that the headers are in.
thread_local DeadlineStream* currentStream = nullptr;

std::string PeerAddress(int fd) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    char host[NI_MAXHOST] = "";
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
        ::getnameinfo(reinterpret_cast<sockaddr*>(&addr), len, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0)
        return {};
    return host;
}

// Request bytes in, answer bytes out: a connection without a socket.
class MemoryStream : public httplib::Stream {
public:
    // Keeps a reference, not a copy, so the request string must outlive the stream.
    explicit MemoryStream(const std::string& in) : input(in) {}
    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override {
        // At the end of the input n is 0, which httplib takes as a peer that has closed, so a
        // cut-off request ends instead of waiting.
        size_t n = std::min(size, input.size() - pos);
        std::memcpy(ptr, input.data() + pos, n);
        pos += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        out.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 0;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 0;
    }
    socket_t socket() const override { return INVALID_SOCKET; }
    std::string out;

private:
    const std::string& input;
    size_t pos = 0;
};
}  // namespace

// httplib's server with our connection handling: the deadline stream, one request per
// connection, and bounds on the connections served at once, in all and from one address.
class GuardedServer : public httplib::Server {
public:
    explicit GuardedServer(const ContentServerOptions& o) : guarded(o) {
        // A worker for every connection allowed, plus spare ones that turn the rest away at once
        // while every allowed one is held.
        int workers = std::max(1, o.maxConnections) + SPARE_WORKERS;
        new_task_queue = [workers] { return new httplib::ThreadPool(static_cast<size_t>(workers)); };
        set_payload_max_length(std::size_t{64} * 1024);  // GET only: no request needs a body
    }
    std::string AnswerRaw(const std::string& request) {
        MemoryStream stream(request);
        bool closed = false;
        process_request(stream, true, closed, nullptr);
        return stream.out;
    }
    // httplib listens with a backlog of 5, which a burst of connections overflows (their connects
    // then wait for the kernel's retries, seconds): listening again sets the backlog asked for.
    void WidenBacklog() {
        if (guarded.listenBacklog > 0) ::listen(svr_sock_, guarded.listenBacklog);
    }

private:
    static constexpr int SPARE_WORKERS = 32;

    bool Admit(const std::string& client) {
        std::lock_guard<std::mutex> lock(admission);
        int& fromClient = perClient[client];
        if (active >= guarded.maxConnections || fromClient >= guarded.maxPerClient) {
            if (fromClient == 0) perClient.erase(client);
            return false;
        }
        ++active;
        ++fromClient;
        return true;
    }
    void Leave(const std::string& client) {
        std::lock_guard<std::mutex> lock(admission);
        --active;
        auto it = perClient.find(client);
        if (it != perClient.end() && --it->second <= 0) perClient.erase(it);
    }

    bool process_and_close_socket(socket_t sock) override {
        bool ok = true;
        const std::string client = PeerAddress(sock);
        if (!Admit(client)) {
            static const char BUSY_ANSWER[] =
                "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 5\r\nConnection: close\r\nRetry-After: 1\r\n\r\nbusy\n";
            auto by = Clock::now() + std::chrono::seconds(1);
            DeadlineStream stream(sock, guarded.ioTimeoutMs, by, by);
            stream.write(BUSY_ANSWER, sizeof BUSY_ANSWER - 1);
        } else {
            auto now = Clock::now();
            DeadlineStream stream(sock, guarded.ioTimeoutMs, now + std::chrono::seconds(guarded.headerSeconds),
                                  now + std::chrono::seconds(guarded.requestSeconds));
            currentStream = &stream;
            bool closed = false;
            ok = process_request(stream, true, closed, nullptr);
            currentStream = nullptr;
            Leave(client);
        }
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return ok;
    }
    ContentServerOptions guarded;
    std::mutex admission;
    int active = 0;
    std::map<std::string, int> perClient;
};

std::string HttpDate(std::time_t t) {
    // Names spelled out: strftime would follow the process locale.
    static const char* const DAY_NAMES[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const MONTH_NAMES[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm{};
    // gmtime_r fills a local struct; plain gmtime shares one buffer between the workers. A time of
    // 0 gives "Thu, 01 Jan 1970 00:00:00 GMT".
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", DAY_NAMES[tm.tm_wday], tm.tm_mday,
                  MONTH_NAMES[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

// Returns the real path for a request, or an empty string when it is refused. The text of the path
// is checked first, then the place it leads to once links are followed.
std::string ResolveUnderRoot(const std::string& root, const std::string& requestPath) {
    if (requestPath.empty() || requestPath[0] != '/' || requestPath.find('\0') != std::string::npos ||
        requestPath.find('\\') != std::string::npos)
        return {};
    std::string rel;
    std::stringstream parts(requestPath.substr(1));
    std::string seg;
    while (std::getline(parts, seg, '/')) {
        // Skipping empty parts turns "/words//a.tsv" into "words/a.tsv". It also keeps rel from
        // starting with a slash, which would make the join below drop the root.
        if (seg.empty()) continue;
        if (seg == "." || seg == "..") return {};
        if (!rel.empty()) rel += '/';
        rel += seg;
    }
    std::error_code ec;
    fs::path canonicalRoot = fs::canonical(root, ec);
    if (ec) return {};
    // The weak form accepts a path that does not exist, so a missing file is left for the caller
    // to notice.
    fs::path target = fs::weakly_canonical(canonicalRoot / rel, ec);
    if (ec) return {};
    // A link inside the folder may still point out of it.
    const auto& r = canonicalRoot.native();
    const auto& t = target.native();
    // The prefix alone is not enough: with the root /srv/content, the path /srv/content2/a starts
    // the same way, but its next character is not a slash.
    if (t != r && (t.size() <= r.size() || t.compare(0, r.size(), r) != 0 || t[r.size()] != '/')) return {};
    return t;
}

std::string ContentTypeFor(const std::string& path) {
    auto ext = fs::path(path).extension().string();
    if (ext == ".txt" || ext == ".tsv") return "text/plain; charset=utf-8";
    if (ext == ".json") return "application/json; charset=utf-8";
    if (ext == ".html") return "text/html; charset=utf-8";
    if (ext == ".png") return "image/png";
    if (ext == ".js") return "text/javascript; charset=utf-8";
    if (ext == ".wasm") return "application/wasm";
    if (ext == ".webmanifest") return "application/manifest+json";
    return "application/octet-stream";
}

// The server is built from the stored options, not from the moved-from parameter, so options must
// be declared before server in the class.
ContentServer::ContentServer(ContentServerOptions serverOptions)
    : options(std::move(serverOptions)), server(std::make_unique<GuardedServer>(options)) {}

ContentServer::~ContentServer() = default;

bool ContentServer::Bind(std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(options.root, ec)) {
        error = "the root " + options.root + " is not a folder";
        return false;
    }
    canonicalRoot = fs::canonical(options.root, ec).string();
    if (!options.site.empty()) {
        if (!fs::is_directory(options.site, ec)) {
            error = "the site " + options.site + " is not a folder";
            return false;
        }
        canonicalSite = fs::canonical(options.site, ec).string();
    }
    auto& svr = *server;

    svr.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (currentStream) currentStream->HeadersIn();
        if (options.slowMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options.slowMs));
        if (req.method != "GET") {
            res.status = 405;
            res.set_header("Allow", "GET");
            res.set_content("only GET is served\n", "text/plain; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (static_cast<long long>(req.ranges.size()) > options.maxRanges) {
            // httplib cuts every answer to the ranges asked for, this refusal too; the request
            // object is its own, not const, and dropping the ranges is the only way to stop it.
            const_cast<httplib::Request&>(req).ranges.clear();
            res.status = 416;
            res.set_content("at most " + std::to_string(options.maxRanges) + " range(s) a request\n",
                            "text/plain; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    svr.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        std::string file;
        std::error_code fileError;
        if (req.path == "/") {
            // The game asks for "/" only to read the server's clock; with a site it is the page.
            if (canonicalSite.empty()) {
                res.set_content("Gridverse content server\n", "text/plain; charset=utf-8");
                return;
            }
            file = canonicalSite + "/index.html";
        } else {
            file = options.missing ? "" : ResolveUnderRoot(canonicalRoot, req.path);
            if ((file.empty() || !fs::is_regular_file(file, fileError)) && !canonicalSite.empty())
                file = ResolveUnderRoot(canonicalSite, req.path);
        }
        if (file.empty() || !fs::is_regular_file(file, fileError)) {
            res.status = 404;
            res.set_content("not found\n", "text/plain; charset=utf-8");
            return;
        }
        // The browser build's large files have Brotli copies beside them (name.br): sent as they are
        // to a browser that takes them.
        std::string type = ContentTypeFor(file);
        bool brotli = false;
        if (!canonicalSite.empty() && file.compare(0, canonicalSite.size(), canonicalSite) == 0 &&
            req.get_header_value("Accept-Encoding").find("br") != std::string::npos &&
            fs::is_regular_file(file + ".br", fileError)) {
            file += ".br";
            brotli = true;
        }
        // A browser revalidating its copy (the service worker's, with no-cache) gets 304 for an
        // unchanged file instead of the whole file again.
        std::string modified;
        if (!canonicalSite.empty()) {
            struct stat st {};
            if (::stat(file.c_str(), &st) == 0) {
                modified = HttpDate(st.st_mtime);
                res.set_header("Last-Modified", modified);
                if (req.get_header_value("If-Modified-Since") == modified) {
                    res.status = 304;
                    res.set_header("Cache-Control", "no-cache");
                    return;
                }
            }
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream body;
        body << in.rdbuf();
        if (!in.good() && !in.eof()) {
            res.status = 500;
            res.set_content("cannot read the file\n", "text/plain; charset=utf-8");
            return;
        }
        std::string content = body.str();
        if (options.garbage) {
            // Bytes that are no UTF-8 and hold no line break, so no reader can take a word from them.
            content.assign(64, '\0');
            for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(0xC0 + (i * 7) % 0x3F);
            content[0] = static_cast<char>(0xFF);
        }
        res.set_content(content, type.c_str());
        res.set_header("Cache-Control", "no-cache");
        if (brotli) {
            res.set_header("Content-Encoding", "br");
            res.set_header("Vary", "Accept-Encoding");
        }
        if (options.fileStatus != 0) res.status = options.fileStatus;
    });

    svr.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) res.set_content(std::to_string(res.status) + "\n", "text/plain; charset=utf-8");
    });

    svr.set_post_routing_handler([this](const httplib::Request&, httplib::Response& res) {
        if (!options.noDate) res.set_header("Date", options.fixedDate.empty() ? HttpDate(std::time(nullptr)) : options.fixedDate);
    });

    if (options.port == 0) {
        port = svr.bind_to_any_port(options.host);
        if (port <= 0) {
            error = "cannot bind a port on " + options.host;
            return false;
        }
    } else {
        if (!svr.bind_to_port(options.host, options.port)) {
            error = "cannot bind " + options.host + ":" + std::to_string(options.port) + " (in use?)";
            return false;
        }
        port = options.port;
    }
    static_cast<GuardedServer&>(svr).WidenBacklog();
    return true;
}

// Blocks until the server stops. runEntered is set before stopRequested is read, and Stop does the
// reverse, so at least one side notices the other. A stop that came first makes this return true
// without listening.
bool ContentServer::Run() {
    runEntered = true;
    bool ok = stopRequested || server->listen_after_bind();
    // Lets Stop leave its waiting loop when listening failed at once or was skipped.
    runEnded = true;
    return ok;
}

std::string ContentServer::AnswerRaw(const std::string& request) {
    // The cast holds because the constructor creates a GuardedServer.
    return static_cast<GuardedServer&>(*server).AnswerRaw(request);
}

void ContentServer::Stop() {
    stopRequested = true;
    // httplib drops a stop that comes before its accept loop runs.
    while (runEntered && !runEnded && !server->is_running()) std::this_thread::yield();
    server->stop();
}

}  // namespace Quillhaven::Tools
