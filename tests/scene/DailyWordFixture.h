#pragma once
// The daily-word popups against a real server: the scene, the process-wide settings put back
// after each test, and frames pumped while the server answers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

#include "ContentServerProcess.h"
#include "Harness.h"
#include "daily/DailyCommonsenseLoader.h"
#include "daily/DailyCommonsensePopup.h"
#include "engine/Http.h"
#include "engine/Scene.h"
#include "foundation/TaskRunner.h"
#include "framework/PopupMgr.h"
#include "persistence/SaveMgr.h"
#include "platform/net/CurlHttpBackend.h"
#include "scene/Art.h"
#include "scene/Kit.h"
#include "scene/MainScene.h"

namespace DailyTest {

// The two daily popups on a bare canvas with the popup manager, the task runner and a loader.
struct DailyScene {
    Quillhaven::Crossword::UI::DailyCommonsensePopup* popup = nullptr;
    Quillhaven::Crossword::UI::DailyCommonsenseLoader* loader = nullptr;
    Quillhaven::Popups::PopupMgr* popups = nullptr;

    DailyScene() {
        using namespace Quillhaven;
        Art::RegisterAll(0.5f);
        Engine::Node* root = Engine::Scene::Current().CreateRoot("Main");
        root->AddComponent<Engine::Canvas>();
        root->SetActive(false);
        static MainScene ms;
        ms = MainScene{};
        ms.root = root;
        ms.popupHolder = Kit::Stretch(root, "Popups");
        Engine::Node* managers = root->CreateChild("Managers");
        ms.popupMgr = managers->AddComponent<Popups::PopupMgr>();
        ms.popupMgr->popupHolder = ms.popupHolder;
        managers->AddComponent<TaskRunner>();
        loader = managers->AddComponent<Crossword::UI::DailyCommonsenseLoader>();
        BuildDailyCommonsensePopup(ms);
        BuildInternetConnectionWarningPopup(ms);
        root->SetActive(true);
        popups = Popups::PopupMgr::Instance();
        popup = dynamic_cast<Crossword::UI::DailyCommonsensePopup*>(popups->GetPopupById(Popups::PopupID::DailyCommonSense));
    }
};

class DailyWordFixture : public ::testing::Test {
protected:
    using DailyCommonsensePopup = Quillhaven::Crossword::UI::DailyCommonsensePopup;

    void SetUp() override {
        Engine::Http::SetBackend(std::make_unique<Engine::Net::CurlHttpBackend>());
        DailyCommonsensePopup::READY_TO_DAY_COMMONSENSE_AND_NOT_GET_TODAY_REWARD = false;
        DailyCommonsensePopup::SetRequestTimeoutSeconds(5);
        Quillhaven::Crossword::Save::SaveMgr::Instance().Unload();
        Quillhaven::Crossword::Save::SaveMgr::Instance().Load(false, {});
        scene = std::make_unique<DailyScene>();
    }
    // The flag and the URL are process-wide: later tests start from a run that loaded nothing.
    void TearDown() override {
        DailyCommonsensePopup::SetBaseUrl(Quillhaven::BuildSettings::CONTENT_BASE_URL);
        DailyCommonsensePopup::SetRequestTimeoutSeconds(Quillhaven::BuildSettings::DAILY_REQUEST_TIMEOUT_SECONDS);
        DailyCommonsensePopup::SetLoadDeadlineSeconds(Quillhaven::BuildSettings::DAILY_LOAD_DEADLINE_SECONDS);
        DailyCommonsensePopup::READY_TO_DAY_COMMONSENSE_AND_NOT_GET_TODAY_REWARD = false;
    }

    // Frames until the condition holds. The server answers in real time and a frame here takes
    // microseconds, so the bound is in frames and high; a working load ends far sooner.
    bool Pump(const std::function<bool()>& done, int maxFrames = 20000000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            h.Step();
            std::this_thread::yield();
        }
        return done();
    }
    // Runs one of the popup's loads as the game does and pumps until it ends.
    bool RunTask(Engine::Task task) {
        Engine::TaskHandle handle = Quillhaven::TaskRunner::StartStaticTask(std::move(task));
        return Pump([&] { return handle.IsDone(); });
    }
    DailyCommonsensePopup* Popup() const { return scene->popup; }

    Engine::Testing::Harness h;
    std::unique_ptr<DailyScene> scene;
};

}  // namespace DailyTest
