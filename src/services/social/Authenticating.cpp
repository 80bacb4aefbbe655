/*
 * Turns the plugin's three-field text into a typed record, checking the field count, the age and
 * the type in turn and giving up at the first that fails.
 */
#include "services/social/Authenticating.h"

#include "services/native/PluginRecord.h"

std::optional<Authenticating> Authenticating::Read(std::string_view text) {
  const PluginRecord record("authentication record", text);
  if (!record.Expect(3, "age,openId,type")) {
    return std::nullopt;
  }
  const std::optional<std::int32_t> age = record.Int32(0, "age");
  if (!age) {
    return std::nullopt;
  }
  const std::optional<std::int32_t> type = record.Enumeration(2, "type", kAuthenticatedTypeNames);
  if (!type) {
    return std::nullopt;
  }
  Authenticating authenticating;
  authenticating.age = *age;
  authenticating.openId = record.Text(1);
  // A number outside the five names survives this cast, because the enum has a fixed underlying
  // type.
  authenticating.authenticatedType = static_cast<AuthenticatedType>(*type);
  return authenticating;
}
