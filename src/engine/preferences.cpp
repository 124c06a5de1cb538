#include "engine/preferences.h"

#include <sqlite3.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>

#include "engine/log.h"
#include "engine/preferences_database.h"

namespace engine {
namespace {

using preferences_db::Statement;

const std::string kLogPrefix = "Preferences: ";

// Clears a shared statement when the call that used it ends, whichever way it ends.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

  private:
    sqlite3_stmt* statement_;
};

// The text outlives the step: StatementUse clears the bindings before the caller's view goes.
int bind_text(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(),
                             static_cast<int>(text.size()), SQLITE_STATIC);
}

int bind_key(sqlite3_stmt* statement, std::string_view key) {
    return bind_text(statement, 1, key);
}

// One read of a key; the row stays readable while the lookup lives.
class Lookup {
  public:
    Lookup(sqlite3_stmt* get, std::string_view key) : get_(get), use_(get) {
        bind_key(get, key);
        rc_ = sqlite3_step(get);
    }
    int rc() const { return rc_; }
    bool holds(PreferenceType type, int storage) const {
        return rc_ == SQLITE_ROW && sqlite3_column_int(get_, 0) == static_cast<int>(type) &&
               sqlite3_column_type(get_, 1) == storage;
    }
    sqlite3_stmt* row() const { return get_; }

  private:
    sqlite3_stmt* get_;
    StatementUse use_;
    int rc_;
};

std::string quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

std::string float_text(float value) {
    std::array<char, 32> text{};
    auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
}

}  // namespace

struct Preferences::Statements {
    Statement get;
    Statement has;
    Statement set;
    Statement remove;
    Statement remove_all;
};

Result<std::unique_ptr<Preferences>> Preferences::open(const std::filesystem::path& file) {
    auto opened = preferences_db::open_connection(file.string());
    if (auto* db = std::get_if<preferences_db::Connection>(&opened)) {
        return create(file, db->release());
    }
    const auto& failure = std::get<preferences_db::OpenError>(opened);
    const std::string where = kLogPrefix + file.string();
    if (failure.kind == preferences_db::OpenFailure::Unavailable) {
        // Busy or failing I/O says nothing against the file: keep it and let the caller decide.
        Log::error(where + " cannot be used now: " + failure.message);
        return make_error("preferences store " + file.string() + ": " + failure.message);
    }
    auto aside = preferences_db::move_aside(file);
    if (!aside.ok()) {
        Log::error(where + " " + failure.message + "; " + aside.error());
        return make_error("preferences store " + file.string() + ": " + aside.error());
    }
    Log::error(where + " " + failure.message + "; moved it aside to " + aside->string() +
               " and started a fresh store");
    auto reopened = preferences_db::open_connection(file.string());
    if (auto* db = std::get_if<preferences_db::Connection>(&reopened)) {
        return create(file, db->release());
    }
    const std::string& message = std::get<preferences_db::OpenError>(reopened).message;
    Log::error(where + ": a fresh store cannot be opened either: " + message);
    return make_error("preferences store " + file.string() + ": " + message);
}

Result<std::unique_ptr<Preferences>> Preferences::open_in_memory() {
    auto opened = preferences_db::open_connection(":memory:");
    if (auto* db = std::get_if<preferences_db::Connection>(&opened)) {
        return create({}, db->release());
    }
    return make_error("in-memory preferences store: " +
                      std::get<preferences_db::OpenError>(opened).message);
}

Result<std::unique_ptr<Preferences>> Preferences::create(const std::filesystem::path& file,
                                                         sqlite3* db) {
    std::unique_ptr<Preferences> store(new Preferences(file, db));
    Statements& statements = *store->statements_;
    struct Entry {
        Statement* target;
        const char* sql;
    };
    const Entry entries[] = {
        {&statements.get, "SELECT type, value FROM preferences WHERE key = ?1"},
        {&statements.has, "SELECT 1 FROM preferences WHERE key = ?1"},
        {&statements.set,
         "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&statements.remove, "DELETE FROM preferences WHERE key = ?1"},
        {&statements.remove_all, "DELETE FROM preferences"},
    };
    for (const auto& entry : entries) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v3(db, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        entry.target->reset(raw);
        if (rc != SQLITE_OK) {
            return make_error(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db));
        }
    }
    return store;
}

Preferences::Preferences(std::filesystem::path file, sqlite3* db)
    : file_(std::move(file)), db_(db), statements_(std::make_unique<Statements>()) {}

Preferences::~Preferences() {
    statements_.reset();  // statements before the connection they belong to
    sqlite3_close_v2(db_);
}

int Preferences::GetInt(std::string_view key, int default_value) const {
    Lookup lookup(statements_->get.get(), key);
    checked_read(lookup.rc(), key);
    if (!lookup.holds(PreferenceType::Int, SQLITE_INTEGER)) return default_value;
    std::int64_t value = sqlite3_column_int64(lookup.row(), 1);
    bool in_range =
        value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    return in_range ? static_cast<int>(value) : default_value;
}

