#pragma once

#include <signal.h>
#include <sys/resource.h>

// While it lives, no file of this process can grow past its first byte, as on a full disk:
// writes there fail with EFBIG instead of raising SIGXFSZ. Works for root too, unlike a
// read-only folder.
class DiskFull {
 public:
  DiskFull() {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit full = previous_;
    full.rlim_cur = 1;
    ::setrlimit(RLIMIT_FSIZE, &full);
  }
  ~DiskFull() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    ::signal(SIGXFSZ, previousHandler_);
  }
  DiskFull(const DiskFull&) = delete;
  DiskFull& operator=(const DiskFull&) = delete;

 private:
  rlimit previous_{};
  sighandler_t previousHandler_ = nullptr;
};
