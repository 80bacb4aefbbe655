/*
 * Keeps one process-wide backend in a function-local static and asks it before each impact whether
 * it is supported, so support may change while the game runs. Nothing here locks, so SetBackend
 * must not overlap an impact on another thread.
 */
#include "engine/platform/Haptics.h"

#include <utility>

namespace engine {

namespace {

std::unique_ptr<HapticsBackend>& Backend() {
  static std::unique_ptr<HapticsBackend> backend;
  return backend;
}

void Play(HapticImpact impact) {
  if (HapticsBackend* backend = Backend().get(); backend != nullptr && backend->IsSupported()) {
    backend->Play(impact);
  }
}

}  // namespace

bool Haptics::IsSupported() {
  return Backend() != nullptr && Backend()->IsSupported();
}

void Haptics::LightImpact() {
  Play(HapticImpact::Light);
}

void Haptics::MediumImpact() {
  Play(HapticImpact::Medium);
}

std::unique_ptr<HapticsBackend> Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
  return std::exchange(Backend(), std::move(backend));
}

}  // namespace engine
