/*
 * Carries sign-in and the opening, reading and writing of one cloud save over services that answer
 * through callbacks. Initialized starts the sign-in and the two login events bring its answer;
 * OpenSavedGame then fetches the handle kept in mySavedGame, without which ReadSavedGame and
 * WriteSavedGame answer false. IsOpenProcessing and IsWriteProcessing go up just before a request
 * and down first thing in its answer, so a second open or write in between is refused rather than
 * queued. KeepCopy uses a handle of its own and shares none of this state.
 */
#include "persistence/GPGSMgr.h"

#include <ctime>

#include "engine/Log.h"

using Engine::Log;
using Engine::Platform::GameServices;
using Engine::Platform::SavedGames;

GPGSMgr::GPGSMgr() { Subscribe(); }

void GPGSMgr::Subscribe() {
    // Once per services object, also when the same one is met again after a reset.
    GameServices().onUserLoginSucceeded.Remove(this, &GPGSMgr::OnUserLoginSucceeded);
    GameServices().onUserLoginFailed.Remove(this, &GPGSMgr::OnUserLoginFailed);
    GameServices().onUserLoginSucceeded.Add(this, &GPGSMgr::OnUserLoginSucceeded);
    GameServices().onUserLoginFailed.Add(this, &GPGSMgr::OnUserLoginFailed);
}

void GPGSMgr::ResetForTests() {
    mySavedGame.reset();
    _loginCallBack = nullptr;
    _openSavedGameCallBack = nullptr;
    IsOpenProcessing = false;
    IsWriteProcessing = false;
    Subscribe();
}

// Holding a handle is not enough: it is asked each time whether it is still open, and once it is
// not, OpenSavedGame has to run again before a read or write.
bool GPGSMgr::IsOpened() const { return mySavedGame && mySavedGame->IsOpen(); }

bool GPGSMgr::IsInitialized() const { return GameServices().IsInitialized(); }

// Despite its name this starts the sign-in. While the services are not initialized the answer
// comes through the login events; otherwise the callback gets true at once, inside this call. It
// stays stored either way, so a later login event calls it again.
void GPGSMgr::Initialized(std::function<void(bool)> loginCallback) {
    _loginCallBack = std::move(loginCallback);
    if (!GameServices().IsInitialized()) {
        GameServices().Initialize();
        return;
    }
    if (auto callback = _loginCallBack) callback(true);
}

void GPGSMgr::OnUserLoginSucceeded() {
    Log::Info("User logged in successfully.");
    // Called through a copy: a retry from inside the answer replaces the stored callback.
    if (auto callback = _loginCallBack) callback(true);
}

void GPGSMgr::OnUserLoginFailed() {
    Log::Info("User login failed.");
    if (auto callback = _loginCallBack) callback(false);
}

void GPGSMgr::OpenSavedGame(std::function<void(bool)> openSavedGame) {
    if (IsOpenProcessing) {
        Log::Info("Already google open processing");
        if (openSavedGame) openSavedGame(false);
        return;
    }
    // Stored only after the busy check: a refused second call must not replace the callback that
    // the running request still has to answer.
    _openSavedGameCallBack = std::move(openSavedGame);
    // Set before the request leaves; set afterwards, it would stay true if the answer came inside
    // the call, and block later opens.
    IsOpenProcessing = true;
    SavedGames().OpenWithAutomaticConflictResolution(
        SAVE_KEY, [this](Engine::SavedGamePtr game, const std::string& error) { OpenSavedGameCallback(std::move(game), error); });
}

void GPGSMgr::OpenSavedGameCallback(Engine::SavedGamePtr savedGame, const std::string& error) {
    // Cleared before the callback runs, so the callback may open again. After an error mySavedGame
    // keeps the handle it had.
    IsOpenProcessing = false;
    if (error.empty()) {
        Log::Info("Saved game opened successfully!");
        mySavedGame = std::move(savedGame);
        if (auto callback = _openSavedGameCallBack) callback(true);
    } else {
        Log::Info("Open saved game failed with error: " + error);
        if (auto callback = _openSavedGameCallBack) callback(false);
    }
}

void GPGSMgr::ReadSavedGame(std::function<void(bool, Bytes)> readCallback) {
    if (!GameServices().IsInitialized()) {
        if (readCallback) readCallback(false, {});
        return;
    }
    if (!IsOpened()) {
        if (readCallback) readCallback(false, {});
        Log::Info("You must open the saved game before reading its data.");
        return;
    }
    SavedGames().ReadSavedGameData(
        mySavedGame, [readCallback = std::move(readCallback)](const Engine::SavedGamePtr&, Bytes data, const std::string& error) {
            if (!error.empty()) {
                if (readCallback) readCallback(false, {});
                Log::Info("Reading saved game data failed with error: " + error);
                return;
            }
            Log::Info("Saved game data has been retrieved successfully!");
            // An empty slot gets the same answer as a failed read.
            if (!data.empty()) {
                if (readCallback) readCallback(true, std::move(data));
            } else {
                if (readCallback) readCallback(false, {});
                Log::Info("The saved game has no data!");
            }
        });
}

void GPGSMgr::WriteSavedGame(Bytes data, std::function<void(bool)> writeCallback) {
    if (!GameServices().IsInitialized()) {
        if (writeCallback) writeCallback(false);
        return;
    }
    if (!IsOpened()) {
        if (writeCallback) writeCallback(false);
        Log::Info("You must open the saved game before writing to it.");
        return;
    }
    if (IsWriteProcessing) {
        // No queue: the next save writes the record of that moment.
        Log::Info("Already google write processing");
        if (writeCallback) writeCallback(false);
        return;
    }
    IsWriteProcessing = true;
    SavedGames().WriteSavedGameData(
        mySavedGame, std::move(data),
        [this, writeCallback = std::move(writeCallback)](const Engine::SavedGamePtr&, const std::string& error) {
            // Cleared before the callback, which may therefore start the next write itself.
            IsWriteProcessing = false;
            if (error.empty()) {
                if (writeCallback) writeCallback(true);
                Log::Info("Saved game data has been written successfully!");
            } else {
                if (writeCallback) writeCallback(false);
                Log::Info("Writing saved game data failed with error: " + error);
            }
        });
}

void GPGSMgr::KeepCopy(Bytes data) {
    if (!GameServices().IsInitialized()) return;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = std::string(SAVE_KEY) + ".unreadable-" + stamp;
    // A saved game of its own beside the slot; the slot's handle and write flag are not touched.
    SavedGames().OpenWithAutomaticConflictResolution(
        name, [name, data = std::move(data)](const Engine::SavedGamePtr& game, const std::string& error) mutable {
            // A missing handle counts as a failure even without an error text, because the write
            // below needs one.
            if (!error.empty() || !game) {
                Log::Info("The unreadable cloud save could not be kept beside it as " + name + ": " + error);
                return;
            }
            // The enclosing lambda is mutable so that the bytes can be moved on; in a const
            // closure std::move would copy them.
            SavedGames().WriteSavedGameData(
                game, std::move(data), [name](const Engine::SavedGamePtr&, const std::string& writeError) {
                    if (writeError.empty())
                        Log::Info("The unreadable cloud save is kept beside it as " + name);
                    else
                        Log::Info("The unreadable cloud save could not be kept beside it as " + name + ": " + writeError);
                });
        });
}
