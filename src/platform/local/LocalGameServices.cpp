/*
 * Answers sign-in requests after a delay counted in frames, with the delay and the failures set by
 * the environment. Initialize hands its answer to AnswerLater, which runs it as a task of the
 * current scene. The answer reads the shared settings when it runs, so a flag changed in the
 * meantime still counts.
 */
#include "platform/local/LocalGameServices.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/FileSystem.h"
#include "engine/Scene.h"
#include "engine/Task.h"

namespace Engine::Local {
namespace {
bool Flag(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return false;
    std::string s(v);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s == "1" || s == "true" || s == "yes" || s == "on";
}

// Waits at least one frame even for a zero or negative count. The arguments come by value because
// the coroutine keeps using them after its caller has returned.
Task AnswerTask(int frames, std::function<void()> answer) {
    for (int i = 0; i < std::max(frames, 1); ++i) co_await WaitFrame();
    answer();
}
}  // namespace

void AnswerLater(int frames, std::function<void()> answer) {
    Scene::Current().Tasks().Start(AnswerTask(frames, std::move(answer)));
}

LocalPlatformSettings LocalPlatformSettings::FromEnvironment() {
    LocalPlatformSettings s;
    const char* dir = std::getenv("GV_CLOUD_DIR");
    s.cloudDir = dir && *dir ? dir : FileSystem::PathInData("cloud");
    s.failSignIn = Flag("GV_FAIL_SIGNIN");
    s.failOpen = Flag("GV_FAIL_OPEN");
    s.failRead = Flag("GV_FAIL_READ");
    s.failWrite = Flag("GV_FAIL_WRITE");
    // Text that is not a number gives 0 from atoi and so ends up as 1 frame.
    if (const char* frames = std::getenv("GV_CLOUD_ANSWER_FRAMES")) s.answerFrames = std::max(1, std::atoi(frames));
    return s;
}

LocalGameServices::LocalGameServices(std::shared_ptr<LocalPlatformSettings> s) : settings(std::move(s)) {}

void LocalGameServices::Initialize() {
    std::weak_ptr<LocalGameServices> self = weak_from_this();
    AnswerLater(settings->answerFrames, [self] {
        auto me = self.lock();
        if (!me) return;
        if (me->settings->failSignIn) {
            me->onUserLoginFailed.Invoke();
            return;
        }
        // Set before the event, so a handler that asks IsInitialized() already gets true.
        me->signedIn = true;
        me->onUserLoginSucceeded.Invoke();
    });
}

}  // namespace Engine::Local