float Preferences::GetFloat(std::string_view key, float default_value) const {
    Lookup lookup(statements_->get.get(), key);
    checked_read(lookup.rc(), key);
    if (lookup.holds(PreferenceType::Float, SQLITE_NULL)) {
        return std::numeric_limits<float>::quiet_NaN();  // how SQLite keeps a NaN
    }
    if (!lookup.holds(PreferenceType::Float, SQLITE_FLOAT)) return default_value;
    return static_cast<float>(sqlite3_column_double(lookup.row(), 1));
}

std::string Preferences::GetString(std::string_view key, std::string_view default_value) const {
    Lookup lookup(statements_->get.get(), key);
    checked_read(lookup.rc(), key);
    if (!lookup.holds(PreferenceType::String, SQLITE_TEXT)) return std::string(default_value);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(lookup.row(), 1));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(lookup.row(), 1)));
}

bool Preferences::HasKey(std::string_view key) const {
    sqlite3_stmt* has = statements_->has.get();
    StatementUse use(has);
    bind_key(has, key);
    return checked_read(sqlite3_step(has), key) == SQLITE_ROW;
}

bool Preferences::SetInt(std::string_view key, int value) {
    return write(key, PreferenceType::Int, std::to_string(value),
                 [value](sqlite3_stmt* set) { return sqlite3_bind_int64(set, 3, value); });
}

bool Preferences::SetFloat(std::string_view key, float value) {
    // SQLite keeps NaN as NULL; the type column still says float, and GetFloat gives NaN back.
    return write(key, PreferenceType::Float, float_text(value), [value](sqlite3_stmt* set) {
        return std::isnan(value) ? sqlite3_bind_null(set, 3)
                                 : sqlite3_bind_double(set, 3, static_cast<double>(value));
    });
}

bool Preferences::SetString(std::string_view key, std::string_view value) {
    return write(key, PreferenceType::String, value,
                 [value](sqlite3_stmt* set) { return bind_text(set, 3, value); });
}

bool Preferences::write(std::string_view key, PreferenceType type, std::string_view text,
                        const std::function<int(sqlite3_stmt*)>& bind_value) {
    sqlite3_stmt* set = statements_->set.get();
    int rc;
    {
        StatementUse use(set);
        rc = bind_key(set, key);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(set, 2, static_cast<int>(type));
        if (rc == SQLITE_OK) rc = bind_value(set);
        if (rc == SQLITE_OK) rc = sqlite3_step(set);
    }
    if (rc != SQLITE_DONE) return write_failed("write " + quoted(key));
    notify(PreferenceChange{key, type, text, false, false});
    return true;
}

bool Preferences::DeleteKey(std::string_view key) {
    sqlite3_stmt* remove = statements_->remove.get();
    int rc;
    {
        StatementUse use(remove);
        rc = bind_key(remove, key);
        if (rc == SQLITE_OK) rc = sqlite3_step(remove);
    }
    if (rc != SQLITE_DONE) return write_failed("delete " + quoted(key));
    if (sqlite3_changes(db_) > 0)
        notify(PreferenceChange{key, PreferenceType::Int, {}, true, false});
    return true;
}

bool Preferences::DeleteAll() {
    sqlite3_stmt* remove_all = statements_->remove_all.get();
    int rc;
    {
        StatementUse use(remove_all);
        rc = sqlite3_step(remove_all);
    }
    if (rc != SQLITE_DONE) return write_failed("delete every key");
    notify(PreferenceChange{{}, PreferenceType::Int, {}, true, true});
    return true;
}

bool Preferences::Save() {
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // BUSY means a reader of another handle holds the log open: the next checkpoint finishes it.
    if (rc == SQLITE_OK || rc == SQLITE_BUSY) return true;
    Log::error(kLogPrefix + "cannot save " + file_.string() + ": " + sqlite3_errmsg(db_));
    return false;
}

bool Preferences::write_failed(const std::string& what) {
    Log::error(kLogPrefix + "cannot " + what + ": " + sqlite3_errmsg(db_));
    return false;
}

int Preferences::checked_read(int rc, std::string_view key) const {
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        read_failing_ = false;
    } else if (!read_failing_) {
        read_failing_ = true;
        Log::error(kLogPrefix + "cannot read " + quoted(key) + " (" + sqlite3_errmsg(db_) +
                   "); using defaults until reads work again");
    }
    return rc;
}

int Preferences::add_write_listener(WriteListener listener) {
    int id = next_listener_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Preferences::remove_write_listener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Preferences::notify(const PreferenceChange& change) {
    if (listeners_.empty()) return;
    // A copy, so a listener may add or remove listeners (or write) while it runs.
    auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) listener(change);
}

}  // namespace engine
