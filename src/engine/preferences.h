// Preferences: the persistent key-value store that holds everything the player owns (coins,
// balls, items, caught kinds, timers, switches). Main thread only.
//
// Each key holds one value: a 32-bit int, a float or a text. A read of an absent key, or of a
// key that holds another type, gives the caller's default. There is no cache: every call goes
// to the SQLite database, so a second handle on the same file sees each write at once.
//
// A write the database refuses (another program holds the write lock, the disk is full, an I/O
// error) is logged once and kept in memory: reads see it at once, and the store commits the
// kept changes together on a later frame (`retry_pending`, with a growing pause between tries)
// or at the next write after that pause. A write waits at most a few milliseconds for a lock,
// so a frame never stalls on another program. A store whose file cannot be written (its mode,
// another owner) opens read-only: its values play as stored, and changes stay in memory until
// the game closes. The store never follows a symbolic link.
//
// Durability: the database runs in WAL mode with synchronous=NORMAL and every write is its
// own committed transaction. A commit then reaches the operating system before the call
// returns, so a process killed at any moment (SIGKILL included) loses nothing written before
// the kill; only a power cut could lose the last moments, which a game store can afford.
// synchronous=FULL would add an fsync to every write: four times slower on the development
// machine, and far worse on slow flash, for a promise the game does not need. The log is copied
// back into the file (with its disk syncs) on a thread of its own (PreferencesCheckpointer), so
// no write waits for the disk.
//
// A damaged file (not SQLite, truncated, garbage, another program's tables) is moved aside as
// "<name>.corrupt-<UTC time>" with an error log line, and a fresh store opens in its place.
// Nothing else moves a file: one that cannot be used (locked, unreadable, a link, a folder
// where its log belongs) is refused with an error and kept byte for byte.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/preferences_pending.h"
#include "engine/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferencesCheckpointer;

enum class PreferenceType { Int = 0, Float = 1, String = 2 };

// What a write listener hears after a committed change. The views are valid during the call.
struct PreferenceChange {
    std::string_view key;                       // "" for DeleteAll
    PreferenceType type = PreferenceType::Int;  // the new value's type (not for deletes)
    std::string_view value;  // the new value as text: decimal int, shortest float, the text
    bool deleted = false;    // DeleteKey removed the key, or DeleteAll removed every key
    bool all_keys = false;   // DeleteAll
};

class Preferences {
  public:
    using WriteListener = std::function<void(const PreferenceChange&)>;
    // Seconds on any steady scale; only differences matter. The machine's steady clock unless
    // set.
    using Clock = std::function<double()>;

    // The file name the game keeps inside its data folder.
    static constexpr const char* kFileName = "preferences.sqlite3";

    // Opens (or creates) the store in `file`; its folder must exist. An error when the file is
    // refused (and kept), or when not even a fresh file can be opened.
    static Result<std::unique_ptr<Preferences>> open(const std::filesystem::path& file);
    // A store that lives in memory and is gone when closed.
    static Result<std::unique_ptr<Preferences>> open_in_memory();

    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int GetInt(std::string_view key, int default_value = 0) const;
    float GetFloat(std::string_view key, float default_value = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view default_value = "") const;
    bool HasKey(std::string_view key) const;

    // Writes return true once committed, false when the change is kept in memory instead.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);  // listeners hear it only when the key existed
    bool DeleteAll();
    // Commits the kept changes now (whatever the pause) and folds the write-ahead log into the
    // main file; false while changes stay kept.
    bool Save();

    // Commits the kept changes when their retry is due. The game calls it once a frame.
    void retry_pending();
    std::size_t pending_changes() const { return pending_.size(); }
    bool read_only() const { return read_only_; }
    void set_clock(Clock clock) { clock_ = std::move(clock); }

    // Listeners run on the main thread right after each change the game makes, committed or
    // kept, in the order added.
    int add_write_listener(WriteListener listener);  // returns an id for remove_write_listener
    void remove_write_listener(int id);

    const std::filesystem::path& file() const { return file_; }  // empty for a memory store

  private:
    struct Statements;

    Preferences(std::filesystem::path file, sqlite3* db, bool read_only);
    // Takes ownership of `db`, an open connection with our schema.
    static Result<std::unique_ptr<Preferences>> create(const std::filesystem::path& file,
                                                       sqlite3* db, bool read_only);
    bool write(std::string_view key, PreferenceValue value);
    // Runs one autocommitted change when nothing is kept; otherwise, or when it fails, `keep`
    // records the change and the kept changes are committed if their retry is due. True once
    // the change is committed.
    // `verb` and `key` (null for every key) name the change in a log line.
    bool commit_or_keep(const std::function<int()>& step, const std::function<void()>& keep,
                        const char* verb, const std::string_view* key);
    bool commit_pending();  // one transaction for every kept change; true when none are left
    // Logs the first failure of a run of failures and sets the next retry.
    void write_failed(int rc, const std::string& what, const std::string& detail);
    const PendingPreferences::Kept* kept(std::string_view key) const;
    bool has_key(std::string_view key) const;  // the database alone
    void notify(const PreferenceChange& change);
    int checked_read(int rc, std::string_view key) const;  // logs a failing read, returns rc

    std::filesystem::path file_;
    sqlite3* db_;
    std::unique_ptr<Statements> statements_;
    std::vector<std::pair<int, WriteListener>> listeners_;
    int next_listener_ = 1;
    mutable bool read_failing_ = false;  // a failing read is logged once, not on every frame

    bool read_only_;
    PendingPreferences pending_;
    Clock clock_;
    bool write_failing_ = false;  // a failing write is logged once, until a commit works again
    double next_retry_ = 0;       // on the clock's scale
    double retry_pause_ = 0;      // seconds until the retry after the next failure
    std::unique_ptr<PreferencesCheckpointer> checkpointer_;  // a writable store on disk
};

}  // namespace engine
