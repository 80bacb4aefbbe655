/*
 * Sends static Java calls out through the selected backend and brings messages from Java back in.
 * FindClass gets a handle from the backend; the handle's Call checks the arguments, runs the
 * method and checks the kind of the result. The way back is an inbox that PostMessage fills under
 * a lock and DeliverPosted empties on the main thread. The backend pointer itself has no lock, so
 * Select must not run while another thread is in FindClass.
 */
#include "engine/platform/JavaBridge.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

#include "engine/core/MessageQueue.h"
#include "engine/platform/JavaBridgeBackend.h"
#include "engine/platform/JavaBridgeInProcess.h"

namespace engine {

namespace {

struct Posted {
  std::string object;
  std::string method;
  std::string text;
};

// Messages posted from any thread wait here until the main thread hands them to the message
// queue. Two buffers swap under the lock and keep their strings' capacity, so a steady flow
// allocates nothing; the count lets an idle frame skip the lock.
struct Inbox {
  std::mutex mutex;
  std::vector<Posted> filling;
  std::size_t filled = 0;
  std::vector<Posted> draining;
  std::atomic<std::size_t> pending{0};
};

Inbox& inbox() {
  static Inbox instance;
  return instance;
}

std::unique_ptr<JavaBridgeBackend>& selected() {
  static std::unique_ptr<JavaBridgeBackend> backend;
  return backend;
}

// Null and string arrays are legal as results but have no argument form. The JNI backend takes
// whatever is not a bool or a number to be a string, so it relies on this check.
bool IsArgumentKind(const JavaBridge::Value& value) {
  return !std::holds_alternative<std::monostate>(value) &&
         !std::holds_alternative<std::vector<std::string>>(value);
}

// The typed CallStatic reads a Bool result with std::get, which works because null is refused here
// for Bool. For String and StringArray the monostate stands for Java's null, and for Void it is
// the one accepted value.
bool Matches(const JavaBridge::Value& value, JavaBridge::Result result) {
  switch (result) {
    case JavaBridge::Result::Void:
      return std::holds_alternative<std::monostate>(value);
    case JavaBridge::Result::Bool:
      return std::holds_alternative<bool>(value);
    case JavaBridge::Result::String:
      return std::holds_alternative<std::string>(value) ||
             std::holds_alternative<std::monostate>(value);
    case JavaBridge::Result::StringArray:
      return std::holds_alternative<std::vector<std::string>>(value) ||
             std::holds_alternative<std::monostate>(value);
  }
  return false;
}

std::string_view ResultName(JavaBridge::Result result) {
  switch (result) {
    case JavaBridge::Result::Void:
      return "void";
    case JavaBridge::Result::Bool:
      return "bool";
    case JavaBridge::Result::String:
      return "String";
    case JavaBridge::Result::StringArray:
      return "String[]";
  }
  return "?";
}

// "static String com.example.Plugin.Method(String, int)": how errors name the call.
std::string DescribeCall(const std::string& className, std::string_view method,
                         JavaBridge::Result result, std::span<const JavaBridge::Value> args) {
  std::string text = "static ";
  text.append(ResultName(result)).append(" ").append(className).append(".").append(method);
  text.append("(");
  for (std::size_t i = 0; i < args.size(); ++i) {
    text.append(i == 0 ? "" : ", ").append(JavaBridge::TypeName(args[i]));
  }
  return text.append(")");
}

}  // namespace

JavaBridge::Class::Class(std::string name, std::shared_ptr<const Found> found)
    : name_(std::move(name)), found_(std::move(found)) {}

JavaBridge::Value JavaBridge::Class::Call(std::string_view method, Result result,
                                          std::span<const Value> args) const {
  if (found_ == nullptr) {
    throw Error("Java call " + std::string(method) + " through a handle that names no class");
  }
  if (!std::all_of(args.begin(), args.end(), IsArgumentKind)) {
    throw Error(DescribeCall(name_, method, result, args) +
                ": arguments are bool, int, long, float or String");
  }
  Value value;
  // A JavaBridge::Error gets the call put in front, as in "static bool
  // com.example.Plugin.Has(String): no such method". Exceptions of other types, which a registered
  // method may throw, pass through unchanged.
  try {
    value = found_->CallStatic(method, result, args);
  } catch (const Error& error) {
    throw Error(DescribeCall(name_, method, result, args) + ": " + error.what());
  }
  if (!Matches(value, result)) {
    throw Error(DescribeCall(name_, method, result, args) + ": returned " +
                std::string(TypeName(value)));
  }
  return value;
}

JavaBridge::Class JavaBridge::FindClass(std::string_view name) {
  // Backends expect dotted names and the in-process registry compares them exactly, so
  // "com/example/Plugin" must become "com.example.Plugin" before the lookup.
  std::string dotted(name);
  std::replace(dotted.begin(), dotted.end(), '/', '.');
  JavaBridgeBackend& backend =
      selected() != nullptr ? *selected() : static_cast<JavaBridgeBackend&>(inProcess());
  return backend.FindClass(dotted);
}

void JavaBridge::Select(std::unique_ptr<JavaBridgeBackend> backend) {
  selected() = std::move(backend);
}

JavaBridgeInProcess& JavaBridge::inProcess() {
  static JavaBridgeInProcess registry;
  return registry;
}

void JavaBridge::PostMessage(std::string_view objectName, std::string_view method,
                             std::string_view text) {
  Inbox& box = inbox();
  std::lock_guard lock(box.mutex);
  // Slots are reused before the vector grows: with 3 slots, the first three posts overwrite old
  // strings and the fourth adds a slot.
  if (box.filled == box.filling.size()) {
    box.filling.emplace_back();
  }
  Posted& posted = box.filling[box.filled++];
  posted.object.assign(objectName);
  posted.method.assign(method);
  posted.text.assign(text);
  box.pending.store(box.filled, std::memory_order_release);
}

void JavaBridge::DeliverPosted() {
  Inbox& box = inbox();
  // A post that this unlocked read just misses is not lost; it stays in the inbox until the next
  // call.
  if (box.pending.load(std::memory_order_acquire) == 0) {
    return;
  }
  std::size_t count = 0;
  {
    std::lock_guard lock(box.mutex);
    // A buffer keeps its size between rounds, so one that once held 5 messages and now holds 2
    // still has 5 slots, the last three with old text. That is why the loop below stops at count
    // and not at size().
    std::swap(box.filling, box.draining);
    count = std::exchange(box.filled, 0);
    box.pending.store(0, std::memory_order_release);
  }
  // Sending outside the lock keeps posting threads from waiting on the main thread.
  for (std::size_t i = 0; i < count; ++i) {
    // Reading without the lock works because posting threads touch the other buffer and a single
    // thread drains. A message posted while this loop runs waits for the next call.
    const Posted& posted = box.draining[i];
    SendMessage(posted.object, posted.method, posted.text);
  }
}

std::string_view JavaBridge::TypeName(const Value& value) noexcept {
  // Indexed by the variant's alternative, so the order must follow the types listed in Value.
  static constexpr std::string_view kNames[] = {"null",  "bool",   "int",     "long",
                                                "float", "String", "String[]"};
  return kNames[value.index()];
}

}  // namespace engine
