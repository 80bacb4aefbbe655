#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/App.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/RuntimePermissions.h"
#include "services/ServicesFixture.h"

namespace protection::testing {

// An empty scene with an empty preference store, the phone-state permission never asked, the
// system's question held for the test to answer, the system settings page and every started
// program recorded instead of opened, and a plugin that records what it is told.
class ProtectionTest : public services::testing::ServicesTest {
 protected:
  static constexpr std::string_view kReadPhone = "READ_PHONE_STATE";

  void SetUp() override {
    ServicesTest::SetUp();
    Forget();
    previousPrompt_ = engine::RuntimePermissions::SetPrompt(
        [this](std::string_view permission, engine::RuntimePermissions::Answer answer) {
          questions.emplace_back(permission);
          pending = std::move(answer);
        });
    previousPage_ = engine::RuntimePermissions::SetSettingsPage([this] { ++settingsOpened; });
    previousLauncher_ = engine::App::SetLauncher([this](const std::vector<std::string>& argv) {
      opened.push_back(argv.back());
      return true;
    });
  }
  void TearDown() override {
    engine::RuntimePermissions::SetPrompt(std::move(previousPrompt_));
    engine::RuntimePermissions::SetSettingsPage(std::move(previousPage_));
    engine::App::SetLauncher(std::move(previousLauncher_));
    Forget();
    ServicesTest::TearDown();
  }

  template <class T>
  static T& Add(const char* name) {
    return engine::Scene::current().CreateGameObject(name).AddComponent<T>();
  }

  // The system's question, answered as the player would.
  void Answer(engine::PermissionAnswer answer) {
    ASSERT_TRUE(pending) << "the system was not asked";
    std::exchange(pending, {})(answer);
  }

  services::testing::FakePlugin plugin{{{"Android_PermissionsAllow", {}}}};
  std::vector<std::string> questions;  // permissions the system was asked for
  engine::RuntimePermissions::Answer pending;
  int settingsOpened = 0;
  std::vector<std::string> opened;  // addresses handed to the browser

 private:
  static void Forget() {
    engine::PreferenceStore::DeleteAll();
    engine::RuntimePermissions::SetState(kReadPhone, engine::PermissionState::NotRequested);
    engine::App::ClearQuitRequest();
  }

  engine::RuntimePermissions::Prompt previousPrompt_;
  std::function<void()> previousPage_;
  engine::App::Launcher previousLauncher_;
};

}  // namespace protection::testing
