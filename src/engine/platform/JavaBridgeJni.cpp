/*
 * Carries bridge calls into a Java VM through JNI and receives messages that Java posts. FindClass
 * pins the class with a global reference inside a handle; a call on the handle attaches the thread
 * if needed, opens a frame for local references, builds the JNI signature from the argument kinds,
 * runs the method and turns the result into C++ values. Java exceptions are cleared and rethrown
 * as JavaBridge::Error. BindMessagePoster ties a Java native method to PostFromJava, which queues
 * the message for the main thread.
 */
#include "engine/platform/JavaBridgeJni.h"

#include <jni.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Utf8.h"

namespace engine {

namespace {

using Value = JavaBridge::Value;
using Error = JavaBridge::Error;

// A JNIEnv belongs to one thread, so it is fetched at each call and must not be stored or passed
// to another thread. Once attached, a thread gets its env from GetEnv on later calls.
JNIEnv* Attached(JavaVM* vm) {
  void* env = nullptr;
  const jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
  if (status == JNI_OK) {
    return static_cast<JNIEnv*>(env);
  }
  if (status != JNI_EDETACHED) {
    throw Error("the Java VM does not offer JNI 1.6");
  }
  // Android's jni.h declares this parameter as JNIEnv**, the JDK's as void**, hence the two
  // spellings.
  JNIEnv* attached = nullptr;
#if defined(__ANDROID__)
  const jint result = vm->AttachCurrentThread(&attached, nullptr);
#else
  const jint result = vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr);
#endif
  if (result != JNI_OK) {
    throw Error("this thread cannot be attached to the Java VM");
  }
  return attached;
}

// Local references made during one call die with it.
class LocalFrame {
 public:
  explicit LocalFrame(JNIEnv* env) : env_(env) {
    // A failed push leaves a Java exception pending, which must be cleared before further JNI
    // calls. Since the constructor then throws, the destructor does not run and nothing is popped
    // that was not pushed.
    if (env_->PushLocalFrame(16) != JNI_OK) {
      env_->ExceptionClear();
      throw Error("the Java VM has no room for local references");
    }
  }
  ~LocalFrame() { env_->PopLocalFrame(nullptr); }
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;

 private:
  JNIEnv* env_;
};

// Goes through UTF-16 because JNI's NewStringUTF expects modified UTF-8, which encodes characters
// above U+FFFF and NUL differently. The result is a local reference that lives until the caller's
// frame ends.
jstring ToJava(JNIEnv* env, std::string_view text) {
  std::u16string units;
  units.reserve(text.size());
  for (std::size_t offset = 0; offset < text.size();) {
    char32_t point = Utf8::Next(text, offset);
    if (point >= 0x10000) {
      // Splits the point into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D give
      // 0xD83D and whose lower ten bits 0x200 give 0xDE00.
      point -= 0x10000;
      units.push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(point));
    }
  }
  jstring string = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                  static_cast<jsize>(units.size()));
  if (string == nullptr) {
    env->ExceptionClear();
    throw Error("the Java VM could not make a String");
  }
  return string;
}

// Java's null reads as nullopt; a lone surrogate becomes U+FFFD.
std::optional<std::string> FromJava(JNIEnv* env, jstring string) {
  if (string == nullptr) {
    return std::nullopt;
  }
  std::u16string units(static_cast<std::size_t>(env->GetStringLength(string)), u'\0');
  env->GetStringRegion(string, 0, static_cast<jsize>(units.size()),
                       reinterpret_cast<jchar*>(units.data()));
  std::string text;
  text.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t point = units[i];
    const bool high = point >= 0xD800 && point < 0xDC00;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      // Joins a pair again: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The ++i
      // consumes the second unit, so the loop does not read it as a lone surrogate.
      point = 0x10000 + ((point - 0xD800) << 10) + (units[++i] - 0xDC00);
    } else if (point >= 0xD800 && point < 0xE000) {
      point = Utf8::kReplacement;
    }
    Utf8::Append(text, point);
  }
  return text;
}

