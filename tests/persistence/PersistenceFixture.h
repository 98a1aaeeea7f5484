#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "engine/FileSystem.h"
#include "persistence/GPGSMgr.h"
#include "persistence/SaveMgr.h"
#include "persistence/SettingMgr.h"
#include "platform/local/LocalSavedGames.h"

namespace PersistenceTesting {
using namespace Quillhaven::Crossword::Save;

// A fresh data folder, a local "cloud" inside it and managers that start over, as in a new
// process on a new phone.
class PersistenceTest : public ::testing::Test {
protected:
    PersistenceTest() {
        Engine::Local::LocalPlatformSettings settings;
        settings.cloudDir = h.DataDir() + "/cloud";
        cloud = Engine::Local::InstallLocalGameServices(settings);
        SaveMgr::Instance().Unload();
        GPGSMgr::Instance().ResetForTests();
        SettingMgr::Unload();
    }
    ~PersistenceTest() override {
        SaveMgr::Instance().Unload();
        SettingMgr::Unload();
    }

    // Starts the next "process" on the same files.
    void Restart() {
        SaveMgr::Instance().Unload();
        GPGSMgr::Instance().ResetForTests();
    }

    std::string CloudFile() const { return cloud.savedGames->PathOf("com.quillhaven.gridverse2_save_game"); }
    std::string SaveFile() const { return Engine::FileSystem::PathInData("save.dat"); }
    std::string ProgressFile() const { return Engine::FileSystem::PathInData("progress.dat"); }

    std::vector<std::string> LinesWith(const std::string& fragment) const {
        std::vector<std::string> out;
        for (const auto& l : h.LogLines())
            if (l.find(fragment) != std::string::npos) out.push_back(l);
        return out;
    }

    // Signs in and opens the saved game through the bridge; true when both succeeded.
    bool SignInAndOpen() {
        bool signedIn = false, opened = false;
        GPGSMgr::Instance().Initialized([&](bool ok) { signedIn = ok; });
        h.Step(3);
        if (!signedIn) return false;
        GPGSMgr::Instance().OpenSavedGame([&](bool ok) { opened = ok; });
        h.Step(3);
        return opened;
    }

    Engine::Testing::Harness h;
    Engine::Local::LocalGameServicesInstall cloud;
};

}  // namespace PersistenceTesting
