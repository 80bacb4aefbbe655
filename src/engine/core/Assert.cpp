/*
 * Routes a failed assertion to the installed handler, or else reports it and aborts. A handler
 * that returns lets the code after the failed check carry on.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

Assert::Handler& CurrentHandler() {
  // Built on first use, so assertions and SetHandler work even during static initialisation.
  static Assert::Handler handler;
  return handler;
}

}  // namespace

Assert::Handler Assert::SetHandler(Handler handler) {
  return std::exchange(CurrentHandler(), std::move(handler));
}

void Assert::Fail(const Failure& failure) {
  if (const Handler& handler = CurrentHandler()) {
    handler(failure);
    return;
  }
  if (Log::enabled()) {
    Log::Exception("{}:{}: assertion failed: {} ({})", failure.file, failure.line, failure.message,
                   failure.condition);
  } else {
    // The player switched the log off; a failed invariant still leaves its reason behind.
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", failure.file, failure.line,
                 failure.message, failure.condition);
  }
  std::abort();
}

}  // namespace engine
