#pragma once

#include <functional>

// ENGINE_ASSERT(condition, message) checks an invariant the calling code is responsible for (a
// programmer's mistake, never bad data from outside). The message names the function and the
// likely cause. A failure goes to the assertion handler, which logs and aborts unless a test has
// replaced it.
//
// Checks are compiled in unless NDEBUG is defined, and always when ENGINE_ASSERTS is: Debug and
// fuzz builds check, Release builds do not, since a player is better served by a game that carries
// on than by one that stops, and some checks sit in per-vertex and per-glyph accessors.
#if !defined(NDEBUG) || defined(ENGINE_ASSERTS)
#define ENGINE_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0)     \
               : ::engine::Assert::Fail({#condition, message, __FILE__, __LINE__}))
#else
#define ENGINE_ASSERT(condition, message) static_cast<void>(sizeof((condition) ? true : false))
#endif

namespace engine {

class Assert {
 public:
  struct Failure {
    const char* condition;
    const char* message;
    const char* file;
    int line;
  };
  using Handler = std::function<void(const Failure&)>;

  // Replaces what a failure does; an empty handler restores the default (log, then abort).
  // Returns the old one.
  static Handler SetHandler(Handler handler);

  static void Fail(const Failure& failure);
};

}  // namespace engine
