#pragma once

#include <string_view>

#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaBridgeBackend.h"

namespace engine {

// The backend over a Java VM through JNI (Android, or a desktop VM started for tests). Strings
// cross as UTF-16, so any text survives both ways; ill-formed UTF-8 arrives in Java with U+FFFD
// in place of the bad bytes. Each call runs in its own JNI local frame, so a main thread that
// never returns to Java does not pile up references.
class JavaBridgeJni final : public JavaBridgeBackend {
 public:
  // `javaVm` is the process's JavaVM* (opaque here, so no JNI header reaches engine headers).
  // A calling thread that is not attached to the VM is attached on its first call. Classes are
  // looked up by the class loader JNI gives the calling thread: on a thread the VM did not start
  // that is the system loader, so where the app's classes sit behind a loader of their own
  // (Android), find them first on a thread Java called in on and keep the handles.
  explicit JavaBridgeJni(void* javaVm);

  JavaBridge::Class FindClass(std::string_view name) override;

  // Binds the Java class's `static native void <method>(String objectName, String method,
  // String text)` to JavaBridge::PostMessage, so Java code on any thread can message a scene
  // object. Throws JavaBridge::Error when the class or the native declaration is missing.
  void BindMessagePoster(std::string_view className, std::string_view method);

 private:
  void* javaVm_;
};

}  // namespace engine
