#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A write of the preference store that did not happen (a full disk, a read-only or locked
// database): the caller must not go on as if the value were kept.
class PreferenceStoreError : public std::runtime_error {
 public:
  // `what` is the operation ("store", "delete"), `reason` the database's own message.
  PreferenceStoreError(std::string_view what, std::string_view key, std::string_view reason);

  const std::string& key() const noexcept { return key_; }
  const std::string& reason() const noexcept { return reason_; }

 private:
  std::string key_;
  std::string reason_;
};

}  // namespace engine
