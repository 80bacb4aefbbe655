#pragma once

#include <string>

namespace engine::testing {

// The process's Java VM with the bridge's test classes on its class path, started on the first
// call and kept until the process ends (a process can host one VM, once). The calling thread is
// attached. `checkedJni` turns on the VM's checks of JNI use; the first call decides.
void* TestJavaVm(bool checkedJni = true);

// What the VM itself has printed (its JNI check warnings among it) since the last call.
std::string TakeJavaVmOutput();

}  // namespace engine::testing
