#include "engine/platform/PreferenceStore.h"

#include <sqlite3.h>

#include <array>
#include <ctime>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/PreferenceStoreError.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The stored type of a value, kept beside it so that a key read as another type gives the
// default instead of SQLite's silent conversion.
enum class ValueType : int { Int = 0, Float = 1, Text = 2 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

enum Statement : std::size_t { kSet, kGet, kDelete, kDeleteAll, kStatementCount };

constexpr std::array<const char*, kStatementCount> kStatementText = {
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
    "SELECT type, value FROM prefs WHERE key = ?1",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
};

// What one open database holds. Statements stay prepared for the life of the connection: a
// write is then one bind and one step, well under the per-write budget.
struct Connection {
  sqlite3* db = nullptr;
  std::array<sqlite3_stmt*, kStatementCount> statements{};

  void Close() {
    for (sqlite3_stmt*& statement : statements) {
      sqlite3_finalize(statement);
      statement = nullptr;
    }
    // The last connection to close checkpoints the log into the database file.
    sqlite3_close(db);
    db = nullptr;
  }
};

std::mutex storeMutex;
Connection connection;
fs::path lastFile;  // reopened after Close(); empty means the data folder's store

// Only these say that the file itself is no usable store. Anything else (a full disk, an I/O
// error, a read-only or busy file, a folder in the way) says nothing about what is saved in it,
// so the file must stay where it is for the next start.
bool MeansDamagedFile(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

int Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Zero when the database passes SQLite's quick structural check, else an error code.
int QuickCheck(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr);
  if (code == SQLITE_OK) {
    code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      code = text != nullptr && std::string_view(text) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
    }
  }
  sqlite3_finalize(statement);
  return code;
}

// Opens and prepares `file`; on failure returns the SQLite code and leaves `out` closed.
int TryOpen(const fs::path& file, Connection& out, std::string& message) {
  int code =
      sqlite3_open_v2(file.c_str(), &out.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code == SQLITE_OK) {
    sqlite3_busy_timeout(out.db, 2000);
    // Ordinary writes go to the write-ahead log without a sync: the commit is then in the
    // kernel's hands and survives the process being killed; Save() adds the sync.
    code = Exec(out.db, "PRAGMA journal_mode = WAL");
  }
  if (code == SQLITE_OK) {
    code = Exec(out.db, "PRAGMA synchronous = NORMAL");
  }
  if (code == SQLITE_OK) {
    code = QuickCheck(out.db);
  }
  if (code == SQLITE_OK) {
    code = Exec(out.db, kSchema);
  }
  for (std::size_t i = 0; code == SQLITE_OK && i < kStatementCount; ++i) {
    code = sqlite3_prepare_v3(out.db, kStatementText[i], -1, SQLITE_PREPARE_PERSISTENT,
                              &out.statements[i], nullptr);
  }
  if (code != SQLITE_OK) {
    message = out.db != nullptr ? sqlite3_errmsg(out.db) : sqlite3_errstr(code);
    if (message.empty() || message == "not an error") {
      message = sqlite3_errstr(code);
    }
    out.Close();
  }
  return code;
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
  return text.data();
}

// Moves the database and its side files aside as "<name>.damaged-<time>" (plus "-wal", "-shm",
// so the pair can still be opened for a look); returns the new name or empty on failure.
fs::path MoveAside(const fs::path& file) {
  const std::string stamp = Timestamp();
  fs::path target;
  std::error_code error;
  for (int attempt = 1;; ++attempt) {
    // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) about "literal" + string.
    target = file;
    target += ".damaged-";
    target += stamp;
    if (attempt > 1) {
      target += "-";
      target += std::to_string(attempt);
    }
    if (!fs::exists(target, error)) {
      break;
    }
  }
  fs::rename(file, target, error);
  if (error) {
    return {};
  }
  for (const char* side : {"-wal", "-shm"}) {
    fs::path from = file;
    from += side;
    fs::path to = target;
    to += side;
    if (fs::exists(from, error)) {
      fs::rename(from, to, error);
    }
  }
  return target;
}

// An empty database file beside a non-empty write-ahead log: SQLite would take the file as a new
// database and delete the log, and with it every commit not yet copied into the file. Both are
// moved aside together instead, so those commits can still be recovered by hand. False when the
// pair is there and could not be moved, so the file must not be opened.
bool MoveAsideEmptyFileWithLog(const fs::path& file) {
  fs::path log = file;
  log += "-wal";
  std::error_code error;
  const std::uintmax_t fileSize = fs::file_size(file, error);
  if (error || fileSize != 0) {
    return true;
  }
  const std::uintmax_t logSize = fs::file_size(log, error);
  if (error || logSize == 0) {
    return true;
  }
  const fs::path moved = MoveAside(file);
  if (moved.empty()) {
    Log::Error(
        "PreferenceStore: {} is empty beside a write-ahead log of {} bytes and cannot be "
        "moved aside; keeping preferences in memory only for this session",
        file.string(), logSize);
    return false;
  }
  Log::Warning(
      "PreferenceStore: {} is empty beside a write-ahead log of {} bytes; both moved to "
      "{} (and -wal), starting fresh",
      file.string(), logSize, moved.filename().string());
  return true;
}

