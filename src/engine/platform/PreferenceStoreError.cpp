/*
 * Builds the message of a failed preference operation from its name, key and reason, and keeps key
 * and reason for the accessors: PreferenceStore: cannot store "volume": disk full.
 */
#include "engine/platform/PreferenceStoreError.h"

namespace engine {

namespace {

std::string Describe(std::string_view what, std::string_view key, std::string_view reason) {
  std::string text = "PreferenceStore: cannot ";
  text += what;
  text += " \"";
  text += key;
  text += "\": ";
  text += reason;
  return text;
}

}  // namespace

PreferenceStoreError::PreferenceStoreError(std::string_view what, std::string_view key,
                                           std::string_view reason)
    : std::runtime_error(Describe(what, key, reason)), key_(key), reason_(reason) {}

}  // namespace engine
