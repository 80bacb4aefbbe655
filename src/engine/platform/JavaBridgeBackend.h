#pragma once

#include <string_view>

#include "engine/platform/JavaBridge.h"

namespace engine {

// What stands behind JavaBridge::FindClass: the in-process registry on the desktop, the JNI
// backend where a Java VM hosts the engine.
class JavaBridgeBackend {
 public:
  virtual ~JavaBridgeBackend() = default;
  // `name` is dotted ("com.example.Plugin"). Throws JavaBridge::Error when there is no such class.
  virtual JavaBridge::Class FindClass(std::string_view name) = 0;
};

}  // namespace engine
