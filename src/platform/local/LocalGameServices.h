#pragma once
#include <memory>
#include <string>

#include "engine/PhoneToolkit.h"

namespace Engine::Local {

// How the desktop stand-ins for the game services behave. Tests change the fields of the shared
// object at any time; the game reads them from the environment:
//   GV_CLOUD_DIR       folder of the "cloud" saved games (default: <persistent data>/cloud);
//                      two installs pointed at one folder act like two phones of one player
//   GV_FAIL_SIGNIN, GV_FAIL_OPEN, GV_FAIL_READ, GV_FAIL_WRITE   "1" (or true/yes/on) makes that
//                      request answer with an error
//   GV_CLOUD_ANSWER_FRAMES   frames until an answer arrives (default 1)
struct LocalPlatformSettings {
    std::string cloudDir;
    bool failSignIn = false;
    bool failOpen = false;
    bool failRead = false;
    bool failWrite = false;
    int answerFrames = 1;

    static LocalPlatformSettings FromEnvironment();
};

// Sign-in that answers on a later frame, succeeding unless told to fail. The player stays signed
// in for the rest of the run.
class LocalGameServices : public IGameServices, public std::enable_shared_from_this<LocalGameServices> {
public:
    explicit LocalGameServices(std::shared_ptr<LocalPlatformSettings> settings);
    bool IsInitialized() override { return signedIn; }
    void Initialize() override;
    // Forgets the sign-in (the player signed out in the system settings).
    void SignOut() { signedIn = false; }
    LocalPlatformSettings& Settings() { return *settings; }

private:
    std::shared_ptr<LocalPlatformSettings> settings;
    bool signedIn = false;
};

// Runs `answer` after the given number of frames, from the scene's task runner.
void AnswerLater(int frames, std::function<void()> answer);

}  // namespace Engine::Local
