#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// A static event of the kit: any number of handlers, added and removed at any time. Raising calls
// the handlers subscribed when the raise began, in the order they were added; one added during
// the raise waits for the next, one removed during it is still called this time. Raising an event
// without handlers does nothing.
template <class... Args>
class MulticastEvent {
 public:
  using Handler = std::function<void(Args...)>;
  // Names one subscription; 0 names none.
  using Token = std::uint64_t;

  // An empty handler is not added and gets token 0.
  Token Add(Handler handler) {
    if (!handler) {
      return 0;
    }
    handlers_.emplace_back(++lastToken_, std::move(handler));
    return lastToken_;
  }
  // Removing a token twice, or token 0, does nothing.
  void Remove(Token token) {
    std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
  }
  void Clear() noexcept { handlers_.clear(); }

  bool empty() const noexcept { return handlers_.empty(); }
  std::size_t size() const noexcept { return handlers_.size(); }

  void Invoke(const Args&... args) const {
    if (handlers_.empty()) {
      return;
    }
    const std::vector<std::pair<Token, Handler>> snapshot = handlers_;
    for (const auto& entry : snapshot) {
      entry.second(args...);
    }
  }

 private:
  std::vector<std::pair<Token, Handler>> handlers_;
  Token lastToken_ = 0;
};
