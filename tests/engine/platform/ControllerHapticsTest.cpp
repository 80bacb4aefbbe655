#include "engine/platform/ControllerHaptics.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/platform/Haptics.h"

namespace engine {
namespace {

struct Rumble {
  Uint16 low;
  Uint16 high;
};

int RecordRumble(void* userdata, Uint16 low, Uint16 high) {
  static_cast<std::vector<Rumble>*>(userdata)->push_back({low, high});
  return 0;
}

// A software controller with rumble motors, which SDL lists like a plugged-in one; no device
// or permission is needed.
class ControllerHapticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starting SDL links it to the session bus where one can be reached (a virtual display
    // starts one on demand), and the bus library keeps a buffer after SDL has quit, which the
    // leak check would report. Controllers never need the bus.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    previous_ = Haptics::SetBackend(nullptr);
    ASSERT_TRUE(ControllerHaptics::Install()) << SDL_GetError();
  }
  void TearDown() override {
    Disconnect();
    Haptics::SetBackend(std::move(previous_));
  }

  void Connect() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.userdata = &rumbles_;
    desc.Rumble = RecordRumble;
    device_ = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device_, 0) << SDL_GetError();
  }
  void Disconnect() {
    if (device_ >= 0) {
      SDL_JoystickDetachVirtual(device_);
      device_ = -1;
    }
  }

  std::unique_ptr<HapticsBackend> previous_;
  std::vector<Rumble> rumbles_;
  int device_ = -1;
};

TEST_F(ControllerHapticsTest, WithoutAControllerNothingIsSupportedOrPlayed) {
  EXPECT_FALSE(Haptics::IsSupported());
  Haptics::LightImpact();
  Haptics::MediumImpact();
  EXPECT_TRUE(rumbles_.empty());
}

TEST_F(ControllerHapticsTest, ImpactsRumbleTheConnectedControllerAtTwoStrengths) {
  Connect();
  ASSERT_TRUE(Haptics::IsSupported());
  Haptics::LightImpact();
  Haptics::MediumImpact();
  ASSERT_EQ(rumbles_.size(), 2u);
  const Rumble light = rumbles_[0];
  const Rumble medium = rumbles_[1];
  EXPECT_GT(light.high, 0);
  EXPECT_GT(medium.high, light.high);
  EXPECT_GT(medium.low, light.low);
}

TEST_F(ControllerHapticsTest, FollowsAControllerThatIsPulledOutAndPluggedInAgain) {
  Connect();
  EXPECT_TRUE(Haptics::IsSupported());
  Disconnect();
  EXPECT_FALSE(Haptics::IsSupported());
  Haptics::LightImpact();
  EXPECT_TRUE(rumbles_.empty());

  Connect();
  EXPECT_TRUE(Haptics::IsSupported());
  Haptics::LightImpact();
  EXPECT_EQ(rumbles_.size(), 1u);
}

}  // namespace
}  // namespace engine
