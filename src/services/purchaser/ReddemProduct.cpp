/*
 * Parses the result of redeeming a code, checking the field count first and then the two fields
 * that need converting.
 */
#include "services/purchaser/ReddemProduct.h"

#include "services/native/PluginRecord.h"

std::optional<ReddemProduct> ReddemProduct::Read(std::string_view text) {
  const PluginRecord record("redeem record", text);
  if (!record.Expect(4, "reddemSuccessful,reddemId,reddemCount,reddemHeroName")) {
    return std::nullopt;
  }
  const std::optional<bool> successful = record.Boolean(0, "reddemSuccessful");
  if (!successful) {
    return std::nullopt;
  }
  const std::optional<std::int32_t> count = record.Int32(2, "reddemCount");
  if (!count) {
    return std::nullopt;
  }
  // The values follow the members' declaration order, so reordering ReddemProduct means changing
  // this line too.
  return ReddemProduct{*successful, std::string(record.Text(1)), *count,
                       std::string(record.Text(3))};
}
