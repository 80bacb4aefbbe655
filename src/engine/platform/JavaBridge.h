#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class JavaBridgeBackend;
class JavaBridgeInProcess;

// Static calls into Java classes found by name, and the way back: named messages with one text
// for a named scene object.
//
// Calls run on the caller's thread (the main thread) and return the method's result. Arguments
// are boxed as bool, int, long, float or String; the caller names the result it expects (void,
// bool, String or String array; a String or String array may come back as null). Nothing about
// a failure is swallowed: a missing class, a missing method (no method of that name takes those
// arguments and returns that result), or an exception thrown by the method raises
// JavaBridge::Error at the caller.
//
// The backend is chosen once by the host: the in-process registry unless another is selected
// (the JNI backend where a Java VM hosts the engine).
class JavaBridge {
 public:
  // A boxed value. As an argument: bool, int32 (Java int), int64 (Java long), float or a UTF-8
  // string (Java String). As a result: monostate for void or Java's null, bool, a string or a
  // string array (a null element of a Java array reads as an empty text).
  using Value = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, std::string,
                             std::vector<std::string>>;

  enum class Result { Void, Bool, String, StringArray };

  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // A class handle. A default-constructed handle refers to no class; calling through it throws.
  // Copies share the class; the handle stays valid after the backend that found it is replaced.
  class Class {
   public:
    // The backend's side of a found class.
    class Found {
     public:
      virtual ~Found() = default;
      // Throws Error when no such method exists or the method throws. The value returned must
      // be of the kind `result` names (the handle checks it).
      virtual Value CallStatic(std::string_view method, Result result,
                               std::span<const Value> args) const = 0;
    };

    Class() = default;
    Class(std::string name, std::shared_ptr<const Found> found);

    explicit operator bool() const noexcept { return found_ != nullptr; }
    const std::string& name() const noexcept { return name_; }

    // The static method `method` with arguments `args`, expected to return `result`. Errors
    // carry the class, the method and the argument types.
    Value Call(std::string_view method, Result result, std::span<const Value> args) const;

    // The typed form: Return is void, bool, std::optional<std::string> or
    // std::optional<std::vector<std::string>> (nullopt for null); each argument is a bool,
    // std::int32_t, std::int64_t, float or anything that reads as a std::string_view.
    template <class Return = void, class... Args>
    Return CallStatic(std::string_view method, const Args&... args) const;

   private:
    std::string name_;
    std::shared_ptr<const Found> found_;
  };

  // The class named `name` ("com.example.Plugin", dots or slashes); throws Error when the
  // selected backend knows none.
  static Class FindClass(std::string_view name);

  // Makes `backend` answer FindClass from now on; nullptr goes back to the in-process registry.
  static void Select(std::unique_ptr<JavaBridgeBackend> backend);
  // The registry the in-process backend answers from (desktop stand-ins register here).
  static JavaBridgeInProcess& inProcess();

  // Queues the message for the scene object named `objectName`; safe from any thread (Java
  // posts from its own). Posted messages go to SendMessage on the main thread when the next
  // frame begins, in the order posted.
  static void PostMessage(std::string_view objectName, std::string_view method,
                          std::string_view text);
  // The loop's hand-over of posted messages to SendMessage; main thread only.
  static void DeliverPosted();

  // "bool", "int", "long", "float", "String", "String[]" or "null": the Java spelling of the
  // value's kind, for messages.
  static std::string_view TypeName(const Value& value) noexcept;

 private:
  template <class T>
  static Value Box(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return Value(std::in_place_type<std::string>, std::string_view(value));
    } else {
      static_assert(std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> ||
                        std::is_same_v<T, std::int64_t> || std::is_same_v<T, float>,
                    "bridge arguments are bool, int32, int64, float or text");
      return Value(value);
    }
  }
};

template <class Return, class... Args>
Return JavaBridge::Class::CallStatic(std::string_view method, const Args&... args) const {
  const std::array<Value, sizeof...(Args)> boxed{Box(args)...};
  if constexpr (std::is_void_v<Return>) {
    Call(method, Result::Void, boxed);
  } else if constexpr (std::is_same_v<Return, bool>) {
    return std::get<bool>(Call(method, Result::Bool, boxed));
  } else if constexpr (std::is_same_v<Return, std::optional<std::string>>) {
    Value value = Call(method, Result::String, boxed);
    if (auto* text = std::get_if<std::string>(&value)) {
      return std::move(*text);
    }
    return std::nullopt;
  } else {
    static_assert(std::is_same_v<Return, std::optional<std::vector<std::string>>>,
                  "bridge results are void, bool, optional string or optional string array");
    Value value = Call(method, Result::StringArray, boxed);
    if (auto* texts = std::get_if<std::vector<std::string>>(&value)) {
      return std::move(*texts);
    }
    return std::nullopt;
  }
}

}  // namespace engine
