/*
 * Keeps typed key-value settings in an SQLite table and goes on working when the table cannot be
 * written. A change goes straight to the database while nothing is pending; once one fails, it and
 * the later ones gather in pending_, which reads consult before the table. commit_pending writes
 * the whole batch in one transaction, tried again by later changes, retry_pending, Save or the
 * destructor. Failed tries space the next ones out through next_retry_ and retry_pause_, which
 * Save and the destructor disregard. Listeners hear of a change whether it was committed or only
 * kept.
 */
#include "engine/preferences.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>

#include "engine/log.h"
#include "engine/preferences_checkpointer.h"
#include "engine/preferences_database.h"

namespace engine {
namespace {

using preferences_db::Statement;

const std::string kLogPrefix = "Preferences: ";

// How long one write may wait for another program's write lock before its change is kept in
// memory: a small part of a frame.
constexpr int kFrameBusyTimeoutMs = 4;
// Pauses between tries to commit kept changes, doubling from the first to the longest.
constexpr double kFirstRetryPause = 0.1;
constexpr double kLongestRetryPause = 2.0;

// Clears a shared statement when the call that used it ends, whichever way it ends.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        // Until its reset, a SELECT that stopped on a row keeps its read transaction open. A reset
        // leaves the bindings in place, so they are cleared separately.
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
    // An empty view may carry a null pointer, which SQLite would bind as NULL instead of as empty
    // text.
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
    // The declared type and the storage class must both match, so no value is converted: a number
    // stored as Int is not a Float here. The row test comes first because columns can be read only
    // on a row.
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

// to_chars gives the shortest text that reads back as the same float, such as 0.1 for 0.1f, and 32
// characters are enough for it.
std::string float_text(float value) {
    std::array<char, 32> text{};
    auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
}

// SQLite keeps NaN as NULL; the type column still says float, and GetFloat gives NaN back.
int bind_value(sqlite3_stmt* set, const PreferenceValue& value) {
    if (const int* number = std::get_if<int>(&value)) return sqlite3_bind_int64(set, 3, *number);
    if (const float* number = std::get_if<float>(&value)) {
        return std::isnan(*number) ? sqlite3_bind_null(set, 3)
                                   : sqlite3_bind_double(set, 3, static_cast<double>(*number));
    }
    return bind_text(set, 3, std::get<std::string>(value));
}

// The variant's index goes into the type column, and reads compare that column with
// PreferenceType, so the two orders must agree. Success is SQLITE_DONE, from the step; any other
// code is a failure of a bind or of the step.
int step_set(sqlite3_stmt* set, std::string_view key, const PreferenceValue& value) {
    StatementUse use(set);
    int rc = bind_key(set, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(set, 2, static_cast<int>(value.index()));
    if (rc == SQLITE_OK) rc = bind_value(set, value);
    if (rc == SQLITE_OK) rc = sqlite3_step(set);
    return rc;
}

int step_remove(sqlite3_stmt* remove, std::string_view key) {
    StatementUse use(remove);
    int rc = bind_key(remove, key);
    return rc == SQLITE_OK ? sqlite3_step(remove) : rc;
}

int step_plain(sqlite3_stmt* statement) {
    StatementUse use(statement);
    return sqlite3_step(statement);
}

// The kept value of a key when it has the asked type; the default otherwise.
template <typename T>
T held(const PendingPreferences::Kept& kept, T default_value) {
    // A kept deletion and a kept value of another type both end in the default.
    const T* value = kept ? std::get_if<T>(&*kept) : nullptr;
    return value ? *value : std::move(default_value);
}

double steady_seconds() {
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

struct Preferences::Statements {
    Statement get;
    Statement has;
    Statement set;
    Statement remove;
    Statement remove_all;
    Statement begin;
    Statement commit;
    Statement rollback;
};

// Opens the store or, after a failure other than Unavailable, moves the file aside and tries once
// more with a fresh one. A second failure is returned, so this cannot loop.
Result<std::unique_ptr<Preferences>> Preferences::open(const std::filesystem::path& file) {
    auto opened = preferences_db::open_connection(file.string());
    const std::string where = kLogPrefix + file.string();
    if (auto* store = std::get_if<preferences_db::OpenedStore>(&opened)) {
        if (store->read_only) {
            Log::warning(where +
                         " cannot be written (its mode, owner or disk forbids it): playing on its "
                         "stored values, and changes stay in memory until the game closes");
        }
        // release hands the connection over; from here the Preferences object closes it.
        return create(file, store->db.release(), store->read_only);
    }
    const auto& failure = std::get<preferences_db::OpenError>(opened);
    if (failure.kind == preferences_db::OpenFailure::Unavailable) {
        // Nothing here says the file is damaged: keep it as it is and let the caller decide.
        Log::error(where + " cannot be used: " + failure.message + "; the file is kept as it is");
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
    if (auto* store = std::get_if<preferences_db::OpenedStore>(&reopened)) {
        return create(file, store->db.release(), store->read_only);
    }
    const std::string& message = std::get<preferences_db::OpenError>(reopened).message;
    Log::error(where + ": a fresh store cannot be opened either: " + message);
    return make_error("preferences store " + file.string() + ": " + message);
}

Result<std::unique_ptr<Preferences>> Preferences::open_in_memory() {
    auto opened = preferences_db::open_connection(":memory:");
    if (auto* store = std::get_if<preferences_db::OpenedStore>(&opened)) {
        return create({}, store->db.release(), false);
    }
    return make_error("in-memory preferences store: " +
                      std::get<preferences_db::OpenError>(opened).message);
}

Result<std::unique_ptr<Preferences>> Preferences::create(const std::filesystem::path& file,
                                                         sqlite3* db, bool read_only) {
    // Owned by the object before anything can fail, so an early return closes the connection
    // through the destructor.
    std::unique_ptr<Preferences> store(new Preferences(file, db, read_only));
    sqlite3_busy_timeout(db, kFrameBusyTimeoutMs);
    Statements& statements = *store->statements_;
    struct Entry {
        Statement* target;
        const char* sql;
    };
    // The upsert replaces type and value together, so a key can change its type. BEGIN IMMEDIATE
    // takes the write lock at once, so a busy store shows up before any kept change is written.
    const Entry entries[] = {
        {&statements.get, "SELECT type, value FROM preferences WHERE key = ?1"},
        {&statements.has, "SELECT 1 FROM preferences WHERE key = ?1"},
        {&statements.set,
         "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&statements.remove, "DELETE FROM preferences WHERE key = ?1"},
        {&statements.remove_all, "DELETE FROM preferences"},
        {&statements.begin, "BEGIN IMMEDIATE"},
        {&statements.commit, "COMMIT"},
        {&statements.rollback, "ROLLBACK"},
    };
    for (const auto& entry : entries) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v3(db, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        entry.target->reset(raw);
        if (rc != SQLITE_OK) {
            return make_error(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db));
        }
    }
    if (!read_only && !file.empty())
        store->checkpointer_ = PreferencesCheckpointer::start(file.string(), db);
    return store;
}

Preferences::Preferences(std::filesystem::path file, sqlite3* db, bool read_only)
    : file_(std::move(file)),
      db_(db),
      statements_(std::make_unique<Statements>()),
      read_only_(read_only),
      clock_(steady_seconds),
      retry_pause_(kFirstRetryPause) {}

Preferences::~Preferences() {
    if (!pending_.empty() && !read_only_) {
        // Closing is no frame: wait for another program's lock as long as opening does. No
        // retry follows, so the clock (perhaps gone with its owner) is asked no more.
        clock_ = [] { return 0.0; };
        sqlite3_busy_timeout(db_, preferences_db::kOpenBusyTimeoutMs);
        commit_pending();
    }
    if (!pending_.empty()) {
        Log::error(kLogPrefix + std::to_string(pending_.size()) +
                   " changes made this run could not " + "be saved to " + file_.string() +
                   (read_only_ ? " (it is read-only)" : ""));
    }
    checkpointer_.reset();  // it hooks the connection and reads the same file
    statements_.reset();    // statements before the connection they belong to
    sqlite3_close_v2(db_);
}

// Null sends the caller to the database. A pointer to an empty Kept means a deletion waiting to be
// saved, which must not fall through to the stored row.
const PendingPreferences::Kept* Preferences::kept(std::string_view key) const {
    return pending_.empty() ? nullptr : pending_.find(key);
}

int Preferences::GetInt(std::string_view key, int default_value) const {
    if (const auto* kept_value = kept(key)) return held(*kept_value, default_value);
    Lookup lookup(statements_->get.get(), key);
    checked_read(lookup.rc(), key);
    if (!lookup.holds(PreferenceType::Int, SQLITE_INTEGER)) return default_value;
    std::int64_t value = sqlite3_column_int64(lookup.row(), 1);
    // The column holds 64 bits: a stored 3000000000 does not fit a 32-bit int and gives the
    // default rather than a wrapped number.
    bool in_range =
        value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    return in_range ? static_cast<int>(value) : default_value;
}

float Preferences::GetFloat(std::string_view key, float default_value) const {
    if (const auto* kept_value = kept(key)) return held(*kept_value, default_value);
    Lookup lookup(statements_->get.get(), key);
    checked_read(lookup.rc(), key);
    // Tested before the SQLITE_FLOAT case, which would answer a stored NaN with the default.
    if (lookup.holds(PreferenceType::Float, SQLITE_NULL)) {
        return std::numeric_limits<float>::quiet_NaN();  // how SQLite keeps a NaN
    }
    if (!lookup.holds(PreferenceType::Float, SQLITE_FLOAT)) return default_value;
    return static_cast<float>(sqlite3_column_double(lookup.row(), 1));
}

std::string Preferences::GetString(std::string_view key, std::string_view default_value) const {
    if (const auto* kept_value = kept(key)) return held(*kept_value, std::string(default_value));
    Lookup lookup(statements_->get.get(), key);
    checked_read(lookup.rc(), key);
    if (!lookup.holds(PreferenceType::String, SQLITE_TEXT)) return std::string(default_value);
    // The text is fetched before its length, the order SQLite asks for, and copied before the
    // lookup resets the row. The byte count keeps zero characters inside the text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(lookup.row(), 1));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(lookup.row(), 1)));
}

bool Preferences::HasKey(std::string_view key) const {
    // A kept deletion counts as absent even while its row is still in the table.
    if (const auto* kept_value = kept(key)) return kept_value->has_value();
    return has_key(key);
}

bool Preferences::has_key(std::string_view key) const {
    sqlite3_stmt* has = statements_->has.get();
    StatementUse use(has);
    bind_key(has, key);
    return checked_read(sqlite3_step(has), key) == SQLITE_ROW;
}

bool Preferences::SetInt(std::string_view key, int value) {
    return write(key, value);
}

bool Preferences::SetFloat(std::string_view key, float value) {
    return write(key, value);
}

bool Preferences::SetString(std::string_view key, std::string_view value) {
    return write(key, std::string(value));
}

// Tries to store the value, or keeps it, and tells the listeners either way, since reads give the
// new value from now on. False means kept in memory, not lost.
bool Preferences::write(std::string_view key, PreferenceValue value) {
    sqlite3_stmt* set = statements_->set.get();
    bool committed = commit_or_keep([&] { return step_set(set, key, value); },
                                    [&] { pending_.set(key, value); }, "write", &key);
    // Owns the digits that text points to, so it has to live until notify returns.
    std::string number;
    std::string_view text;
    if (const int* i = std::get_if<int>(&value)) {
        text = number = std::to_string(*i);
    } else if (const float* f = std::get_if<float>(&value)) {
        text = number = float_text(*f);
    } else {
        text = std::get<std::string>(value);
    }
    notify(PreferenceChange{key, static_cast<PreferenceType>(value.index()), text, false, false});
    return committed;
}

bool Preferences::DeleteKey(std::string_view key) {
    sqlite3_stmt* remove = statements_->remove.get();
    bool existed = false;
    bool committed = commit_or_keep(
        [&] {
            int rc = step_remove(remove, key);
            // A delete that matches no row also ends in SQLITE_DONE, so the change count tells
            // whether the key was there.
            existed = rc == SQLITE_DONE && sqlite3_changes(db_) > 0;
            return rc;
        },
        [&] {
            // Asked before the erase, which would hide the key. HasKey sees both kept and stored
            // values.
            existed = HasKey(key);
            pending_.erase(key);
        },
        "delete", &key);
    // Deleting an absent key raises no event. Int only fills the field, as a deletion has no
    // value.
    if (existed) notify(PreferenceChange{key, PreferenceType::Int, {}, true, false});
    return committed;
}

bool Preferences::DeleteAll() {
    sqlite3_stmt* remove_all = statements_->remove_all.get();
    bool committed = commit_or_keep([&] { return step_plain(remove_all); },
                                    [&] { pending_.erase_all(); }, "delete every key", nullptr);
    notify(PreferenceChange{{}, PreferenceType::Int, {}, true, true});
    return committed;
}

bool Preferences::commit_or_keep(const std::function<int()>& step,
                                 const std::function<void()>& keep, const char* verb,
                                 const std::string_view* key) {
    // Writes directly only while nothing is pending: a newer value written past an older kept one
    // would be overwritten when the batch is saved.
    if (pending_.empty() && !read_only_) {
        int rc = step();
        if (rc == SQLITE_DONE) return true;
        std::string what = key ? std::string(verb) + " " + quoted(*key) : verb;
        // Comes before keep, which may run SQLite calls of its own and replace the error message.
        write_failed(rc, what, sqlite3_errmsg(db_));
        keep();
        return false;
    }
    keep();
    if (read_only_) {
        std::string what = key ? std::string(verb) + " " + quoted(*key) : verb;
        write_failed(SQLITE_READONLY, what, "");
        return false;
    }
    // Before next_retry_ the database is left alone, so a burst of changes does not wait for the
    // lock each time. True means the whole batch went in, this change included.
    return clock_() >= next_retry_ && commit_pending();
}

// Saves the kept changes all together or not at all. rc carries the first failure past the
// remaining steps, and pending_ is cleared only after the commit, so a failed try loses nothing.
bool Preferences::commit_pending() {
    if (pending_.empty()) return true;
    if (read_only_) return false;
    int rc = step_plain(statements_->begin.get());
    // The wipe comes first; later it would take the changes below with it.
    if (rc == SQLITE_DONE && pending_.all_deleted()) rc = step_plain(statements_->remove_all.get());
    for (const auto& [key, kept_value] : pending_.changes()) {
        if (rc != SQLITE_DONE) break;
        rc = kept_value ? step_set(statements_->set.get(), key, *kept_value)
                        : step_remove(statements_->remove.get(), key);
    }
    if (rc == SQLITE_DONE) rc = step_plain(statements_->commit.get());
    const std::size_t count = pending_.size();
    if (rc != SQLITE_DONE) {
        // Copied now, because the rollback replaces the connection's error text.
        std::string detail = sqlite3_errmsg(db_);
        // Autocommit is still on when BEGIN failed, and on again when SQLite rolled back by
        // itself; a ROLLBACK would then fail.
        if (!sqlite3_get_autocommit(db_)) step_plain(statements_->rollback.get());
        write_failed(rc, "save " + std::to_string(count) + " kept changes", detail);
        return false;
    }
    pending_.clear();
    if (write_failing_) {
        Log::info(kLogPrefix + "saved the " + std::to_string(count) + " changes kept in memory");
    }
    write_failing_ = false;
    retry_pause_ = kFirstRetryPause;
    next_retry_ = 0;
    return true;
}

// Sets the time of the next try and logs the first failure of a run of them. A read-only store
// gets no next try, and since nothing clears write_failing_ for it, it logs once.
void Preferences::write_failed(int rc, const std::string& what, const std::string& detail) {
    if (!read_only_) {
        // Pauses go 0.1, 0.2, 0.4, 0.8, 1.6 and then 2 seconds, as the doubled 3.2 is cut to the
        // longest.
        next_retry_ = clock_() + retry_pause_;
        retry_pause_ = std::min(retry_pause_ * 2, kLongestRetryPause);
    }
    if (write_failing_) return;  // logged when the failing began
    write_failing_ = true;
    std::string reason;
    // Extended codes carry their primary code in the low byte, so they count as busy too:
    // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
    if (read_only_) {
        reason = file_.string() + " is read-only; changes stay in memory until the game closes";
    } else if ((rc & 0xff) == SQLITE_BUSY) {
        reason =
            "another program holds the store's write lock; changes stay in memory and are "
            "saved once it lets go";
    } else {
        reason = detail + "; changes stay in memory and are saved once writing works again";
    }
    Log::error(kLogPrefix + "cannot " + what + ": " + reason);
}

// Does nothing until the pause is over. The result can be dropped, as a failed try has already set
// the next one.
void Preferences::retry_pending() {
    if (pending_.empty() || read_only_ || clock_() < next_retry_) return;
    commit_pending();
}

bool Preferences::Save() {
    // A read-only store fails here if changes are kept and succeeds below if none are.
    if (!commit_pending()) return false;
    if (read_only_) return true;
    // A passive checkpoint copies what it can from the log into the database file without waiting
    // for readers or writers.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // BUSY means a reader of another handle holds the log open: the next checkpoint finishes it.
    if (rc == SQLITE_OK || rc == SQLITE_BUSY) return true;
    Log::error(kLogPrefix + "cannot save " + file_.string() + ": " + sqlite3_errmsg(db_));
    return false;
}

// Passes rc through and logs only the first failed read until one works again. SQLITE_DONE just
// means the key has no row, so it counts as a working read.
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
    // A listener removed by an earlier one still gets this change. The views in it are valid only
    // during the call, so a listener that needs the text later must copy it.
    for (const auto& [id, listener] : listeners) listener(change);
}

}  // namespace engine
