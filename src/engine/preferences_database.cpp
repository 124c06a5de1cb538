#include "engine/preferences_database.h"

#include <array>
#include <ctime>
#include <optional>
#include <system_error>
#include <vector>

namespace engine::preferences_db {
namespace {

namespace fs = std::filesystem;

constexpr int kApplicationId = 0x44524F4D;  // "DROM" in the file header marks the file as ours
constexpr int kSchemaVersion = 1;
constexpr const char* kInMemory = ":memory:";

constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS preferences ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type INTEGER NOT NULL CHECK (type IN (0, 1, 2)),"
    "  value"
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1146244941;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1146244941);
// A fresh file holds nothing yet, so its setup skips the disk syncs that guard a store against
// a power cut (a kill cannot lose what the system already has); the store is set to sync as
// usual once open.
constexpr const char* kFreshFileSetup = "PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL;";

// Result codes that say the file's contents are unusable. Permissions, locks, a missing log
// or failing I/O say nothing against the contents: such a file is kept.
bool is_damage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Why the store must not use `file` or its log files although they may hold the player's
// progress: nothing when they are fit to use.
std::optional<std::string> unusable_place(const fs::path& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::path path = file;
        path += suffix;
        auto status = fs::symlink_status(path, ec);
        if (ec || status.type() == fs::file_type::not_found) continue;
        if (status.type() == fs::file_type::symlink) {
            // Followed, it would read and write a file outside the data folder.
            return path.string() + " is a symbolic link to " + fs::read_symlink(path, ec).string() +
                   "; the store uses only a file of its own and leaves the link and its target "
                   "as they are";
        }
        if (*suffix != '\0' && status.type() != fs::file_type::regular) {
            return "the store keeps its log in " + path.string() +
                   ", which is not a file; move it out of the way to play on this store";
        }
    }
    return std::nullopt;
}

