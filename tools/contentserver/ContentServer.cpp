#include "ContentServer.h"

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace Quillhaven::Tools {

namespace fs = std::filesystem;

std::string HttpDate(std::time_t t) {
    // Names spelled out: strftime would follow the process locale.
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[tm.tm_wday], tm.tm_mday, kMonths[tm.tm_mon],
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

std::string ResolveUnderRoot(const std::string& root, const std::string& requestPath) {
    if (requestPath.empty() || requestPath[0] != '/' || requestPath.find('\0') != std::string::npos ||
        requestPath.find('\\') != std::string::npos)
        return {};
    std::string rel;
    std::stringstream parts(requestPath.substr(1));
    std::string seg;
    while (std::getline(parts, seg, '/')) {
        if (seg.empty()) continue;
        if (seg == "." || seg == "..") return {};
        if (!rel.empty()) rel += '/';
        rel += seg;
    }
    std::error_code ec;
    fs::path canonicalRoot = fs::canonical(root, ec);
    if (ec) return {};
    fs::path target = fs::weakly_canonical(canonicalRoot / rel, ec);
    if (ec) return {};
    // A link inside the folder may still point out of it.
    auto r = canonicalRoot.native(), t = target.native();
    if (t != r && (t.size() <= r.size() || t.compare(0, r.size(), r) != 0 || t[r.size()] != '/')) return {};
    return t;
}

std::string ContentTypeFor(const std::string& path) {
    auto ext = fs::path(path).extension().string();
    if (ext == ".txt" || ext == ".tsv") return "text/plain; charset=utf-8";
    if (ext == ".json") return "application/json; charset=utf-8";
    if (ext == ".html") return "text/html; charset=utf-8";
    if (ext == ".png") return "image/png";
    return "application/octet-stream";
}

ContentServer::ContentServer(ContentServerOptions options)
    : options_(std::move(options)), server_(std::make_unique<httplib::Server>()) {}

ContentServer::~ContentServer() = default;

bool ContentServer::Bind(std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(options_.root, ec)) {
        error = "the root " + options_.root + " is not a folder";
        return false;
    }
    canonicalRoot_ = fs::canonical(options_.root, ec).string();
    auto& svr = *server_;

    svr.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (options_.slowMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options_.slowMs));
        if (req.method != "GET") {
            res.status = 405;
            res.set_header("Allow", "GET");
            res.set_content("only GET is served\n", "text/plain; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    svr.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/") {
            // The game asks for "/" only to read the server's clock.
            res.set_content("Gridverse content server\n", "text/plain; charset=utf-8");
            return;
        }
        std::string file = ResolveUnderRoot(canonicalRoot_, req.path);
        std::error_code fileError;
        if (file.empty() || !fs::is_regular_file(file, fileError) || options_.missing) {
            res.status = 404;
            res.set_content("not found\n", "text/plain; charset=utf-8");
            return;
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
        if (options_.garbage) {
            // Bytes that are no UTF-8 and hold no line break, so no reader can take a word from them.
            content.assign(64, '\0');
            for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(0xC0 + (i * 7) % 0x3F);
            content[0] = static_cast<char>(0xFF);
        }
        res.set_content(content, ContentTypeFor(file).c_str());
        res.set_header("Cache-Control", "no-cache");
    });

    svr.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) res.set_content(std::to_string(res.status) + "\n", "text/plain; charset=utf-8");
    });

    svr.set_post_routing_handler([this](const httplib::Request&, httplib::Response& res) {
        if (!options_.noDate)
            res.set_header("Date", options_.fixedDate.empty() ? HttpDate(std::time(nullptr)) : options_.fixedDate);
    });

    if (options_.port == 0) {
        port_ = svr.bind_to_any_port(options_.host);
        if (port_ <= 0) {
            error = "cannot bind a port on " + options_.host;
            return false;
        }
    } else {
        if (!svr.bind_to_port(options_.host, options_.port)) {
            error = "cannot bind " + options_.host + ":" + std::to_string(options_.port) + " (in use?)";
            return false;
        }
        port_ = options_.port;
    }
    return true;
}

bool ContentServer::Run() {
    runEntered_ = true;
    bool ok = stopRequested_ || server_->listen_after_bind();
    runEnded_ = true;
    return ok;
}

void ContentServer::Stop() {
    stopRequested_ = true;
    // httplib drops a stop that comes before its accept loop runs.
    while (runEntered_ && !runEnded_ && !server_->is_running()) std::this_thread::yield();
    server_->stop();
}

}  // namespace Quillhaven::Tools
