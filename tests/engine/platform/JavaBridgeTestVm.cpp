/*
 * Starts one Java VM for the whole process and gathers what it prints. TestJavaVm creates the VM
 * on its first call and returns the same pointer afterwards. The VM prints through Capture, which
 * adds the text to a shared buffer under a mutex, and TakeJavaVmOutput hands that buffer over and
 * leaves it empty.
 */
#include "engine/platform/JavaBridgeTestVm.h"

#include <jni.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine::testing {

namespace {

std::mutex outputMutex;
std::string output;

// The VM's own printing, kept for the tests and still shown.
jint JNICALL Capture(FILE* stream, const char* format, va_list args) {
  // A va_list is spent after one pass and the text is formatted twice, so the buffer takes a copy
  // and the stream the original.
  va_list copy;
  va_copy(copy, args);
  char buffer[4096];
  const int length = std::vsnprintf(buffer, sizeof buffer, format, copy);
  va_end(copy);
  // vsnprintf returns the untruncated length: a 5000-character message gives 5000, of which 4095
  // are kept.
  if (length > 0) {
    std::lock_guard lock(outputMutex);
    output.append(buffer,
                  std::min<std::size_t>(static_cast<std::size_t>(length), sizeof buffer - 1));
  }
  return std::vfprintf(stream, format, args);
}

}  // namespace

void* TestJavaVm(bool checkedJni) {
  static JavaVM* vm = [checkedJni] {
    // Small and single-collector, since ctest runs many of these processes side by side.
    std::vector<std::string> options{"-Djava.class.path=" PENCILS_JAVA_TEST_CLASSPATH, "-Xrs",
                                     "-Xmx64m", "-XX:+UseSerialGC", "vfprintf"};
    if (checkedJni) {
      options.emplace_back("-Xcheck:jni");
    }
    // These entries point into the strings of options, which must therefore not grow or go away
    // before the VM is created.
    std::vector<JavaVMOption> vmOptions;
    for (std::string& option : options) {
      void* extra = option == "vfprintf" ? reinterpret_cast<void*>(&Capture) : nullptr;
      vmOptions.push_back(JavaVMOption{option.data(), extra});
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* created = nullptr;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&created, &env, &args) != JNI_OK) {
      throw std::runtime_error("the test Java VM did not start");
    }
    return created;
  }();
  return vm;
}

std::string TakeJavaVmOutput() {
  std::lock_guard lock(outputMutex);
  return std::exchange(output, std::string());
}

}  // namespace engine::testing
