#pragma once
#include <functional>
#include <string>

#include "engine/PhoneToolkit.h"
#include "foundation/Singleton.h"

// The bridge to the game services: sign-in and the one saved game of the app. It knows nothing of
// the save format; every answer becomes a callback with a success flag and one log line.
class GPGSMgr : public Singleton<GPGSMgr> {
    friend class Singleton<GPGSMgr>;

public:
    using Bytes = Engine::Bytes;

    bool IsOpened() const;
    bool IsInitialized() const;
    void Initialized(std::function<void(bool)> loginCallback);
    void OpenSavedGame(std::function<void(bool)> openSavedGame);
    // `data` is empty whenever success is false.
    void ReadSavedGame(std::function<void(bool, Bytes)> readCallback);
    void WriteSavedGame(Bytes data, std::function<void(bool)> writeCallback);
    // Keeps bytes the game could not read as a saved game of their own beside the slot
    // (SAVE_KEY.unreadable-yyyyMMdd-HHmmss), where the cloud has room; the answer is logged.
    void KeepCopy(Bytes data);

    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    std::function<void(bool)> _loginCallBack;
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    std::function<void(bool)> _openSavedGameCallBack;
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    bool IsOpenProcessing = false;
    // NOLINTNEXTLINE(readability-identifier-naming): the name the game documents
    bool IsWriteProcessing = false;

    // Forgets the handle, the flags and the callbacks and listens to the game services installed
    // now, as a new process would (tests install fresh services for every case).
    void ResetForTests();

private:
    GPGSMgr();
    void Subscribe();
    void OnUserLoginSucceeded();
    void OnUserLoginFailed();
    void OpenSavedGameCallback(Engine::SavedGamePtr savedGame, const std::string& error);

    static constexpr const char* SAVE_KEY = "com.quillhaven.gridverse2_save_game";
    Engine::SavedGamePtr mySavedGame;
};
