/*
 * Points the preference store at a folder named after the process id, so benchmark programs
 * running side by side do not share one.
 */
#include "support/TemporaryStore.h"

#include <unistd.h>

#include <string>
#include <system_error>

#include "engine/platform/PreferenceStore.h"

namespace bench {

TemporaryStore::TemporaryStore()
    : folder_(std::filesystem::temp_directory_path() /
              ("pencils-bench-" + std::to_string(::getpid()))) {
  std::filesystem::create_directories(folder_);
  engine::PreferenceStore::Open(folder_ / engine::PreferenceStore::kFileName);
}

TemporaryStore::~TemporaryStore() {
  // The store's file lies in the folder, so it is closed before the folder is deleted.
  engine::PreferenceStore::Close();
  // With an error code, a failed removal cannot throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace bench