// Runs `sql` and collects the first column of every row as text.
int query(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        rows.emplace_back(text ? text : "");
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int query_one(sqlite3* db, const char* sql, std::string& value) {
    std::vector<std::string> rows;
    int rc = query(db, sql, rows);
    value = rows.empty() ? "" : rows.front();
    return rc;
}

class Opener {
  public:
    explicit Opener(const std::string& file)
        : file_(file), existed_(file != kInMemory && fs::exists(fs::path(file), exists_error_)) {}

    std::variant<OpenedStore, OpenError> run() {
        if (file_ != kInMemory) {
            if (auto reason = unusable_place(fs::path(file_))) {
                return OpenError{OpenFailure::Unavailable, *reason};
            }
            std::error_code ec;
            if (fs::is_directory(fs::path(file_), ec)) {
                return OpenError{OpenFailure::Damaged, "is a folder, not a store"};
            }
        }
        sqlite3* raw = nullptr;
        // SQLite falls back to reading alone when the file cannot be written.
        int rc = sqlite3_open_v2(
            file_.c_str(), &raw,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
            nullptr);
        db_.reset(raw);
        if (rc != SQLITE_OK) return failure(rc, "cannot be opened");
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, kOpenBusyTimeoutMs);
        // The file may come from anywhere: its schema must not get to run code or rewrite itself.
        sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        read_only_ = sqlite3_db_readonly(raw, "main") == 1;

        // Only reads until the file is known to be ours: a file we move aside stays as it was.
        std::string text;
        if ((rc = query_one(raw, "PRAGMA quick_check", text)) != SQLITE_OK) {
            return failure(rc, "cannot be read");
        }
        if (text != "ok")
            return OpenError{OpenFailure::Damaged, "fails the integrity check: " + text};
        if (auto error = check_schema()) return *error;
        if (read_only_) return OpenedStore{std::move(db_), true};
        if ((rc = query_one(raw, "PRAGMA journal_mode=WAL", text)) != SQLITE_OK) {
            return failure(rc, "cannot switch to the write-ahead log");
        }
        if (file_ != kInMemory && text != "wal") {
            return OpenError{OpenFailure::Unavailable, "the write-ahead log is not available"};
        }
        if ((rc = sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr))) {
            return failure(rc, "cannot be set up");
        }
        return OpenedStore{std::move(db_), false};
    }

  private:
    OpenError failure(int code, const std::string& what) const {
        if (code == SQLITE_READONLY_DIRECTORY) {
            return OpenError{OpenFailure::Unavailable,
                             "cannot keep its log beside it: the folder " +
                                 fs::path(file_).parent_path().string() + " cannot be written"};
        }
        std::string detail = db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(code);
        if (int error = db_ ? sqlite3_system_errno(db_.get()) : 0) {
            detail += ": " + std::generic_category().message(error);
        }
        bool damaged = existed_ && is_damage(code);
        return OpenError{damaged ? OpenFailure::Damaged : OpenFailure::Unavailable,
                         what + " (" + detail + ")"};
    }

    std::optional<OpenError> check_schema() {
        sqlite3* db = db_.get();
        std::string app_id, version, objects;
        int rc = query_one(db, "PRAGMA application_id", app_id);
        if (rc == SQLITE_OK) rc = query_one(db, "PRAGMA user_version", version);
        if (rc == SQLITE_OK) rc = query_one(db, "SELECT count(*) FROM sqlite_schema", objects);
        if (rc != SQLITE_OK) return failure(rc, "cannot be read");

        if (objects == "0" && app_id == "0" && version == "0") {
            if (read_only_) {
                return OpenError{OpenFailure::Unavailable,
                                 "holds no store yet and cannot be written"};
            }
            // The log first: the schema then goes into it like any later write.
            rc = sqlite3_exec(db, kFreshFileSetup, nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                OpenError error = failure(rc, "cannot be given the preferences table");
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                return error;
            }
            return std::nullopt;
        }
        if (app_id != std::to_string(kApplicationId)) {
            return OpenError{OpenFailure::Damaged, "holds the tables of another program"};
        }
        if (version != std::to_string(kSchemaVersion)) {
            return OpenError{OpenFailure::Damaged, "has schema version " + version +
                                                       ", this game reads version " +
                                                       std::to_string(kSchemaVersion)};
        }
        std::vector<std::string> columns;
        rc = query(db, "SELECT name FROM pragma_table_info('preferences') ORDER BY cid", columns);
        if (rc != SQLITE_OK) return failure(rc, "cannot be read");
        if (objects != "1" || columns != std::vector<std::string>{"key", "type", "value"}) {
            return OpenError{OpenFailure::Damaged,
                             "has a preferences table this game did not write"};
        }
        return std::nullopt;
    }

    std::string file_;
    std::error_code exists_error_;
    bool existed_;
    Connection db_;
    bool read_only_ = false;
};

std::string utc_stamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
    return text.data();
}

fs::path with_suffix(fs::path path, const std::string& suffix) {
    path += suffix;
    return path;
}

}  // namespace

std::variant<OpenedStore, OpenError> open_connection(const std::string& file) {
    return Opener(file).run();
}

Result<fs::path> move_aside(const fs::path& file) {
    const std::string base = ".corrupt-" + utc_stamp();
    fs::path target = with_suffix(file, base);
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(with_suffix(target, "-wal"), ec); ++n) {
        target = with_suffix(file, base + "-" + std::to_string(n));
    }
    fs::rename(file, target, ec);
    if (ec) return make_error("cannot move " + file.string() + " aside: " + ec.message());
    // A write-ahead log left beside a fresh file would be replayed into it, so the companions
    // must go with the damaged file.
    for (const char* companion : {"-wal", "-shm"}) {
        fs::path from = with_suffix(file, companion);
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, with_suffix(target, companion), ec);
        if (ec) return make_error("cannot move " + from.string() + " aside: " + ec.message());
    }
    return target;
}

}  // namespace engine::preferences_db
