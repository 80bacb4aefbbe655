#pragma once

#include <string>
#include <string_view>

// Shorthand for Localization::Translate.
class L10n {
 public:
  static std::string T(std::string_view key);
};
