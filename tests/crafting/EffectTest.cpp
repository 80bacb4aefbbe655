/*
 * Drives one Effect through short runs of game time and reads the outcome from the parts it
 * controls: audio sources, particle systems and a haptics backend that records impacts. The
 * fixture builds these parts afresh for each test and steps a headless loop, so waits are counted
 * in frames. Sound playback has a clock of its own, which has to be moved on by the same amount as
 * game time. The tests cover the throttle on pulses, the sound and vibration settings, the pitch,
 * run-on and clip of the carving loops, and the choice of dust system and colour.
 */
#include "crafting/Effect.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "crafting/CraftableType.h"
#include "crafting/EffectClips.h"
#include "crafting/PencilShader.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticleSystemRenderer.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/RecordingHapticsBackend.h"
#include "engine/render/Material.h"
#include "game/Data.h"

using engine::HapticImpact;

namespace {

// A scene holding one Effect whose sounds and particles are all present, a recording haptics
// device, sound and vibration on, and frames of 0.01 s.
class EffectTest : public testing::Test {
 protected:
  void SetUp() override {
    // The reset comes first because the objects created below go into the current scene, which
    // must hold nothing from an earlier test.
    engine::Loop::Reset();
    Data::Clear();
    Data::SetSound(true);
    Data::SetVibro(true);
    UseHaptics(true);

    auto& object = engine::Scene::current().CreateGameObject("Effect");
    effect = &object.AddComponent<Effect>();
    effect->colorDust = Particles("Color dust");
    effect->woodDust = Particles("Wood dust");
    effect->rodDust = Particles("Rod dust");
    effect->glow = Particles("Glow");
    effect->puff = Particles("Puff");
    effect->confettiGold = Particles("Confetti gold");
    effect->clickSound = Sound("click", false);
    effect->moneySound = Sound("money", false);
    effect->breakSound = Sound("break", false);
    effect->confettiSound = Sound("confetti", false);
    effect->starSound = Sound("star", false);
    effect->boxSound = Sound("box", false);
    // Only the two carving sources loop. They have to keep sounding from one cut to the next,
    // while the others play once per event.
    effect->turnCarveSound = Sound("turn", true);
    effect->sideCarveSound = Sound("flat", true);
    // Leave the clock clear of the throttle's start at 0.
    driver.Step(10);
  }
  void TearDown() override {
    // The backend is global, so it is removed here to keep this test's recorder from serving the
    // next test.
    engine::Haptics::SetBackend(nullptr);
    engine::Loop::Reset();
  }

  // Installs a new recorder and points impacts at its list, so a call in the middle of a test also
  // starts the count again from nothing. The list is fetched before the move, because the backend
  // belongs to Haptics afterwards.
  void UseHaptics(bool supported) {
    auto backend = std::make_unique<engine::RecordingHapticsBackend>(supported);
    impacts = backend->impacts();
    engine::Haptics::SetBackend(std::move(backend));
  }

  static engine::ParticleSystem& Particles(const char* name) {
    auto& object = engine::Scene::current().CreateGameObject(name);
    auto& system = object.AddComponent<engine::ParticleSystem>();
    // With no play on awake and no emission over time, a system stays empty until the Effect emits
    // into it. The dust tests rely on this when they expect exactly one particle.
    system.main.playOnAwake = false;
    system.emission.rateOverTime = 0.0f;
    system.SetMaxParticles(16);
    system.Stop();
    object.AddComponent<engine::ParticleSystemRenderer>();
    return system;
  }

  // The clip's name also names the object. The clip itself is shared between requests, but each
  // source has its own playback position, pitch and loop flag.
  static engine::AudioSource& Sound(const char* clip, bool loop) {
    auto& object = engine::Scene::current().CreateGameObject(clip);
    auto& source = object.AddComponent<engine::AudioSource>();
    source.clip = EffectClips::Get(clip);
    source.SetLoop(loop);
    return source;
  }

  // Advances game time and the sources' playback clocks together.
  void Wait(int frames) {
    // The driver moves game time, which the throttle and run-on times follow, and AdvanceAll moves
    // the playback positions. The 0.01 here must equal the driver's frame length, or the two
    // clocks drift apart.
    driver.Step(frames);
    engine::AudioSource::AdvanceAll(0.01f * static_cast<float>(frames));
  }

  engine::HeadlessDriver driver{0.01};
  // Owned by the scene, so it is valid only until TearDown resets the loop.
  Effect* effect = nullptr;
  // Shared with the backend, which appends to the list while the tests only read it.
  std::shared_ptr<const std::vector<HapticImpact>> impacts;
};

}  // namespace