// The pending exception, cleared, as its toString() ("java.lang.IllegalStateException: why").
std::string TakeException(JNIEnv* env) {
  jthrowable thrown = env->ExceptionOccurred();
  // Must come before the calls below, since JNI forbids most functions while an exception is
  // pending. The local reference in thrown stays valid.
  env->ExceptionClear();
  if (thrown == nullptr) {
    return "a Java error";
  }
  jclass type = env->GetObjectClass(thrown);
  jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
  jobject text = toString != nullptr ? env->CallObjectMethod(thrown, toString) : nullptr;
  // toString() is Java code and may throw as well; that second exception must not stay pending
  // either.
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return "a Java exception that cannot describe itself";
  }
  return FromJava(env, static_cast<jstring>(text)).value_or("a Java exception");
}

std::string JniName(std::string_view dotted) {
  std::string name(dotted);
  for (char& c : name) {
    c = c == '.' ? '/' : c;
  }
  return name;
}

// Owns the global reference it is given. A class reference from FindClass is local and would end
// with that call's frame, while this object lives as long as any handle shares it.
class JniClass final : public JavaBridge::Class::Found {
 public:
  JniClass(JavaVM* vm, jclass global) : vm_(vm), class_(global) {}
  ~JniClass() override {
    void* env = nullptr;
    // Asks GetEnv directly because Attached can throw, which a destructor must not do. The
    // reference is deleted when the releasing thread is attached to the VM.
    if (vm_->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) {
      static_cast<JNIEnv*>(env)->DeleteGlobalRef(class_);
    }
  }
  JniClass(const JniClass&) = delete;
  JniClass& operator=(const JniClass&) = delete;

  Value CallStatic(std::string_view method, JavaBridge::Result result,
                   std::span<const Value> args) const override {
    JNIEnv* env = Attached(vm_);
    LocalFrame frame(env);
    // Signature and values grow side by side, one entry per argument. A string and an int32 with a
    // Bool result give "(Ljava/lang/String;I)Z". JNI matches this text exactly, so an int32 does
    // not find a method that takes a long.
    std::string signature = "(";
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
      const Value& arg = args[i];
      if (auto* flag = std::get_if<bool>(&arg)) {
        signature += 'Z';
        values[i].z = *flag ? JNI_TRUE : JNI_FALSE;
      } else if (auto* number = std::get_if<std::int32_t>(&arg)) {
        signature += 'I';
        values[i].i = *number;
      } else if (auto* wide = std::get_if<std::int64_t>(&arg)) {
        signature += 'J';
        values[i].j = *wide;
      } else if (auto* real = std::get_if<float>(&arg)) {
        signature += 'F';
        values[i].f = *real;
      } else {
        signature += "Ljava/lang/String;";
        values[i].l = ToJava(env, std::get<std::string>(arg));
      }
    }
    signature += ')';
    signature += kResultSignatures[static_cast<int>(result)];