void OpenLocked(const fs::path& file) {
  connection.Close();
  std::string message;
  if (!MoveAsideEmptyFileWithLog(file)) {
    TryOpen(":memory:", connection, message);
    return;
  }
  const int code = TryOpen(file, connection, message);
  if (code == SQLITE_OK) {
    return;
  }
  if (MeansDamagedFile(code)) {
    const fs::path moved = MoveAside(file);
    if (!moved.empty() && TryOpen(file, connection, message) == SQLITE_OK) {
      Log::Warning("PreferenceStore: {} was damaged ({}); moved to {}, starting fresh",
                   file.string(), message, moved.filename().string());
      return;
    }
  }
  // Without a file the game still runs; its settings just last for this session.
  Log::Error(
      "PreferenceStore: cannot open {} ({}); the file is left as it is and preferences are "
      "kept in memory only for this session",
      file.string(), message);
  TryOpen(":memory:", connection, message);
}

Connection& Ensure() {
  if (connection.db == nullptr) {
    OpenLocked(lastFile.empty() ? Files::DataFolder() / PreferenceStore::kFileName : lastFile);
  }
  return connection;
}

sqlite3_stmt* Prepared(Statement which) {
  return Ensure().statements[which];
}

void BindKey(sqlite3_stmt* statement, std::string_view key) {
  // A null pointer would bind SQL NULL; the empty key is a key like any other.
  sqlite3_bind_text(statement, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()),
                    SQLITE_STATIC);
}

// Runs a write statement whose parameters are bound. A write that did not happen is thrown, so
// that no caller goes on believing it was kept.
void Run(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
  if (statement == nullptr) {
    throw PreferenceStoreError(what, key, "no store is open");
  }
  if (sqlite3_step(statement) != SQLITE_DONE) {
    const std::string reason = sqlite3_errmsg(sqlite3_db_handle(statement));
    sqlite3_reset(statement);
    throw PreferenceStoreError(what, key, reason);
  }
  sqlite3_reset(statement);
}

template <class Bind>
void Set(std::string_view key, ValueType type, Bind bindValue) {
  std::lock_guard lock(storeMutex);
  sqlite3_stmt* statement = Prepared(kSet);
  if (statement != nullptr) {
    BindKey(statement, key);
    sqlite3_bind_int(statement, 2, static_cast<int>(type));
    bindValue(statement);
  }
  Run(statement, "store", key);
}

// Calls `read(statement)` with the row of `key` when it holds a value of `type`; otherwise
// returns `fallback`.
template <class T, class Read>
T Get(std::string_view key, ValueType type, T fallback, Read read) {
  std::lock_guard lock(storeMutex);
  sqlite3_stmt* statement = Prepared(kGet);
  if (statement == nullptr) {
    return fallback;
  }
  BindKey(statement, key);
  T result = std::move(fallback);
  if (sqlite3_step(statement) == SQLITE_ROW &&
      sqlite3_column_int(statement, 0) == static_cast<int>(type) &&
      sqlite3_column_type(statement, 1) != SQLITE_NULL) {
    result = read(statement);
  }
  sqlite3_reset(statement);
  return result;
}

}  // namespace

void PreferenceStore::SetInt(std::string_view key, int value) {
  Set(key, ValueType::Int, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  Set(key, ValueType::Float,
      [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, static_cast<double>(value)); });
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Set(key, ValueType::Text, [value](sqlite3_stmt* s) {
    sqlite3_bind_text(s, 3, value.empty() ? "" : value.data(), static_cast<int>(value.size()),
                      SQLITE_STATIC);
  });
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
  return Get(key, ValueType::Int, defaultValue,
             [](sqlite3_stmt* s) { return sqlite3_column_int(s, 1); });
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) {
  return Get(key, ValueType::Float, defaultValue,
             [](sqlite3_stmt* s) { return static_cast<float>(sqlite3_column_double(s, 1)); });
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
  return Get(key, ValueType::Text, std::string(defaultValue), [](sqlite3_stmt* s) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
  });
}

bool PreferenceStore::HasKey(std::string_view key) {
  std::lock_guard lock(storeMutex);
  sqlite3_stmt* statement = Prepared(kGet);
  if (statement == nullptr) {
    return false;
  }
  BindKey(statement, key);
  const bool found = sqlite3_step(statement) == SQLITE_ROW;
  sqlite3_reset(statement);
  return found;
}

void PreferenceStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(storeMutex);
  sqlite3_stmt* statement = Prepared(kDelete);
  if (statement != nullptr) {
    BindKey(statement, key);
  }
  Run(statement, "delete", key);
}

void PreferenceStore::DeleteAll() {
  std::lock_guard lock(storeMutex);
  Run(Prepared(kDeleteAll), "delete", "all keys");
}

void PreferenceStore::Save() {
  std::lock_guard lock(storeMutex);
  Connection& open = Ensure();
  if (open.db == nullptr) {
    return;
  }
  // A checkpoint syncs the log, copies it into the database file and syncs that, so every
  // committed write is then on the disk; truncating keeps the log from growing.
  const int code =
      sqlite3_wal_checkpoint_v2(open.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (code != SQLITE_OK) {
    Log::Error("PreferenceStore: cannot save: {}", sqlite3_errmsg(open.db));
  }
}

void PreferenceStore::Open(const fs::path& databaseFile) {
  std::lock_guard lock(storeMutex);
  lastFile = databaseFile;
  OpenLocked(databaseFile);
}

void PreferenceStore::Close() {
  std::lock_guard lock(storeMutex);
  connection.Close();
}

}  // namespace engine
