/*
 * Gives the game its sound, vibration and particle feedback, reached through the shared effect
 * reference that Awake fills. One-shot calls play at once, while a carving sound is a loop that
 * TurnCarve or SideCarve refreshes during cutting and the matching stop call pauses once its stop
 * time has passed. Rod dust takes its colour from what RodDustMaterial stored earlier, either one
 * flat colour or four bands chosen by shift. Sounds and vibration start only if Data's settings
 * allow them; particles do not ask.
 */
#include "crafting/Effect.h"

#include "crafting/CraftableType.h"
#include "crafting/PencilShader.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystemRenderer.h"
#include "engine/math/MathUtil.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Material.h"
#include "game/Data.h"

namespace {

// Particle colours are stored with 8 bits per channel.
glm::vec4 To8Bit(glm::vec4 color) {
  // Clamps to 0..1 and then rounds to whole steps of 1/255: 0.33 becomes 84/255, about 0.329.
  glm::vec4 out;
  for (int c = 0; c < 4; ++c) {
    out[c] = engine::Round(engine::Clamp01(color[c]) * 255.0f) / 255.0f;
  }
  return out;
}

void PlaySound(const engine::Ref<engine::AudioSource>& sound) {
  if (!Data::sound()) {
    return;
  }
  if (engine::AudioSource* source = sound.Get()) {
    source->Play();
  }
}

void PlayParticles(const engine::Ref<engine::ParticleSystem>& particles) {
  if (engine::ParticleSystem* system = particles.Get()) {
    system->Play();
  }
}

void EmitAt(const engine::Ref<engine::ParticleSystem>& particles, glm::vec3 position) {
  if (engine::ParticleSystem* system = particles.Get()) {
    system->transform().SetPosition(position);
    system->Emit(1);
  }
}

void UseMaterial(const engine::Ref<engine::ParticleSystem>& particles,
                 const std::shared_ptr<engine::Material>& material) {
  if (engine::ParticleSystem* system = particles.Get()) {
    if (auto* renderer = system->GetComponent<engine::ParticleSystemRenderer>()) {
      renderer->SetSharedMaterial(material);
    }
  }
}

const std::shared_ptr<engine::AudioClip>& ClipFor(
    const std::array<std::shared_ptr<engine::AudioClip>, 3>& clips, CraftableType material) {
  // The enum value is the index, so the clips must be stored in the order Color, Wood, Rod, and a
  // new material needs a longer array.
  return clips[static_cast<std::size_t>(material)];
}

// Keeps a looping carving sound going at the pitch in the clip given (if any), resuming it where a
// pause held it, and moves its stop time on by `runOn` seconds so that it does not stutter between
// frames. With sound off nothing starts and the stop time stays.
void KeepCarving(const engine::Ref<engine::AudioSource>& sound,
                 const std::shared_ptr<engine::AudioClip>& clip, float pitch, float& stopTime,
                 float runOn) {
  if (!Data::sound()) {
    return;
  }
  if (engine::AudioSource* source = sound.Get()) {
    // Another material: its own clip from the start, since a paused voice holds the old one.
    if (clip && source->clip != clip) {
      source->clip = clip;
      source->Stop();
    }
    source->SetPitch(pitch);
    if (!source->isPlaying()) {
      source->UnPause();
      // UnPause resumes only a paused voice. One that was stopped or has not played yet is still
      // silent here and needs Play.
      if (!source->isPlaying()) {
        source->Play();
      }
    }
  }
  stopTime = engine::Time::time() + runOn;
}

// Does not ask for the sound setting, so a loop that was already playing can still be paused after
// sound is turned off. With force the stop time is ignored.
void PauseWhenDue(const engine::Ref<engine::AudioSource>& sound, float stopTime, bool force) {
  engine::AudioSource* source = sound.Get();
  if (source != nullptr && (engine::Time::time() > stopTime || force) && source->isPlaying()) {
    source->Pause();
  }
}

}  // namespace

void Effect::Awake() {
  effect = this;
}

void Effect::Start() {
  if (engine::ParticleSystem* system = glow.Get()) {
    system->Stop();
  }
}

void Effect::Click() {
  LightVibro();
  PlaySound(clickSound);
}

void Effect::Money() {
  LightVibro();
  PlaySound(moneySound);
}

void Effect::Break() {
  MediumVibro();
  PlaySound(breakSound);
}

void Effect::Star() {
  PlaySound(starSound);
}

void Effect::Box() {
  PlaySound(boxSound);
}

void Effect::Puff(glm::vec3 position) {
  if (engine::ParticleSystem* system = puff.Get()) {
    system->transform().SetPosition(position);
    system->Play();
  }
}

