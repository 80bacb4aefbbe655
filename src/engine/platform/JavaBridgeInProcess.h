#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaBridgeBackend.h"

namespace engine {

// The desktop backend: classes registered in this process by name, each a table of static
// methods by name. A method receives the boxed arguments as given and answers with a boxed
// result; one name serves every overload, so a method checks its arguments itself and throws
// JavaBridge::Error for a list it does not take (what Java reports as no such method). Whatever
// a method throws reaches the caller.
class JavaBridgeInProcess final : public JavaBridgeBackend {
 public:
  using Method = std::function<JavaBridge::Value(std::span<const JavaBridge::Value> args)>;
  using Methods = std::map<std::string, Method, std::less<>>;

  // Registers `methods` as the class `className` (dotted), replacing any class of that name.
  // Handles found earlier keep the methods they were found with.
  void Register(std::string_view className, Methods methods);
  void Unregister(std::string_view className);

  JavaBridge::Class FindClass(std::string_view name) override;

 private:
  std::map<std::string, std::shared_ptr<const JavaBridge::Class::Found>, std::less<>> classes_;
};

}  // namespace engine
