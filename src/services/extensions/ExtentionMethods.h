#pragma once

#include <functional>
#include <type_traits>
#include <utility>

// The kit's small helpers, free functions.
namespace ExtentionMethods {

// Calls the callback with the arguments when it is set; an empty callback is skipped. The
// argument types come from the callback alone, so values convert to them as in a direct call.
// Serves the kit's four forms: no argument, one, two and three.
template <class... Args>
void SafeInvoke(const std::function<void(Args...)>& callback, std::type_identity_t<Args>... args) {
  static_assert(sizeof...(Args) <= 3, "SafeInvoke takes at most three arguments");
  if (callback) {
    callback(std::forward<std::type_identity_t<Args>>(args)...);
  }
}

}  // namespace ExtentionMethods
