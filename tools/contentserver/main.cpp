// contentserver: serves a folder read-only on 127.0.0.1 for local play and tests.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "ContentServer.h"

using Quillhaven::Tools::ContentServer;
using Quillhaven::Tools::ContentServerOptions;

namespace {

int Usage() {
    std::cerr << "usage: contentserver --root DIR [--site DIR] [--port N] [--missing] [--no-date] [--slow MS] [--garbage]\n"
                 "                     [--status CODE] [--fixed-date \"Thu, 31 Dec 2026 15:30:00 GMT\"]\n"
                 "  --site DIR    also serve the browser build's files from DIR (\"/\" is its page)\n"
                 "  --port N      port on 127.0.0.1 (default 8787; 0 picks a free one, printed on start)\n"
                 "  --missing     every file answers 404\n"
                 "  --no-date     no Date header\n"
                 "  --slow MS     wait MS milliseconds before every answer\n"
                 "  --garbage     every file's body is bytes that are no text\n"
                 "  --status CODE every file answers with this status instead of 200 (its body kept)\n"
                 "  --fixed-date  send this Date header instead of the clock's\n";
    return 2;
}

// Takes digits only, so a sign or a space is refused. The limit of nine digits keeps the value at
// 999999999 or less, which fits an int, so stoi cannot throw. On failure out keeps its old value.
bool ParseInt(const std::string& s, int lo, int hi, int& out) {
    if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    int v = std::stoi(s);
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ContentServerOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moving i on here keeps the loop from reading the value as an option of its own. Whatever
        // comes next is taken, so "--root --missing" makes the folder "--missing".
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--root") {
            const char* v = value();
            if (!v) return Usage();
            options.root = v;
        } else if (a == "--site") {
            const char* v = value();
            if (!v) return Usage();
            options.site = v;
        } else if (a == "--port") {
            const char* v = value();
            if (!v || !ParseInt(v, 0, 65535, options.port)) return Usage();
        } else if (a == "--slow") {
            const char* v = value();
            if (!v || !ParseInt(v, 0, 600000, options.slowMs)) return Usage();
        } else if (a == "--status") {
            const char* v = value();
            if (!v || !ParseInt(v, 100, 599, options.fileStatus)) return Usage();
        } else if (a == "--fixed-date") {
            const char* v = value();
            if (!v) return Usage();
            options.fixedDate = v;
        } else if (a == "--missing") {
            options.missing = true;
        } else if (a == "--no-date") {
            options.noDate = true;
        } else if (a == "--garbage") {
            options.garbage = true;
        } else {
            return Usage();
        }
    }
    // Checked after the loop because the options may come in any order.
    if (options.root.empty()) return Usage();

    // The stop signals are taken by this thread with sigwait, blocked in every other, so one that
    // comes while the server is still starting is not lost.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Has to come before the serving thread is started: a new thread inherits the mask of the one
    // that creates it. A blocked signal stays pending until sigwait takes it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    ContentServer server(options);
    std::string error;
    if (!server.Bind(error)) {
        std::cerr << "contentserver: " << error << "\n";
        return 1;
    }
    // Printed after Bind, since with --port 0 the number is not known before. endl flushes, so a
    // script reading through a pipe gets the address at once.
    std::cout << "contentserver: serving " << options.root << " on http://" << options.host << ":" << server.Port() << std::endl;
    // Written by the serving thread and read here only after join, so it needs no lock.
    bool ok = true;
    std::thread serving([&] {
        ok = server.Run();
        // Sent to the process, since raise would aim it at this thread, where it is blocked and
        // sigwait in main would not see it. After an ordinary stop it is sent as well and just
        // stays pending, so the exit code still comes from ok.
        kill(getpid(), SIGTERM);  // wakes the wait below when serving fails by itself
    });
    int received = 0;
    sigwait(&stopSignals, &received);
    server.Stop();
    serving.join();
    return ok ? 0 : 1;
}
