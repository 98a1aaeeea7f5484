// The daily files are static: any web server can serve them. This runs the load against Debian's
// nginx on a loopback port with a configuration written here, as docs/content-server.md describes.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "DailyWordFixture.h"
#include "LoopbackPort.h"
#include "daily/DailyCommonsensePopup.h"

using Engine::Testing::FreeLoopbackPort;
using Engine::Testing::IsListening;
using Quillhaven::Crossword::DailyFile::FormatDay;

namespace {

// nginx in the foreground, one process, everything under a temporary prefix.
class Nginx {
public:
    // Starts a real nginx for one test and checks that the daily popup can load its days from
    // plain static files. The constructor writes the configuration, spawns the server and yields
    // until the port answers; it reports no failure itself, so the caller asks Running() before
    // using Url(). The test depends on its order: start the server, point the popup at it, load
    // the date, write files for the days counted back from that date, and only then load the
    // words. The destructor stops the server.
    Nginx(const std::string& prefix, const std::string& root) : port(FreeLoopbackPort()) {
        std::string conf = prefix + "/nginx.conf";
        std::ofstream(conf)
            << "daemon off;\nmaster_process off;\nworker_processes 1;\npid " << prefix << "/nginx.pid;\n"
            << "error_log " << prefix << "/error.log;\nevents {}\nhttp {\n"
            << "  access_log off;\n  client_body_temp_path " << prefix << "/tmp;\n  proxy_temp_path " << prefix
            << "/tmp;\n  fastcgi_temp_path " << prefix << "/tmp;\n  uwsgi_temp_path " << prefix << "/tmp;\n"
            << "  scgi_temp_path " << prefix << "/tmp;\n"
            << "  server {\n    listen 127.0.0.1:" << port << ";\n    root " << root << ";\n"
            << "    location = / { default_type text/plain; return 200 \"ok\\n\"; }\n"
            << "    location /crossword/ { charset utf-8; default_type text/plain; add_header Cache-Control no-cache; }\n"
            << "  }\n}\n";
        std::vector<std::string> args{"/usr/sbin/nginx", "-p", prefix, "-e", prefix + "/error.log", "-c", conf};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // posix_spawn returns an error number and may leave pid unspecified, so a failure becomes
        // -1, which the loop below, Running() and the destructor read as no process.
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid = -1;
        for (int i = 0; pid > 0 && i < 2000000 && !IsListening(port); ++i) std::this_thread::yield();
    }
    // A pid of 0 or -1 must not reach kill(): 0 would signal the test's own process group and -1
    // every process it may signal. waitpid then reaps the child so that no zombie stays behind.
    ~Nginx() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    Nginx(const Nginx&) = delete;
    Nginx& operator=(const Nginx&) = delete;
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    bool Running() const { return pid > 0 && IsListening(port); }

private:
    int port;
    pid_t pid = -1;
};

class DailyWordOnNginx : public DailyTest::DailyWordFixture {};

TEST_F(DailyWordOnNginx, TheStaticFilesAndTheDateHeaderOfAnyWebServerWillDo) {
    DailyCommonsensePopup* popup = Popup();
    DailyTest::DailyFolder folder;
    DailyTest::DailyFolder nginxHome;  // configuration, logs and temporary files
    std::string prefix = nginxHome.Root();
    std::filesystem::create_directories(prefix + "/tmp");
    // Declared after both folders, so it is destroyed first: the server is gone before the objects
    // that own its files go.
    Nginx nginx(prefix, folder.Root());
    ASSERT_TRUE(nginx.Running()) << "nginx did not start (installed by scripts/install-deps)";
    DailyCommonsensePopup::SetBaseUrl(nginx.Url() + "/");

    // The server's clock decides the day; the files are written for the days it names.
    ASSERT_TRUE(RunTask(popup->LoadTodayDate()));
    ASSERT_TRUE(popup->IsLoadTodayDate());
    // Files are written for 0, 1, 2, 4, 5, 6 and 7 days back. The gap at 3 shows that a missing
    // day is passed over, which leaves the 7 pages expected below.
    for (int i = 0; i < 8; ++i) {
        if (i == 3) continue;
        std::string day = FormatDay(popup->TodayKoreaDateTime - std::chrono::days{i});
        folder.Day(day, "낱말" + day + "\r\n풀이입니다.\r\n");
    }
    ASSERT_TRUE(RunTask(popup->LoadCommonSenseAsync()));

    ASSERT_EQ(popup->MaxPage(), 7);
    std::string today = popup->TodayKoreaDateToString();
    EXPECT_EQ(popup->dailyCommonsenses.back().date, today);
    EXPECT_EQ(popup->dailyCommonsenses.back().word, "낱말" + today);
    // The CRLF written to the file comes back as a single LF.
    EXPECT_EQ(popup->dailyCommonsenses.back().meaning, "풀이입니다.\n");
    EXPECT_LT(popup->dailyCommonsenses.front().date, popup->dailyCommonsenses.back().date);
    EXPECT_TRUE(DailyCommonsensePopup::READY_TO_DAY_COMMONSENSE_AND_NOT_GET_TODAY_REWARD);
}

}  // namespace
