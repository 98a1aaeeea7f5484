#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/local/LocalGameServices.h"

namespace Engine::Local {

// Saved games as files in the cloud folder, one file per saved game name. Every answer arrives on
// a later frame; opening needs a signed-in player when sign-in services are given.
class LocalSavedGames : public ISavedGames, public std::enable_shared_from_this<LocalSavedGames> {
public:
    LocalSavedGames(std::shared_ptr<LocalPlatformSettings> settings, std::shared_ptr<LocalGameServices> signIn = nullptr);

    void OpenWithAutomaticConflictResolution(const std::string& name,
                                             std::function<void(SavedGamePtr, std::string error)> callback) override;
    void ReadSavedGameData(SavedGamePtr game, std::function<void(SavedGamePtr, Bytes, std::string error)> callback) override;
    void WriteSavedGameData(SavedGamePtr game, Bytes data,
                            std::function<void(SavedGamePtr, std::string error)> callback) override;

    // The file that holds a saved game of that name.
    std::string PathOf(const std::string& name) const;
    // Every handle given out reports closed from now on (the toolkit dropped its session).
    void CloseOpenGames();
    LocalPlatformSettings& Settings() { return *settings; }

private:
    std::shared_ptr<LocalPlatformSettings> settings;
    std::shared_ptr<LocalGameServices> signIn;
    std::vector<std::weak_ptr<ISavedGame>> handed;
};

// Both stand-ins on one settings object, installed as the platform's game services and saved games.
struct LocalGameServicesInstall {
    std::shared_ptr<LocalPlatformSettings> settings;
    std::shared_ptr<LocalGameServices> gameServices;
    std::shared_ptr<LocalSavedGames> savedGames;
};
LocalGameServicesInstall InstallLocalGameServices(LocalPlatformSettings settings);

}  // namespace Engine::Local