    // A string_view need not end in a NUL, which JNI requires, so the name is copied.
    const std::string name(method);
    jmethodID id = env->GetStaticMethodID(class_, name.c_str(), signature.c_str());
    if (id == nullptr) {
      throw Error("no such method (" + TakeException(env) + ")");
    }
    jobject object = nullptr;
    bool flag = false;
    switch (result) {
      case JavaBridge::Result::Void:
        env->CallStaticVoidMethodA(class_, id, values.data());
        break;
      case JavaBridge::Result::Bool:
        flag = env->CallStaticBooleanMethodA(class_, id, values.data()) == JNI_TRUE;
        break;
      case JavaBridge::Result::String:
      case JavaBridge::Result::StringArray:
        object = env->CallStaticObjectMethodA(class_, id, values.data());
        break;
    }
    // Has to precede any use of flag or object, as neither means anything after a Java exception.
    if (env->ExceptionCheck()) {
      throw Error("threw " + TakeException(env));
    }
    if (result == JavaBridge::Result::Bool) {
      return flag;
    }
    // For Void the object is still null, so Unbox returns the monostate that the handle's check
    // expects.
    return Unbox(env, object, result);
  }

 private:
  // Indexed by the value of Result, so the order must stay Void, Bool, String, StringArray.
  static constexpr const char* kResultSignatures[] = {"V", "Z", "Ljava/lang/String;",
                                                      "[Ljava/lang/String;"};

  // A String or a String[] (null elements read as empty texts), or null.
  static Value Unbox(JNIEnv* env, jobject object, JavaBridge::Result result) {
    if (object == nullptr) {
      return {};
    }
    if (result == JavaBridge::Result::String) {
      // The dereference holds because FromJava returns nullopt for a null string alone, and null
      // was handled above.
      return *FromJava(env, static_cast<jstring>(object));
    }
    auto array = static_cast<jobjectArray>(object);
    std::vector<std::string> texts(static_cast<std::size_t>(env->GetArrayLength(array)));
    for (std::size_t i = 0; i < texts.size(); ++i) {
      auto element = static_cast<jstring>(env->GetObjectArrayElement(array, static_cast<jsize>(i)));
      texts[i] = FromJava(env, element).value_or(std::string());
      // Freed in each round, so a long array does not pile up one local reference per element
      // until the frame ends.
      env->DeleteLocalRef(element);
    }
    return texts;
  }

  JavaVM* vm_;
  jclass class_;
};

// Runs on whichever Java thread calls the bound method. A C++ exception must not unwind into the
// VM, so it is raised as a Java RuntimeException instead. Null arguments become empty texts.
void JNICALL PostFromJava(JNIEnv* env, jclass, jstring object, jstring method, jstring text) {
  try {
    JavaBridge::PostMessage(FromJava(env, object).value_or(std::string()),
                            FromJava(env, method).value_or(std::string()),
                            FromJava(env, text).value_or(std::string()));
  } catch (const std::exception& error) {
    env->ThrowNew(env->FindClass("java/lang/RuntimeException"), error.what());
  }
}

}  // namespace

JavaBridgeJni::JavaBridgeJni(void* javaVm) : javaVm_(javaVm) {}

JavaBridge::Class JavaBridgeJni::FindClass(std::string_view name) {
  auto* vm = static_cast<JavaVM*>(javaVm_);
  JNIEnv* env = Attached(vm);
  LocalFrame frame(env);
  // JNI searches with the class loader of the calling Java code, or the system loader when the
  // thread has no Java frames, so the calling thread decides which classes can be found.
  jclass local = env->FindClass(JniName(name).c_str());
  if (local == nullptr) {
    throw Error("no Java class " + std::string(name) + " (" + TakeException(env) + ")");
  }
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  if (global == nullptr) {
    throw Error("the Java VM could not hold the class " + std::string(name));
  }
  return JavaBridge::Class(std::string(name), std::make_shared<const JniClass>(vm, global));
}

void JavaBridgeJni::BindMessagePoster(std::string_view className, std::string_view method) {
  JNIEnv* env = Attached(static_cast<JavaVM*>(javaVm_));
  LocalFrame frame(env);
  jclass type = env->FindClass(JniName(className).c_str());
  if (type == nullptr) {
    throw Error("no Java class " + std::string(className) + " (" + TakeException(env) + ")");
  }
  std::string name(method);
  std::string signature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
  // The signature must agree with PostFromJava's three strings and void result. Its jclass
  // parameter means that the Java side has to declare the method static.
  const JNINativeMethod binding{name.data(), signature.data(),
                                reinterpret_cast<void*>(&PostFromJava)};
  if (env->RegisterNatives(type, &binding, 1) != JNI_OK) {
    throw Error("no native " + std::string(className) + "." + name +
                "(String, String, String) to bind (" + TakeException(env) + ")");
  }
}

}  // namespace engine
