// The daily files are static: any web server can serve them. This runs the load against Debian's
// nginx on a loopback port with a configuration written here, as docs/content-server.md describes.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <memory>
#include <thread>

#include "ContentServerProcess.h"
#include "Harness.h"
#include "engine/Http.h"
#include "engine/Scene.h"
#include "foundation/TaskRunner.h"
#include "framework/PopupMgr.h"
#include "platform/net/CurlHttpBackend.h"
#include "quiz/DailyCommonsensePopup.h"
#include "scene/Art.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"

using namespace Engine;
using namespace Engine::Testing;
using namespace Quillhaven;
using Quillhaven::Crossword::DailyFile::FormatDay;
using Quillhaven::Crossword::UI::DailyCommonsensePopup;

namespace {

int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

bool Listening(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

// nginx in the foreground, one process, everything under a temporary prefix.
class Nginx {
public:
    Nginx(const std::string& prefix, const std::string& root) : port(FreePort()) {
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
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid = -1;
        for (int i = 0; pid > 0 && i < 2000000 && !Listening(port); ++i) std::this_thread::yield();
    }
    ~Nginx() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    Nginx(const Nginx&) = delete;
    Nginx& operator=(const Nginx&) = delete;
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    bool Running() const { return pid > 0 && Listening(port); }

private:
    int port;
    pid_t pid = -1;
};

TEST(DailyWordOnNginx, TheStaticFilesAndTheDateHeaderOfAnyWebServerWillDo) {
    Harness h;
    // The flag and the URL are process-wide: put them back however the test ends.
    struct Restore {
        ~Restore() {
            DailyCommonsensePopup::SetBaseUrl(BuildSettings::CONTENT_BASE_URL);
            DailyCommonsensePopup::READY_TO_DAY_COMMONSENSE_AND_NOT_GET_TODAY_REWARD = false;
        }
    } restore;
    Http::SetBackend(std::make_unique<Net::CurlHttpBackend>());
    DailyCommonsensePopup::READY_TO_DAY_COMMONSENSE_AND_NOT_GET_TODAY_REWARD = false;
    Art::RegisterAll(0.5f);
    Node* root = Scene::Current().CreateRoot("Main");
    root->AddComponent<Canvas>();
    root->SetActive(false);
    static MainScene ms;
    ms = MainScene{};
    ms.root = root;
    ms.popupHolder = Kit::Stretch(root, "Popups");
    Node* managers = root->CreateChild("Managers");
    ms.popupMgr = managers->AddComponent<Popups::PopupMgr>();
    managers->AddComponent<TaskRunner>();
    BuildDailyCommonsensePopup(ms);
    root->SetActive(true);
    auto* popup = dynamic_cast<DailyCommonsensePopup*>(ms.popupMgr->popups.front());

    DailyTest::DailyFolder folder;
    DailyTest::DailyFolder nginxHome;  // configuration, logs and temporary files
    std::string prefix = nginxHome.Root();
    std::filesystem::create_directories(prefix + "/tmp");
    Nginx nginx(prefix, folder.Root());
    ASSERT_TRUE(nginx.Running()) << "nginx did not start (installed by scripts/install-deps)";
    DailyCommonsensePopup::SetBaseUrl(nginx.Url() + "/");
    auto pump = [&](const TaskHandle& t) {
        for (int i = 0; i < 20000000 && !t.IsDone(); ++i) {
            h.Step();
            std::this_thread::yield();
        }
        return t.IsDone();
    };

    // The server's clock decides the day; the files are written for the days it names.
    ASSERT_TRUE(pump(TaskRunner::StartStaticTask(popup->LoadTodayDate())));
    ASSERT_TRUE(popup->IsLoadTodayDate());
    for (int i = 0; i < 8; ++i) {
        if (i == 3) continue;
        std::string day = FormatDay(popup->TodayKoreaDateTime - std::chrono::days{i});
        folder.Day(day, "낱말" + day + "\r\n풀이입니다.\r\n");
    }
    ASSERT_TRUE(pump(TaskRunner::StartStaticTask(popup->LoadCommonSenseAsync())));

    ASSERT_EQ(popup->MaxPage(), 7);
    std::string today = popup->TodayKoreaDateToString();
    EXPECT_EQ(popup->dailyCommonsenses.back().date, today);
    EXPECT_EQ(popup->dailyCommonsenses.back().word, "낱말" + today);
    EXPECT_EQ(popup->dailyCommonsenses.back().meaning, "풀이입니다.\n");
    EXPECT_LT(popup->dailyCommonsenses.front().date, popup->dailyCommonsenses.back().date);
    EXPECT_TRUE(DailyCommonsensePopup::READY_TO_DAY_COMMONSENSE_AND_NOT_GET_TODAY_REWARD);
}

}  // namespace
