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
constexpr int kBusyTimeoutMs = 2000;  // a second handle writing at the same moment waits, not fails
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

// Result codes that say the file itself is unusable, as opposed to busy or failing I/O now.
bool is_damage(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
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

    std::variant<Connection, OpenError> run() {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(file_.c_str(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        db_.reset(raw);
        if (rc != SQLITE_OK) return failure(rc, "cannot be opened");
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        // The file may come from anywhere: its schema must not get to run code or rewrite itself.
        sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        if (sqlite3_db_readonly(raw, "main") == 1) {
            return OpenError{existed_ ? OpenFailure::Damaged : OpenFailure::Unavailable,
                             "the file can be read but not written"};
        }

        // Only reads until the file is known to be ours: a file we move aside stays as it was.
        std::string text;
        if ((rc = query_one(raw, "PRAGMA quick_check", text)) != SQLITE_OK) {
            return failure(rc, "fails the integrity check");
        }
        if (text != "ok")
            return OpenError{OpenFailure::Damaged, "fails the integrity check: " + text};
        if (auto error = check_schema()) return *error;
        if ((rc = query_one(raw, "PRAGMA journal_mode=WAL", text)) != SQLITE_OK) {
            return failure(rc, "cannot switch to the write-ahead log");
        }
        if (file_ != kInMemory && text != "wal") {
            return OpenError{OpenFailure::Unavailable, "the write-ahead log is not available"};
        }
        if ((rc = sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr))) {
            return failure(rc, "cannot be set up");
        }
        return std::move(db_);
    }

  private:
    OpenError failure(int code, const std::string& what) const {
        std::string detail = db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(code);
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
            rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr);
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

std::variant<Connection, OpenError> open_connection(const std::string& file) {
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