void Effect::GlowShow() {
  PlayParticles(glow);
}

void Effect::GlowHide() {
  if (engine::ParticleSystem* system = glow.Get()) {
    system->Stop();
  }
}

void Effect::ConfettiCopper() {
  LightVibro();
  PlaySound(confettiSound);
  PlayParticles(confettiCopper);
}

void Effect::ConfettiSilver() {
  LightVibro();
  PlaySound(confettiSound);
  PlayParticles(confettiSilver);
}

void Effect::ConfettiGold() {
  LightVibro();
  PlaySound(confettiSound);
  PlayParticles(confettiGold);
}

void Effect::LightVibro() {
  Vibrate(false);
}

void Effect::MediumVibro() {
  Vibrate(true);
}

bool Effect::CanVibrate() {
  return Data::vibro() && (engine::Haptics::IsSupported() || engine::Haptics::IsAndroid());
}

void Effect::Vibrate(bool medium) {
  if (!CanVibrate()) {
    return;
  }
  const float now = engine::Time::time();
  // Light and medium impacts share one timer, and a dropped call does not restart it. When
  // CutStage::Skip triggers Click and Money in the same frame, both sounds play but only the first
  // can vibrate.
  if (now - lastVibro > vibroTime) {
    if (medium) {
      engine::Haptics::MediumImpact();
    } else {
      engine::Haptics::LightImpact();
    }
    lastVibro = now;
  }
}

void Effect::ColorDustMaterial(const std::shared_ptr<engine::Material>& material) {
  UseMaterial(colorDust, material);
}

void Effect::WoodDustMaterial(const std::shared_ptr<engine::Material>& material) {
  UseMaterial(woodDust, material);
}

// A null material keeps the previous colours. For a plain material the colour is written into emit
// once and reused by later dust; for the pencil shader RodDust sets it again for each particle.
void Effect::RodDustMaterial(const std::shared_ptr<engine::Material>& material) {
  if (!material) {
    return;
  }
  if (material->shader().name() != PencilShader::kName) {
    rodCustom = false;
    emit.startColor = To8Bit(material->color());
    return;
  }
  rodCustom = true;
  rodColors = {material->GetColor("_Color"), material->GetColor("_Color2"),
               material->GetColor("_Color3"), material->GetColor("_Color4")};
  rodHeights = {material->GetFloat("_Height1"), material->GetFloat("_Height2"),
                material->GetFloat("_Height3")};
}

void Effect::Dust(CraftableType type, glm::vec3 position, float shift) {
  switch (type) {
    case CraftableType::Color:
      ColorDust(position);
      break;
    case CraftableType::Wood:
      WoodDust(position);
      break;
    case CraftableType::Rod:
      RodDust(position, shift);
      break;
  }
}

void Effect::ColorDust(glm::vec3 position) {
  EmitAt(colorDust, position);
}

void Effect::WoodDust(glm::vec3 position) {
  EmitAt(woodDust, position);
}

void Effect::RodDust(glm::vec3 position, float shift) {
  engine::ParticleSystem* system = rodDust.Get();
  if (system == nullptr) {
    return;
  }
  system->transform().SetPosition(position);
  if (rodCustom) {
    // The bands are tested from the first limit down, each strictly.
    int band = 3;
    // With limits 3, 2 and 1, a shift of 2.5 takes colour 1, and a shift of exactly 1 passes no
    // test and keeps colour 3. The limits must fall from first to last for every band to be
    // reachable.
    for (int k = 0; k < 3; ++k) {
      if (shift > rodHeights[k]) {
        band = k;
        break;
      }
    }
    emit.startColor = To8Bit(rodColors[band]);
  }
  system->Emit(emit, 1);
}

// Wider cuts sound lower: width 2 gives pitch 1.3 - 0.1 = 1.2. The 0.1 s run-on bridges the gap
// until the next frame's call.
void Effect::TurnCarve(float width, CraftableType material) {
  KeepCarving(turnCarveSound, ClipFor(turnClips, material), 1.3f - width / 20.0f, stopTurnCarve,
              0.1f);
}

// Pitch falls half as fast with width as in TurnCarve, so width 2 gives 1.35, and the loop may run
// on for 0.15 s.
void Effect::SideCarve(float width, CraftableType material) {
  KeepCarving(sideCarveSound, ClipFor(sideClips, material), 1.4f - width / 40.0f, stopSideCarve,
              0.15f);
}

void Effect::TurnCarveStop(bool force) {
  PauseWhenDue(turnCarveSound, stopTurnCarve, force);
}

void Effect::SideCarveStop(bool force) {
  PauseWhenDue(sideCarveSound, stopSideCarve, force);
}
