#include "platform/local/LocalSavedGames.h"

#include <filesystem>

#include "engine/FileSystem.h"

namespace Engine::Local {
namespace {
struct LocalSavedGame : ISavedGame {
    std::string name;
    std::string path;
    bool open = true;
    std::string Name() const override { return name; }
    bool IsOpen() const override { return open; }
};

// Null for a null handle or one made by another ISavedGame implementation; the read and write
// paths report both as not open.
std::shared_ptr<LocalSavedGame> AsLocal(const SavedGamePtr& game) { return std::dynamic_pointer_cast<LocalSavedGame>(game); }

// Replaces both kinds of slash so a name cannot add folder levels: "slot/1" becomes "slot_1".
std::string FileNameOf(const std::string& name) {
    std::string s = name;
    for (char& c : s)
        if (c == '/' || c == '\\') c = '_';
    return s;
}
}  // namespace

LocalSavedGames::LocalSavedGames(std::shared_ptr<LocalPlatformSettings> s, std::shared_ptr<LocalGameServices> in)
    : settings(std::move(s)), signIn(std::move(in)) {}

std::string LocalSavedGames::PathOf(const std::string& name) const {
    return (std::filesystem::path(settings->cloudDir) / FileNameOf(name)).string();
}

void LocalSavedGames::CloseOpenGames() {
    // The caller holds the same object, so clearing the flag here shows in its IsOpen(). Handles
    // already released fail to lock and are skipped.
    for (auto& w : handed)
        if (auto g = AsLocal(w.lock())) g->open = false;
    handed.clear();
}

void LocalSavedGames::OpenWithAutomaticConflictResolution(const std::string& name,
                                                          std::function<void(SavedGamePtr, std::string)> callback) {
    // A weak reference, so a waiting answer does not keep this object alive. If the object is gone
    // by then, the callback is never called.
    std::weak_ptr<LocalSavedGames> self = weak_from_this();
    AnswerLater(settings->answerFrames, [self, name, callback] {
        auto me = self.lock();
        if (!me || !callback) return;
        // Checked when the answer is due, not when the request was made, so a switch or sign-in
        // changed in between counts.
        if (me->settings->failOpen) return callback(nullptr, "The saved game could not be opened (GV_FAIL_OPEN)");
        if (me->signIn && !me->signIn->IsInitialized()) return callback(nullptr, "The player is not signed in");
        std::error_code ec;
        // The error_code overload reports failure without throwing, and a folder that already
        // exists is no error.
        std::filesystem::create_directories(me->settings->cloudDir, ec);
        if (ec) return callback(nullptr, "The cloud folder " + me->settings->cloudDir + " cannot be made: " + ec.message());
        auto game = std::make_shared<LocalSavedGame>();
        game->name = name;
        game->path = me->PathOf(name);
        me->handed.push_back(game);
        callback(game, "");
    });
}

void LocalSavedGames::ReadSavedGameData(SavedGamePtr game, std::function<void(SavedGamePtr, Bytes, std::string)> callback) {
    std::weak_ptr<LocalSavedGames> self = weak_from_this();
    AnswerLater(settings->answerFrames, [self, game, callback] {
        auto me = self.lock();
        if (!me || !callback) return;
        auto local = AsLocal(game);
        if (me->settings->failRead) return callback(game, {}, "The saved game could not be read (GV_FAIL_READ)");
        if (!local || !local->open) return callback(game, {}, "The saved game is not open");
        // Empty bytes with an empty error: a new slot is a successful read, which the caller can
        // tell from a failed one.
        if (!FileSystem::Exists(local->path)) return callback(game, {}, "");  // opened but never written
        // No saved game of the phone's service is larger than a few megabytes: a bigger file is
        // no save, and is moved aside unread (the next write then makes a fresh slot).
        auto size = FileSystem::SizeOf(local->path);
        // A file of exactly the cap is still read. When the size is unknown, the cap passed to
        // ReadAllText still applies.
        if (size && *size > FileSystem::MaxDataFileBytes()) {
            std::string aside = FileSystem::MoveAside(local->path);
            return callback(game, {},
                            "The cloud file " + local->path + " is " + std::to_string(*size) + " bytes, larger than the " +
                                std::to_string(FileSystem::MaxDataFileBytes()) + " read" +
                                (aside.empty() ? std::string() : "; it is moved aside as " + aside));
        }
        std::string whyNot;
        auto text = FileSystem::ReadAllText(local->path, FileSystem::MaxDataFileBytes(), &whyNot);
        if (!text) return callback(game, {}, "The cloud file " + local->path + " cannot be read: " + whyNot);
        callback(game, Bytes(text->begin(), text->end()), "");
    });
}

void LocalSavedGames::WriteSavedGameData(SavedGamePtr game, Bytes data, std::function<void(SavedGamePtr, std::string)> callback) {
    // The bytes are committed at once, as the phone's service takes them over and finishes the
    // upload even when the app quits right after (the save at quit); only the answer comes later.
    std::string error;
    auto local = AsLocal(game);
    // The order matters: the file is written in the last condition, so a simulated failure or a
    // closed handle leaves the old contents untouched.
    if (settings->failWrite)
        error = "The saved game could not be written (GV_FAIL_WRITE)";
    else if (!local || !local->open)
        error = "The saved game is not open";
    else if (!FileSystem::WriteAllText(local->path, std::string(data.begin(), data.end())))
        error = "The cloud file " + local->path + " cannot be written";
    std::weak_ptr<LocalSavedGames> self = weak_from_this();
    AnswerLater(settings->answerFrames, [self, game, error, callback] {
        if (!self.lock()) return;
        if (callback) callback(game, error);
    });
}

LocalGameServicesInstall InstallLocalGameServices(LocalPlatformSettings s) {
    LocalGameServicesInstall install;
    install.settings = std::make_shared<LocalPlatformSettings>(std::move(s));
    install.gameServices = std::make_shared<LocalGameServices>(install.settings);
    // Given the same sign-in object that is installed below, so SignOut() there makes later opens
    // fail here.
    install.savedGames = std::make_shared<LocalSavedGames>(install.settings, install.gameServices);
    Platform::SetGameServices(install.gameServices);
    Platform::SetSavedGames(install.savedGames);
    return install;
}

}  // namespace Engine::Local
