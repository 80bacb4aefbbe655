#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// The listeners of a control's event (a click, a changed value), called in the order they were
// added. A copied control keeps its listeners, so listeners wired into a template also serve the
// copies Instantiate makes of it; a listener that must reach its own copy should take the control
// from its arguments or look it up, not capture the original.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  // Listeners may add or remove listeners while they run; the change applies from the next
  // Invoke, which is why the list is copied first (an event fires on a press, not every frame).
  void Invoke(Args... args) const {
    if (listeners_.empty()) {
      return;
    }
    const std::vector<Listener> calling = listeners_;
    for (const Listener& listener : calling) {
      listener(args...);
    }
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace engine
