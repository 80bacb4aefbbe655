/*
 * Tests audio sources without a sound card, on a headless output and on a loopback output that
 * mixes into a buffer. The parameterised fixture runs the same playback checks on both, and
 * LoopbackMix adds checks on the mixed samples. Run ties the parts together: it advances the frame
 * clock through AudioDevice::Update and then renders the same length of time. The device, the
 * listener settings and the current scene are global, so the fixture resets them around its tests,
 * while the last test uses no fixture and cleans up itself.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "support/LogCapture.h"

namespace engine {
namespace {

// OpenAL Soft reads its driver list once, at its first call: the default device of this test
// program is the null output, so the real path runs without a sound card.
const bool nullDriver = [] { return ::setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

constexpr int kMixRate = 48000;

// Builds a 440 Hz sine sampled at 8000 Hz with amplitude 0.5, whose RMS of about 0.35 lies well
// above the 0.05 that the loopback tests ask for.
std::shared_ptr<AudioClip> Tone(float seconds) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * 8000.0f));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * static_cast<float>(i) /
                                 8000.0f);
  }
  return AudioClip::Create("tone", samples, 8000);
}

// The scene holds the source, so the returned reference is valid only until the scene is cleared
// or the object destroyed.
AudioSource& MakeSource(std::shared_ptr<AudioClip> clip) {
  auto& source = Scene::current().CreateGameObject("speaker").AddComponent<AudioSource>();
  source.clip = std::move(clip);
  return source;
}

enum class Output { Headless, Loopback };

class AudioSourceState : public ::testing::TestWithParam<Output> {
 protected:
  void SetUp() override {
    // setenv is told not to overwrite, so a driver list already in the environment is kept and
    // still counts as success.
    ASSERT_TRUE(nullDriver);
    // Pause and volume are global and would otherwise carry over from an earlier test.
    AudioListener::SetPause(false);
    AudioListener::SetVolume(1.0f);
    if (GetParam() == Output::Headless) {
      AudioDevice::SetHeadless(true);
    } else {
      AudioDevice::SetHeadless(false);
      ASSERT_TRUE(AudioDevice::Instance().OpenLoopback(kMixRate));
    }
  }
  void TearDown() override {
    // The sources go before the device they play on is closed.
    Scene::current().Clear();
    AudioListener::SetPause(false);
    AudioDevice::Instance().Close();
    AudioDevice::SetHeadless(false);
  }

  // Advances the frame clock and, on the loopback output, mixes the same stretch of time.
  void Run(float seconds) {
    AudioDevice::Update(seconds);
    // Resized and zeroed on each call, so mixed_ holds only the latest stretch: 0.1 s gives 4800
    // floats.
    mixed_.assign(static_cast<std::size_t>(seconds * kMixRate), 0.0f);
    AudioDevice::Instance().Render(mixed_);
  }

  std::vector<float> mixed_;
};

TEST_P(AudioSourceState, PlayPauseUnPauseAndStopMoveTheClockByPitch) {
  AudioSource& source = MakeSource(Tone(1.0f));
  // Clip time now runs at twice the clock, so 0.1 s of Run moves time() by 0.2.
  source.SetPitch(2.0f);
  EXPECT_FALSE(source.isPlaying());
  source.UnPause();
  EXPECT_FALSE(source.isPlaying()) << "UnPause of a stopped source";

  source.Play();
  EXPECT_TRUE(source.isPlaying());
  Run(0.1f);
  EXPECT_NEAR(source.time(), 0.2f, 1e-5f);

  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  Run(0.1f);
  EXPECT_NEAR(source.time(), 0.2f, 1e-5f);

  source.UnPause();
  EXPECT_TRUE(source.isPlaying());
  Run(0.05f);
  EXPECT_NEAR(source.time(), 0.3f, 1e-5f);

  source.Play();
  EXPECT_EQ(source.time(), 0.0f) << "Play restarts";
  Run(0.05f);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0.0f);
  source.UnPause();
  EXPECT_FALSE(source.isPlaying()) << "UnPause after Stop";
}

TEST_P(AudioSourceState, AOneShotEndsAndALoopWrapsAround) {
  AudioSource& shot = MakeSource(Tone(0.5f));
  AudioSource& looped = MakeSource(Tone(0.5f));
  looped.SetLoop(true);
  shot.Play();
  looped.Play();
  Run(0.45f);
  EXPECT_TRUE(shot.isPlaying());
  // The total of 0.55 s is past the 0.5 s clip: the one-shot stops and resets to 0 while the loop
  // stands at 0.05.
  Run(0.1f);
  EXPECT_FALSE(shot.isPlaying());
  EXPECT_EQ(shot.time(), 0.0f);
  EXPECT_TRUE(looped.isPlaying());
  EXPECT_NEAR(looped.time(), 0.05f, 1e-4f);
  Run(1.0f);
  EXPECT_TRUE(looped.isPlaying());
}

TEST_P(AudioSourceState, GlobalPauseHoldsEveryClockButNotTheirPlayingState) {
  AudioSource& source = MakeSource(Tone(1.0f));
  source.Play();
  Run(0.1f);
  AudioListener::SetPause(true);
  EXPECT_TRUE(source.isPlaying());
  Run(0.3f);
  EXPECT_NEAR(source.time(), 0.1f, 1e-5f);

  // Started during the pause, a source waits with the others.
  AudioSource& late = MakeSource(Tone(1.0f));
  late.Play();
  Run(0.2f);
  EXPECT_EQ(late.time(), 0.0f);

  AudioListener::SetPause(false);
  Run(0.1f);
  // Only the 0.1 s before the pause and the 0.1 s after it count for source; late begins from 0
  // now.
  EXPECT_NEAR(source.time(), 0.2f, 1e-5f);
  EXPECT_NEAR(late.time(), 0.1f, 1e-5f);
}

TEST_P(AudioSourceState, DisablingOrDeactivatingStopsItAndDestroyingRemovesIt) {
  AudioSource& source = MakeSource(Tone(1.0f));
  source.SetLoop(true);
  const struct {
    const char* what;
    // Captureless lambdas convert to these function pointers, so each row can carry its own pair
    // of actions.
    void (*silence)(AudioSource&);
    void (*restore)(AudioSource&);
  } cases[] = {
      {"disabled", [](AudioSource& s) { s.SetEnabled(false); },
       [](AudioSource& s) { s.SetEnabled(true); }},
      {"deactivated", [](AudioSource& s) { s.gameObject().SetActive(false); },
       [](AudioSource& s) { s.gameObject().SetActive(true); }},
  };
  for (const auto& c : cases) {
    // Started anew for each row, since the row before left it stopped.
    source.Play();
    c.silence(source);
    EXPECT_FALSE(source.isPlaying()) << c.what;
    c.restore(source);
    EXPECT_FALSE(source.isPlaying()) << c.what << " and back, without playOnAwake";
  }
  // The flag takes effect on the change from disabled to enabled, so the source is switched off
  // first.
  source.playOnAwake = true;
  source.SetEnabled(false);
  source.SetEnabled(true);
  EXPECT_TRUE(source.isPlaying()) << "playOnAwake starts it when enabled";
  // A destroyed source leaves the clock walk (the sanitizer build sees any dangling entry).
  const Ref<AudioSource> ref(source);
  Destroy(source.gameObject());
  // Steps one frame so that the destruction has taken effect before the Ref is tested.
  Loop::Step(0.02);
  EXPECT_FALSE(ref);
  Run(0.1f);
}

TEST_P(AudioSourceState, ACopyKeepsTheSettingsButNotThePlayback) {
  AudioSource& source = MakeSource(Tone(1.0f));
  source.SetVolume(0.4f);
  source.SetLoop(true);
  source.SetPitch(1.5f);
  source.Play();
  const AudioSource& copy = Instantiate(source);
  EXPECT_FALSE(copy.isPlaying());
  EXPECT_EQ(copy.volume(), 0.4f);
  EXPECT_EQ(copy.pitch(), 1.5f);
  EXPECT_TRUE(copy.loop());
  // Both sources point to the same clip object; the samples are not duplicated.
  EXPECT_EQ(copy.clip, source.clip);
  EXPECT_TRUE(source.isPlaying());
}

TEST_P(AudioSourceState, ASourceWithoutAClipStaysStopped) {
  AudioSource& source = MakeSource(nullptr);
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  Run(0.1f);
  EXPECT_EQ(source.time(), 0.0f);
}

// Runs the suite once per output; the lambda supplies a readable suffix for the test names.
INSTANTIATE_TEST_SUITE_P(Outputs, AudioSourceState,
                         ::testing::Values(Output::Headless, Output::Loopback),
                         [](const auto& test) {
                           return test.param == Output::Headless ? std::string("Headless")
                                                                 : std::string("Loopback");
                         });

float Rms(const std::vector<float>& frames) {
  double sum = 0.0;
  for (float f : frames) {
    sum += static_cast<double>(f) * f;
  }
  // An empty buffer gives 0 instead of a division by zero.
  return frames.empty() ? 0.0f
                        : static_cast<float>(std::sqrt(sum / static_cast<double>(frames.size())));
}

// A suite of its own because sound and silence can be told apart only where samples are rendered.
// It inherits the setup and is instantiated for Loopback alone.
class LoopbackMix : public AudioSourceState {};

TEST_P(LoopbackMix, IsHeardOnlyWhilePlayingUnpausedAndAudible) {
  AudioSource& source = MakeSource(Tone(2.0f));
  source.SetLoop(true);
  Run(0.05f);
  EXPECT_LT(Rms(mixed_), 1e-5f) << "before Play";
  source.Play();
  Run(0.1f);
  EXPECT_GT(Rms(mixed_), 0.05f) << "playing";

  // Each change gets a short stretch to settle (the mixer ramps gains to avoid clicks).
  const struct {
    const char* what;
    void (*silence)(AudioSource&);
    void (*restore)(AudioSource&);
  } cases[] = {
      {"Pause", [](AudioSource& s) { s.Pause(); }, [](AudioSource& s) { s.UnPause(); }},
      {"global pause", [](AudioSource&) { AudioListener::SetPause(true); },
       [](AudioSource&) { AudioListener::SetPause(false); }},
      {"master volume 0", [](AudioSource&) { AudioListener::SetVolume(0.0f); },
       [](AudioSource&) { AudioListener::SetVolume(1.0f); }},
      {"source volume 0", [](AudioSource& s) { s.SetVolume(0.0f); },
       [](AudioSource& s) { s.SetVolume(1.0f); }},
  };
  for (const auto& c : cases) {
    c.silence(source);
    // The next Run replaces the buffer, so the 0.05 s in which the gain may still be changing is
    // not measured.
    Run(0.05f);
    Run(0.1f);
    EXPECT_LT(Rms(mixed_), 1e-4f) << c.what;
    // Undoing the change lets the next row begin with an audible source.
    c.restore(source);
    Run(0.05f);
    Run(0.1f);
    EXPECT_GT(Rms(mixed_), 0.05f) << "after " << c.what;
  }
  source.Stop();
  Run(0.05f);
  Run(0.1f);
  EXPECT_LT(Rms(mixed_), 1e-4f) << "stopped";
}

INSTANTIATE_TEST_SUITE_P(Outputs, LoopbackMix, ::testing::Values(Output::Loopback),
                         [](const auto&) { return std::string("Loopback"); });

TEST(AudioDevice, DefaultOutputOpensOnTheNullDriverAndHeadlessIsSilentWithOneLine) {
  ASSERT_TRUE(nullDriver);
  AudioDevice::SetHeadless(false);
  AudioDevice& device = AudioDevice::Instance();
  AudioSource& source = MakeSource(Tone(0.5f));
  source.Play();
  EXPECT_TRUE(device.isOpen()) << "opened lazily by the first Play";

  {
    LogCapture log;
    // Going headless also closes the device that the first Play opened.
    AudioDevice::SetHeadless(true);
    EXPECT_FALSE(device.isOpen());
    for (int i = 0; i < 3; ++i) {
      AudioSource& silent = MakeSource(Tone(0.5f));
      silent.Play();
      EXPECT_TRUE(silent.isPlaying());
    }
    source.Play();
    EXPECT_FALSE(device.Open());
    // Four Play calls and the failed Open together log one line, not one per call.
    EXPECT_EQ(log.lines().size(), 1u);
  }
  // There is no fixture here, so the scene and the headless flag are put back by hand for later
  // tests.
  Scene::current().Clear();
  AudioDevice::SetHeadless(false);
}

}  // namespace
}  // namespace engine
