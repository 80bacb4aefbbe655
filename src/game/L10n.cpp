/*
 * Forwards to Localization::Translate, whose fallback and warning therefore apply here too.
 */
#include "game/L10n.h"

#include "game/Localization.h"

std::string L10n::T(std::string_view key) {
  return Localization::Translate(key);
}
