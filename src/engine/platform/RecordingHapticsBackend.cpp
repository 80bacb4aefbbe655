/*
 * Appends each impact to the shared record in order, repeats included.
 */
#include "engine/platform/RecordingHapticsBackend.h"

namespace engine {

void RecordingHapticsBackend::Play(HapticImpact impact) {
  impacts_->push_back(impact);
}

}  // namespace engine
