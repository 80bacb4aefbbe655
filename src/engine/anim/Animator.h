#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Cloneable.h"
#include "engine/core/Component.h"

namespace engine {

// The state machine of an object's animation, as far as the game waits on it: named states with
// their lengths on the base layer (layer 0), the one playing now, and which clock it runs on.
// The first state added is the default one, current until another is played.
class Animator final : public Cloneable<Animator, Component> {
 public:
  enum class UpdateMode { Normal, UnscaledTime };

  struct StateInfo {
    std::string name;
    float length = 0.0f;  // seconds of one pass through the state
  };

  void AddState(std::string name, float lengthSeconds);
  // Enters the named state; an unknown name is logged and the current state kept.
  void Play(std::string_view name);
  // The state playing on layer 0; with no state added, an empty one of length 0.
  const StateInfo& GetCurrentAnimatorStateInfo() const noexcept;

  UpdateMode updateMode() const noexcept { return updateMode_; }
  void SetUpdateMode(UpdateMode mode) noexcept { updateMode_ = mode; }

 private:
  std::vector<StateInfo> states_;
  std::size_t current_ = 0;
  UpdateMode updateMode_ = UpdateMode::Normal;
};

}  // namespace engine
