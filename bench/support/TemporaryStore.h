#pragma once

#include <filesystem>

namespace bench {

// A preference store of its own for a benchmark run, in a temporary folder removed afterwards,
// so a benchmark never touches a player's data.
class TemporaryStore {
 public:
  TemporaryStore();
  ~TemporaryStore();
  TemporaryStore(const TemporaryStore&) = delete;
  TemporaryStore& operator=(const TemporaryStore&) = delete;

 private:
  std::filesystem::path folder_;
};

}  // namespace bench
