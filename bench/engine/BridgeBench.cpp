// The cost of one static call through the Java bridge, from the caller's boxed arguments to its
// unboxed result: the in-process registry the desktop uses and, where a JDK was found at build
// time, the JNI backend over a Java VM. Each run is repeated; read the "_median" rows.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaBridgeInProcess.h"
#ifdef PENCILS_BRIDGE_JNI
#include "engine/platform/JavaBridgeJni.h"
#include "engine/platform/JavaBridgeTestVm.h"
#endif

namespace {

using engine::JavaBridge;

constexpr int kRepetitions = 9;

JavaBridge::Class InProcessClass() {
  using Args = std::span<const JavaBridge::Value>;
  static const bool registered = [] {
    JavaBridge::inProcess().Register(
        "com.pencils.bench.Plugin",
        {{"ready", [](Args) { return JavaBridge::Value(true); }},
         {"remember", [](Args) { return JavaBridge::Value(); }},
         {"split", [](Args) {
            return JavaBridge::Value(std::vector<std::string>{"a", "b", "c"});
          }}});
    return true;
  }();
  static_cast<void>(registered);
  return JavaBridge::FindClass("com.pencils.bench.Plugin");
}

// A call taking nothing and answering a bool, as the ad availability polls make.
void CallBool(benchmark::State& state, const JavaBridge::Class& plugin) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(plugin.CallStatic<bool>("ready"));
  }
}

// A call with one String and no result, as the analytics events make.
void CallStringArgument(benchmark::State& state, const JavaBridge::Class& plugin) {
  const std::string text = "level_complete";
  for (auto _ : state) {
    plugin.CallStatic("remember", text);
  }
}

// A call answering a String array, as the price query makes.
void CallStringArray(benchmark::State& state, const JavaBridge::Class& plugin) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        plugin.CallStatic<std::optional<std::vector<std::string>>>("split", "a,b,c"));
  }
}

void BM_InProcessBool(benchmark::State& state) {
  CallBool(state, InProcessClass());
}
void BM_InProcessStringArgument(benchmark::State& state) {
  CallStringArgument(state, InProcessClass());
}
void BM_InProcessStringArray(benchmark::State& state) {
  CallStringArray(state, InProcessClass());
}

BENCHMARK(BM_InProcessBool)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_InProcessStringArgument)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_InProcessStringArray)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

#ifdef PENCILS_BRIDGE_JNI
JavaBridge::Class JniClass() {
  static engine::JavaBridgeJni backend(engine::testing::TestJavaVm(false));
  return backend.FindClass("com.pencils.bridge.JavaBridgeTestPlugin");
}

void BM_JniBool(benchmark::State& state) {
  CallBool(state, JniClass());
}
void BM_JniStringArgument(benchmark::State& state) {
  CallStringArgument(state, JniClass());
}
void BM_JniStringArray(benchmark::State& state) {
  CallStringArray(state, JniClass());
}

BENCHMARK(BM_JniBool)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_JniStringArgument)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_JniStringArray)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
#endif

}  // namespace

BENCHMARK_MAIN();
