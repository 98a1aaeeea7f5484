#pragma once
#include <atomic>
#include <ctime>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace Quillhaven::Tools {

struct ContentServerOptions {
    std::string root;
    // The browser build's files (page, program, manifest, service worker), served beside the
    // content from the same origin; "/" is then its index.html. Empty: none.
    std::string site;
    std::string host = "127.0.0.1";
    int port = 8787;  // 0 picks a free port
    // Misbehaviour on purpose, for tests of the game's fallbacks.
    bool missing = false;   // every file answers 404 ("/" still answers, with its Date)
    bool noDate = false;    // no Date header on any answer
    int slowMs = 0;         // wait this long before every answer
    bool garbage = false;   // every file's body is replaced by bytes that are no text
    std::string fixedDate;  // a Date header text to send instead of the clock's
    int fileStatus = 0;     // every file answers with this status (and its body) instead of 200
    // Slow or stalled clients must not take the server. Every read and write has a time-out
    // (ioTimeoutMs without a byte cuts an idle client), the request line and headers must be in
    // within headerSeconds (a dribbler is cut there), a whole exchange must be over within
    // requestSeconds, and one request is served per connection. At most maxConnections are served
    // at once, and at most maxPerClient from one client address, so a crowd from one address
    // cannot shut out the others: more are refused at once with 503. Connections wait in a
    // backlog of listenBacklog while the workers take them.
    int ioTimeoutMs = 2000;
    int headerSeconds = 3;
    int requestSeconds = 10;
    int maxConnections = 256;
    int maxPerClient = 16;
    int listenBacklog = 1024;
    // Ranges a request may ask for; more are refused with 416. Each range of a multi-range answer
    // is built in memory, so a short request naming the same big range many times would cost the
    // server that many copies of the file.
    int maxRanges = 1;
};

// The HTTP Date form (RFC 1123, GMT) of a time.
std::string HttpDate(std::time_t t);
// The file under root that a request path names, or "" when the path must not be served: not
// absolute, "." or ".." segments, NUL bytes, or a target outside the root (symbolic links included).
std::string ResolveUnderRoot(const std::string& root, const std::string& requestPath);
std::string ContentTypeFor(const std::string& path);

// A read-only static file server on one loopback address: GET only, no folder listings.
class ContentServer {
public:
    explicit ContentServer(ContentServerOptions options);
    ~ContentServer();
    // Binds the port; false with a message when the root is no folder or the port is taken.
    bool Bind(std::string& error);
    int Port() const { return port; }
    // Serves until Stop(); returns false when serving failed.
    bool Run();
    // Ends Run from any thread, also before Run listens (not from a signal handler: it may wait).
    void Stop();
    // Answers raw request bytes as a connection would get them, without a socket (after Bind):
    // the fuzz target and tests of the request parsing.
    std::string AnswerRaw(const std::string& request);

private:
    ContentServerOptions options;
    std::string canonicalRoot, canonicalSite;
    std::unique_ptr<httplib::Server> server;
    int port = 0;
    std::atomic<bool> runEntered{false}, runEnded{false}, stopRequested{false};
};

}  // namespace Quillhaven::Tools