TEST_F(EffectTest, RegistersItselfOnWakeAndStopsTheGlowAtStart) {
  EXPECT_EQ(BasicBehaviour::effect.Get(), effect);
  effect->GlowShow();
  EXPECT_TRUE(effect->glow.Get()->isPlaying());
  effect->GlowHide();
  EXPECT_FALSE(effect->glow.Get()->isPlaying());
}

TEST_F(EffectTest, PulsesCloserThanTheThrottleAreDroppedButSoundsAreNot) {
  effect->Click();
  Wait(3);
  // Read before the second click, which sets the position back to zero. A value above zero here
  // proves that the sound had moved on, so the zero found later means a restart.
  const float firstClickTime = effect->clickSound.Get()->time();
  effect->Click();
  EXPECT_EQ(impacts->size(), 1u) << "two clicks 0.03 s apart give one pulse";
  EXPECT_GT(firstClickTime, 0.0f);
  EXPECT_EQ(effect->clickSound.Get()->time(), 0.0f) << "the second click starts its sound again";
  EXPECT_TRUE(effect->clickSound.Get()->isPlaying());
}

TEST_F(EffectTest, EachFeedbackPlaysItsImpactAtMostOncePerThrottleInterval) {
  using Feedback = void (*)(Effect&);
  // The two calls are framesApart frames apart. Three frames (0.03 s) fall inside the throttle
  // interval and leave one pulse, while six (0.06 s) fall outside it and leave two. The expected
  // list also fixes the strength of each pulse.
  struct Case {
    const char* name;
    Feedback call;
    int framesApart;
    std::vector<HapticImpact> expected;
  };
  const std::vector<Case> cases = {
      {"light 0.03 s apart", [](Effect& e) { e.LightVibro(); }, 3, {HapticImpact::Light}},
      {"light 0.06 s apart",
       [](Effect& e) { e.LightVibro(); },
       6,
       {HapticImpact::Light, HapticImpact::Light}},
      {"medium 0.06 s apart",
       [](Effect& e) { e.MediumVibro(); },
       6,
       {HapticImpact::Medium, HapticImpact::Medium}},
      {"money", [](Effect& e) { e.Money(); }, 6, {HapticImpact::Light, HapticImpact::Light}},
      {"break", [](Effect& e) { e.Break(); }, 6, {HapticImpact::Medium, HapticImpact::Medium}},
      {"confetti",
       [](Effect& e) { e.ConfettiGold(); },
       6,
       {HapticImpact::Light, HapticImpact::Light}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets an empty record, and the ten frames after it keep the last pulse of the
    // previous case from throttling the first pulse of this one.
    UseHaptics(true);
    Wait(10);
    c.call(*effect);
    Wait(c.framesApart);
    c.call(*effect);
    EXPECT_EQ(*impacts, c.expected);
  }
}

TEST_F(EffectTest, NoPulseWithVibrationOffOrWithoutHaptics) {
  Data::SetVibro(false);
  effect->LightVibro();
  EXPECT_TRUE(impacts->empty());

  Data::SetVibro(true);
  // This also replaces the recorder, so the check below looks at the list of the unsupported
  // device and not at the one used above.
  UseHaptics(false);
  effect->MediumVibro();
  EXPECT_TRUE(impacts->empty()) << "a desktop without haptics is not an Android device";
}

TEST_F(EffectTest, WithSoundOffNothingStartsAndTheStopTimesStay) {
  Data::SetSound(false);
  effect->Click();
  effect->Money();
  effect->Break();
  effect->ConfettiGold();
  effect->Star();
  effect->Box();
  effect->TurnCarve(1.0f, CraftableType::Wood);
  effect->SideCarve(1.0f, CraftableType::Wood);
  for (const auto* sound :
       {&effect->clickSound, &effect->moneySound, &effect->breakSound, &effect->confettiSound,
        &effect->starSound, &effect->boxSound, &effect->turnCarveSound, &effect->sideCarveSound}) {
    EXPECT_FALSE(sound->Get()->isPlaying()) << sound->Get()->name();
  }
  // A muted carve must not set a stop time, so both keep their initial zero.
  EXPECT_EQ(effect->stopTurnCarve, 0.0f);
  EXPECT_EQ(effect->stopSideCarve, 0.0f);
  EXPECT_TRUE(effect->confettiGold.Get()->isPlaying()) << "the confetti still flies";
}

TEST_F(EffectTest, AWiderCutLowersTheCarvingPitch) {
  struct Case {
    float width;
    float turnPitch;
    float sidePitch;
  };
  // Turning plays at 1.3 - width / 20 and flat faces at 1.4 - width / 40. A width of 6 gives 1.3 -
  // 0.3 = 1.0 and 1.4 - 0.15 = 1.25. The sources are already playing from the second case on, so
  // the pitch must also change in mid-loop.
  for (const Case& c : {Case{0.0f, 1.3f, 1.4f}, Case{6.0f, 1.0f, 1.25f}, Case{2.0f, 1.2f, 1.35f}}) {
    effect->TurnCarve(c.width, CraftableType::Wood);
    effect->SideCarve(c.width, CraftableType::Wood);
    EXPECT_FLOAT_EQ(effect->turnCarveSound.Get()->pitch(), c.turnPitch) << c.width;
    EXPECT_FLOAT_EQ(effect->sideCarveSound.Get()->pitch(), c.sidePitch) << c.width;
  }
}

TEST_F(EffectTest, CarvingSoundsRunOnBrieflyAfterTheLastCutAndResumeWhereTheyPaused) {
  // Plain functions rather than member pointers, which the vptr sanitizer misreads.
  struct Case {
    const char* name;
    void (*carve)(Effect&, float);
    void (*stop)(Effect&, bool);
    engine::AudioSource* (*sound)(Effect&);
    int runOnFrames;  // frames of 0.01 s the sound still plays after the last cut
  };
  const Case cases[] = {
      {"turning", [](Effect& e, float w) { e.TurnCarve(w, CraftableType::Wood); },
       [](Effect& e, bool f) { e.TurnCarveStop(f); },
       [](Effect& e) { return e.turnCarveSound.Get(); }, 10},
      {"flat face", [](Effect& e, float w) { e.SideCarve(w, CraftableType::Wood); },
       [](Effect& e, bool f) { e.SideCarveStop(f); },
       [](Effect& e) { return e.sideCarveSound.Get(); }, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::AudioSource& sound = *c.sound(*effect);
    c.carve(*effect, 1.0f);
    EXPECT_TRUE(sound.isPlaying());
    // Stops are tried one frame before the limit and one frame after it, never on it, where
    // rounding of the summed frame times could decide the result. For turning that is frame 9 and
    // frame 11 around a limit of 0.1 s.
    Wait(c.runOnFrames - 1);
    c.stop(*effect, false);
    EXPECT_TRUE(sound.isPlaying()) << "within the run-on time";
    Wait(2);
    c.stop(*effect, false);
    EXPECT_FALSE(sound.isPlaying()) << "after the run-on time";

    // Several frames have played by now, so the held position is past zero and a restart would
    // show up as a difference.
    const float heldAt = sound.time();
    c.carve(*effect, 1.0f);
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_EQ(sound.time(), heldAt) << "a paused loop resumes rather than restarting";
    c.stop(*effect, true);
    EXPECT_FALSE(sound.isPlaying()) << "a forced stop pauses at once";
  }
}

// The carving loop takes the clip of the material being cut, at the pitch of the cut's width, and
// restarts only when the material changes; with sound off the clip stays.
TEST_F(EffectTest, CarvingPlaysTheClipOfTheMaterialCut) {
  // The order must match the values of CraftableType, because the material is used as the index:
  // lacquer for Color at 0, then wood, then core for Rod at 2.
  const std::array<std::string, 3> names{"turnLacquer", "turn", "turnCore"};
  for (std::size_t m = 0; m < names.size(); ++m) {
    effect->turnClips[m] = EffectClips::Get(names[m]);
  }
  engine::AudioSource& sound = *effect->turnCarveSound.Get();
  effect->TurnCarve(2.0f, CraftableType::Color);
  Wait(5);
  effect->TurnCarve(2.0f, CraftableType::Color);
  EXPECT_EQ(sound.clip, effect->turnClips[0]);
  EXPECT_GT(sound.time(), 0.0f) << "the same material keeps the loop going";
  EXPECT_FLOAT_EQ(sound.pitch(), 1.3f - 2.0f / 20.0f) << "the width still sets the pitch";
  for (const CraftableType material : {CraftableType::Wood, CraftableType::Rod}) {
    effect->TurnCarve(2.0f, material);
    EXPECT_EQ(sound.clip, effect->turnClips[static_cast<std::size_t>(material)]);
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_EQ(sound.time(), 0.0f) << "another material starts its own clip";
  }
  // The loop above ended on Rod, so the clip must still be entry 2 although Color is asked for
  // here.
  Data::SetSound(false);
  effect->TurnCarve(2.0f, CraftableType::Color);
  EXPECT_EQ(sound.clip, effect->turnClips[2]);
  Data::SetSound(true);
}

TEST_F(EffectTest, BandedCoreDustTakesTheColourOfTheBandBeingCut) {
  auto core = std::make_shared<engine::Material>(PencilShader::Register());
  const glm::vec4 colours[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0.5f, 0.25f, 0.1f, 1}};
  core->SetColor("_Color", colours[0]);
  core->SetColor("_Color2", colours[1]);
  core->SetColor("_Color3", colours[2]);
  core->SetColor("_Color4", colours[3]);
  // The heights descend and each is the lower limit of its band. Three limits separate four
  // colours, and the last colour takes everything at or below _Height3.
  core->SetFloat("_Height1", 2.0f);
  core->SetFloat("_Height2", 1.0f);
  core->SetFloat("_Height3", 0.5f);
  effect->RodDustMaterial(core);
  // Set for a material built on the pencil shader; the plain "Standard" material in the next test
  // leaves it false.
  EXPECT_TRUE(effect->rodCustom);

  struct Case {
    float shift;
    int band;
  };
  engine::ParticleSystem& dust = *effect->rodDust.Get();
  const glm::vec3 at(0.25f, -1.0f, 0.5f);
  // A shift must be greater than a height to belong to the band above it. So 2.5 takes the first
  // colour, but exactly 2.0 already takes the second, and exactly 0.5 takes the fourth.
  for (const Case& c : {Case{2.5f, 0}, Case{2.0f, 1}, Case{0.75f, 2}, Case{0.5f, 3}}) {
    // Removes the previous case's particle, so that the count is one again and particles()[0] is
    // the new one.
    dust.Clear();
    effect->Dust(CraftableType::Rod, at, c.shift);
    ASSERT_EQ(dust.particleCount(), 1) << c.shift;
    // Colours pass through 8 bits a channel: 0.25 becomes 64/255.
    const glm::vec4 expected = glm::round(colours[c.band] * 255.0f) / 255.0f;
    const glm::vec4 got = dust.particles()[0].startColor;
    for (int k = 0; k < 4; ++k) {
      EXPECT_FLOAT_EQ(got[k], expected[k]) << "shift " << c.shift << " channel " << k;
    }
    EXPECT_EQ(dust.transform().position(), at);
  }
}

TEST_F(EffectTest, PlainCoreDustTakesTheMainColourWhereverItIsCut) {
  auto plain = std::make_shared<engine::Material>("Standard");
  plain->SetColor(glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
  effect->RodDustMaterial(plain);
  EXPECT_FALSE(effect->rodCustom);
  // The large shift would matter only to a banded core; here it must have no influence on the
  // colour.
  effect->RodDust(glm::vec3(0.0f), 100.0f);
  ASSERT_EQ(effect->rodDust.Get()->particleCount(), 1);
  const glm::vec4 got = effect->rodDust.Get()->particles()[0].startColor;
  // The tolerance is half of one 8-bit colour step, about 0.002, which covers the rounding of each
  // channel.
  EXPECT_NEAR(got.x, 0.2f, 0.5f / 255.0f);
  EXPECT_NEAR(got.y, 0.4f, 0.5f / 255.0f);
  EXPECT_NEAR(got.z, 0.6f, 0.5f / 255.0f);
}

TEST_F(EffectTest, DustGoesToTheSystemOfThePartsMaterialWithThatMaterial) {
  auto lacquer = std::make_shared<engine::Material>("Standard");
  auto wood = std::make_shared<engine::Material>("Standard");
  effect->ColorDustMaterial(lacquer);
  effect->WoodDustMaterial(wood);
  // Compares pointers, so the renderer must hold the very material it was given and not a copy
  // with equal values.
  EXPECT_EQ(
      effect->colorDust.Get()->GetComponent<engine::ParticleSystemRenderer>()->sharedMaterial(),
      lacquer);
  EXPECT_EQ(
      effect->woodDust.Get()->GetComponent<engine::ParticleSystemRenderer>()->sharedMaterial(),
      wood);

  struct Case {
    CraftableType type;
    engine::ParticleSystem* (*system)(Effect&);
  };
  const glm::vec3 at(1.0f, 2.0f, 3.0f);
  const Case cases[] = {
      {CraftableType::Color, [](Effect& e) { return e.colorDust.Get(); }},
      {CraftableType::Wood, [](Effect& e) { return e.woodDust.Get(); }},
      {CraftableType::Rod, [](Effect& e) { return e.rodDust.Get(); }},
  };
  // The particles are not cleared between cases. A count of one therefore also shows that the
  // earlier calls put nothing into this case's system.
  for (const Case& c : cases) {
    effect->Dust(c.type, at, 0.0f);
    const engine::ParticleSystem& system = *c.system(*effect);
    EXPECT_EQ(system.particleCount(), 1) << static_cast<int>(c.type);
    EXPECT_EQ(system.transform().position(), at);
  }
}

TEST_F(EffectTest, PuffPlaysWhereItIsAsked) {
  // The height of 3 differs from the system's starting position, so the check passes only if Puff
  // moves the system.
  effect->Puff(glm::vec3(0.0f, 3.0f, 0.0f));
  EXPECT_TRUE(effect->puff.Get()->isPlaying());
  EXPECT_EQ(effect->puff.Get()->transform().position(), glm::vec3(0.0f, 3.0f, 0.0f));
}
