/*
 * Answers Java calls from tables of C++ functions, kept by class name. Register wraps a table in
 * an immutable shared object, FindClass hands out a handle sharing it, and the handle's calls look
 * the method up there. The registry has no lock.
 */
#include "engine/platform/JavaBridgeInProcess.h"

#include <utility>

namespace engine {

namespace {

class RegisteredClass final : public JavaBridge::Class::Found {
 public:
  explicit RegisteredClass(JavaBridgeInProcess::Methods methods) : methods_(std::move(methods)) {}

  // The expected result kind is ignored here; JavaBridge::Class::Call compares the returned value
  // with it afterwards.
  JavaBridge::Value CallStatic(std::string_view method, JavaBridge::Result,
                               std::span<const JavaBridge::Value> args) const override {
    auto found = methods_.find(method);
    if (found == methods_.end()) {
      throw JavaBridge::Error("no such method");
    }
    return found->second(args);
  }

 private:
  JavaBridgeInProcess::Methods methods_;
};

}  // namespace

void JavaBridgeInProcess::Register(std::string_view className, Methods methods) {
  auto registered = std::make_shared<const RegisteredClass>(std::move(methods));
  if (auto found = classes_.find(className); found != classes_.end()) {
    // Swaps the pointer and leaves the old table untouched, so a method may even replace its own
    // class while it runs through a handle.
    found->second = std::move(registered);
  } else {
    classes_.emplace(std::string(className), std::move(registered));
  }
}

void JavaBridgeInProcess::Unregister(std::string_view className) {
  if (auto found = classes_.find(className); found != classes_.end()) {
    classes_.erase(found);
  }
}

JavaBridge::Class JavaBridgeInProcess::FindClass(std::string_view name) {
  auto found = classes_.find(name);
  if (found == classes_.end()) {
    throw JavaBridge::Error("no Java class " + std::string(name) + " is registered in process");
  }
  return JavaBridge::Class(found->first, found->second);
}

}  // namespace engine
