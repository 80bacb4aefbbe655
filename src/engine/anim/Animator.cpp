/*
 * Keeps the states in a flat list searched in insertion order, so of two states with equal names
 * the one added first is played.
 */
#include "engine/anim/Animator.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

void Animator::AddState(std::string name, float lengthSeconds) {
  states_.push_back(StateInfo{std::move(name), lengthSeconds});
}

void Animator::Play(std::string_view name) {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) {
      current_ = i;
      return;
    }
  }
  Log::Error("Animator.Play: " + this->name() + " has no state \"" + std::string(name) + "\"");
}

const Animator::StateInfo& Animator::GetCurrentAnimatorStateInfo() const noexcept {
  // Static because the function returns a reference, which would dangle if it named a local.
  static const StateInfo none;
  return states_.empty() ? none : states_[current_];
}

}  // namespace engine
