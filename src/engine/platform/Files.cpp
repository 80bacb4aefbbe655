#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::mutex folderMutex;
fs::path chosenFolder;

// Set as the program loads: a temporary file older than this cannot belong to a write of ours.
const fs::file_time_type processStart = fs::file_time_type::clock::now();
std::mutex sweptMutex;
std::set<fs::path> sweptFolders;

// The name mkstemp gives the temporary file of an atomic write: "." + name + "." + six letters
// or digits.
bool IsTemporaryName(const std::string& name) {
  constexpr std::size_t kSuffix = 7;  // ".XXXXXX"
  if (name.size() < 2 + kSuffix || name.front() != '.' || name[name.size() - kSuffix] != '.') {
    return false;
  }
  return std::all_of(name.end() - (kSuffix - 1), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A write killed between creating its temporary file and renaming it leaves the file behind.
// The first write of the process into a folder removes those of earlier runs; newer ones may be
// another process's write in progress and stay.
void SweepTemporaryFiles(const fs::path& folder) {
  std::error_code error;
  {
    std::lock_guard lock(sweptMutex);
    if (!sweptFolders.insert(fs::absolute(folder, error)).second) {
      return;
    }
  }
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    std::error_code entryError;
    if (!IsTemporaryName(path.filename().string()) || !it->is_regular_file(entryError) ||
        it->last_write_time(entryError) >= processStart || entryError) {
      continue;
    }
    if (fs::remove(path, entryError)) {
      Log::Info("Files: removed {}, left by an interrupted write", path.string());
    }
  }
}

fs::path FolderFromEnvironment() {
  if (const char* dir = std::getenv("PENCILS_DATA_DIR"); dir != nullptr && *dir != '\0') {
    return dir;
  }
  // Relative values of XDG_DATA_HOME are invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    return fs::path(xdg) / PENCILS_APP_ID;
  }
  const char* home = std::getenv("HOME");
  return fs::path(home != nullptr && *home != '\0' ? home : ".") / ".local" / "share" /
         PENCILS_APP_ID;
}

// Retries on EINTR; false on any other failure.
bool WriteFully(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Up to `size` bytes, fewer when the file ends sooner; nothing on a read error. Retries on EINTR.
std::optional<std::vector<std::uint8_t>> ReadFully(int fd, std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, bytes.data() + done, size - done);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return std::nullopt;
    }
    if (n == 0) {
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

// The rename itself is only durable once the folder's entry list reaches the disk.
bool SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

fs::path Files::DataFolder() {
  fs::path folder;
  {
    std::lock_guard lock(folderMutex);
    folder = chosenFolder.empty() ? FolderFromEnvironment() : chosenFolder;
  }
  CreateFolder(folder);
  return folder;
}

void Files::SetDataFolder(const fs::path& folder) {
  std::lock_guard lock(folderMutex);
  chosenFolder = folder.empty() ? fs::path() : fs::absolute(folder);
}

bool Files::CreateFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    Log::Error("Files: cannot create folder {}: {}", folder.string(), error.message());
    return false;
  }
  return true;
}

bool Files::Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

bool Files::Delete(const fs::path& path) {
  std::error_code error;
  fs::remove(path, error);
  if (error) {
    Log::Error("Files: cannot delete {}: {}", path.string(), error.message());
    return false;
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> Files::ReadAllBytes(const fs::path& path,
                                                             std::size_t limit) {
  // Non-blocking, so that a FIFO at the path cannot hang the open; every check then runs on the
  // opened descriptor, so nothing can swap the file between the check and the read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) {
      Log::Warning("Files: cannot open {} ({}); taken as missing", path.string(),
                   std::strerror(errno));
    }
    return std::nullopt;
  }
  struct stat info {};
  std::optional<std::vector<std::uint8_t>> result;
  if (::fstat(fd, &info) != 0) {
    Log::Warning("Files: cannot examine {} ({}); taken as missing", path.string(),
                 std::strerror(errno));
  } else if (!S_ISREG(info.st_mode)) {
    Log::Warning("Files: {} is not a regular file; taken as missing", path.string());
  } else if (static_cast<std::uintmax_t>(info.st_size) > limit) {
    Log::Warning("Files: {} holds {} bytes, more than the {} expected; taken as missing",
                 path.string(), info.st_size, limit);
  } else if (auto bytes = ReadFully(fd, static_cast<std::size_t>(info.st_size))) {
    result = std::move(bytes);
  } else {
    Log::Warning("Files: cannot read {} ({}); taken as missing", path.string(),
                 std::strerror(errno));
  }
  ::close(fd);
  return result;
}

bool Files::WriteAllBytes(const fs::path& path, std::span<const std::uint8_t> bytes) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  SweepTemporaryFiles(folder);
  // The temporary file must live in the same folder: rename is atomic only within one file system.
  // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) about "literal" + string.
  std::string name = ".";
  name += path.filename().string();
  name += ".XXXXXX";
  std::string temporary = (folder / name).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    Log::Error("Files: cannot create a temporary file beside {}: {}", path.string(),
               std::strerror(errno));
    return false;
  }
  // mkstemp creates the file for its owner only; saved files are ordinary user files.
  ::fchmod(fd, 0644);
  const bool written = WriteFully(fd, bytes) && ::fsync(fd) == 0;
  const int savedErrno = errno;
  ::close(fd);
  if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    Log::Error("Files: cannot write {}: {}", path.string(),
               std::strerror(written ? errno : savedErrno));
    ::unlink(temporary.c_str());
    return false;
  }
  if (!SyncFolder(folder)) {
    Log::Warning("Files: {} is written but its folder could not be flushed", path.string());
  }
  return true;
}

}  // namespace engine
