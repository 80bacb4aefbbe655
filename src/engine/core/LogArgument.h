#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// One value of a formatted log line, passed to Log's formatter without its type, so that callers
// need no formatting library. Text is held by view: an argument lives only for the call it is
// made for.
class LogArgument {
 public:
  enum class Kind : std::uint8_t { Bool, Char, Signed, Unsigned, Float, Double, Text, Pointer };

  LogArgument(bool value) noexcept : kind_(Kind::Bool), unsigned_(value ? 1u : 0u) {}
  LogArgument(char value) noexcept : kind_(Kind::Char), signed_(value) {}
  template <class T>
  requires(std::is_integral_v<T>&& std::is_signed_v<T> && !std::is_same_v<T, char>)
      LogArgument(T value)
  noexcept : kind_(Kind::Signed), signed_(value) {}
  template <class T>
  requires(std::is_integral_v<T>&& std::is_unsigned_v<T> && !std::is_same_v<T, bool> &&
           !std::is_same_v<T, char>) LogArgument(T value)
  noexcept : kind_(Kind::Unsigned), unsigned_(value) {}
  template <class T>
  requires std::is_enum_v<T> LogArgument(T value)
  noexcept : LogArgument(static_cast<std::underlying_type_t<T>>(value)) {}
  // Kept apart from double: a float prints its own shortest digits.
  LogArgument(float value) noexcept : kind_(Kind::Float), float_(value) {}
  LogArgument(double value) noexcept : kind_(Kind::Double), double_(value) {}
  LogArgument(std::string_view value) noexcept : kind_(Kind::Text), text_(value) {}
  LogArgument(const std::string& value) noexcept : kind_(Kind::Text), text_(value) {}
  LogArgument(const char* value) noexcept : kind_(Kind::Text), text_(value) {}
  LogArgument(const void* value) noexcept : kind_(Kind::Pointer), pointer_(value) {}

  Kind kind() const noexcept { return kind_; }
  long long asSigned() const noexcept { return signed_; }
  unsigned long long asUnsigned() const noexcept { return unsigned_; }
  float asFloat() const noexcept { return float_; }
  double asDouble() const noexcept { return double_; }
  std::string_view asText() const noexcept { return text_; }
  const void* asPointer() const noexcept { return pointer_; }

 private:
  Kind kind_;
  union {
    long long signed_;
    unsigned long long unsigned_;
    float float_;
    double double_;
    std::string_view text_;
    const void* pointer_;
  };
};

}  // namespace engine
