// Preferences: the persistent key-value store that holds everything the player owns (coins,
// balls, items, caught kinds, timers, switches). Main thread only.
//
// Each key holds one value: a 32-bit int, a float or a text. A read of an absent key, or of a
// key that holds another type, gives the caller's default. There is no cache: every call goes
// to the SQLite database, so a second handle on the same file sees each write at once.
//
// Durability: the database runs in WAL mode with synchronous=NORMAL and every write is its
// own committed transaction. A commit then reaches the operating system before the call
// returns, so a process killed at any moment (SIGKILL included) loses nothing written before
// the kill; only a power cut could lose the last moments, which a game store can afford.
// synchronous=FULL would add an fsync to every write: four times slower on the development
// machine, and far worse on slow flash, for a promise the game does not need.
//
// A damaged file (not SQLite, truncated, garbage, another program's tables) is moved aside as
// "<name>.corrupt-<UTC time>" with an error log line, and a fresh store opens in its place.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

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

    // The file name the game keeps inside its data folder.
    static constexpr const char* kFileName = "preferences.sqlite3";

    // Opens (or creates) the store in `file`; its folder must exist. An error only when not
    // even a fresh file can be opened.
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

    // Writes return true once committed; a failure is logged and returns false.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);  // listeners hear it only when the key existed
    bool DeleteAll();
    // Writes are committed already; Save folds the write-ahead log into the main file.
    bool Save();

    // Listeners run on the main thread right after each committed change, in the order added.
    int add_write_listener(WriteListener listener);  // returns an id for remove_write_listener
    void remove_write_listener(int id);

    const std::filesystem::path& file() const { return file_; }  // empty for a memory store

  private:
    struct Statements;

    Preferences(std::filesystem::path file, sqlite3* db);
    // Takes ownership of `db`, an open connection with our schema.
    static Result<std::unique_ptr<Preferences>> create(const std::filesystem::path& file,
                                                       sqlite3* db);
    bool write(std::string_view key, PreferenceType type, std::string_view text,
               const std::function<int(sqlite3_stmt*)>& bind_value);
    bool write_failed(const std::string& what);  // logs, returns false
    void notify(const PreferenceChange& change);
    int checked_read(int rc, std::string_view key) const;  // logs a failing read, returns rc

    std::filesystem::path file_;
    sqlite3* db_;
    std::unique_ptr<Statements> statements_;
    std::vector<std::pair<int, WriteListener>> listeners_;
    int next_listener_ = 1;
    mutable bool read_failing_ = false;  // a failing read is logged once, not on every frame
};

}  // namespace engine
