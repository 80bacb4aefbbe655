/*
 * Gives the time from the installed source, or from the system clock while none is set; setting an
 * empty source restores the clock.
 */
#include "engine/platform/WallClock.h"

#include <utility>

namespace engine {
namespace {

WallClock::Source& Installed() {
  static WallClock::Source source;
  return source;
}

}  // namespace

std::chrono::system_clock::time_point WallClock::Now() {
  const Source& source = Installed();
  return source ? source() : std::chrono::system_clock::now();
}

void WallClock::SetSource(Source source) {
  Installed() = std::move(source);
}

}  // namespace engine
