// The preferences database file: opening a SQLite connection set up for the store (WAL,
// synchronous=NORMAL, busy time-out), checking that the file holds our table and nothing
// else, and moving a damaged file aside. Only real damage counts as damage: a file that cannot
// be written is opened read-only, and one that cannot be used at all (a symbolic link, a
// folder where its log belongs, a folder that cannot be written) is refused and left as it is.
// Used by Preferences only; main thread.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "engine/result.h"

namespace engine::preferences_db {

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

inline constexpr const char* kTable = "preferences";

enum class OpenFailure {
    Damaged,      // the file is not a usable store of ours: move it aside and start afresh
    Unavailable,  // the file may be fine but cannot be used (locked, unreadable, a link): keep it
};

struct OpenError {
    OpenFailure kind;
    std::string message;
};

struct OpenedStore {
    Connection db;
    bool read_only = false;  // the file can be read but not written (its mode, another owner)
};

// The busy time-out while the store opens; the store shortens it once open.
inline constexpr int kOpenBusyTimeoutMs = 2000;

// Opens `file` (":memory:" for a store that lives in memory), creating it when absent, and
// makes sure it holds our schema.
std::variant<OpenedStore, OpenError> open_connection(const std::string& file);

// Renames `file` and its -wal/-shm companions to "<file>.corrupt-<UTC time>" (with a counter
// when that name is taken), so the damaged set stays together for inspection. Returns the new
// name of the main file.
Result<std::filesystem::path> move_aside(const std::filesystem::path& file);

}  // namespace engine::preferences_db
