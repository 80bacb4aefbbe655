/*
 * Runs Unity_ExitGame against the installed plugin with exitHandled off and on, and expects both
 * the returned answer and the engine's quit request to equal that setting.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "KitFixture.h"
#include "desktop/PluginSettings.h"
#include "engine/platform/App.h"
#include "services/native/UnityHelperFunc.h"

namespace integration::testing {
namespace {

struct ExitCase {
  std::string name;
  bool exitHandled;

  friend void PrintTo(const ExitCase& tested, std::ostream* out) { *out << tested.name; }
};

class ExitTest : public KitTest, public ::testing::WithParamInterface<ExitCase> {
 protected:
  void TearDown() override {
    // The quit request is static in engine::App, so the PluginLeaves case would otherwise leave it
    // set for whichever test runs next.
    engine::App::ClearQuitRequest();
    KitTest::TearDown();
  }
};

TEST_P(ExitTest, TheGameShowsItsOwnQuitDialogUnlessThePluginLeavesForIt) {
  plugin::PluginSettings settings;
  settings.exitHandled = GetParam().exitHandled;
  Install(settings);

  // The call goes first, since the next line reads the quit request it leaves behind.
  EXPECT_EQ(UnityHelperFunc::Instance().Unity_ExitGame(), GetParam().exitHandled);
  EXPECT_EQ(engine::App::quitRequested(), GetParam().exitHandled);
}

INSTANTIATE_TEST_SUITE_P(Settings, ExitTest,
                         ::testing::Values(ExitCase{"GameDialog", false},
                                           ExitCase{"PluginLeaves", true}),
                         [](const auto& tested) { return tested.param.name; });

}  // namespace
}  // namespace integration::testing
