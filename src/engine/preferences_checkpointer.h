// PreferencesCheckpointer: copies the preferences store's write-ahead log back into its file on
// a thread of its own, through a connection of its own, so that no write on the main thread
// waits for the disk syncs of a checkpoint (tens of milliseconds on a busy disk, a stalled frame).
// It takes the place of SQLite's automatic checkpoint on the writing connection: after each
// commit that connection reports how long the log has grown, and once the log holds
// `kLogPagesPerCheckpoint` pages the thread runs a passive checkpoint, which never blocks a
// writer or a reader. The log starts again from its beginning only at a write that finds it
// wholly copied, which a checkpoint running beside a long burst of writes never lets happen;
// so at `kMostLogPages` the writing connection copies it itself, as SQLite would have done at
// the first threshold. Commits are as durable as before: they are in the log when the write
// returns; the checkpoint only moves them into the main file.
//
// Made by Preferences for a writable store on disk, on the main thread; stopped (and joined)
// before the writing connection closes.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

class PreferencesCheckpointer {
  public:
    static constexpr int kLogPagesPerCheckpoint = 1000;  // SQLite's own automatic threshold
    static constexpr int kMostLogPages = 4 * kLogPagesPerCheckpoint;  // 16 MB of 4 kB pages

    // Opens the second connection to `file` and hooks the writing connection `writer`; null
    // (and `writer` keeps SQLite's automatic checkpoint) when the connection cannot be opened.
    static std::unique_ptr<PreferencesCheckpointer> start(const std::string& file, sqlite3* writer);
    ~PreferencesCheckpointer();  // unhooks the writer, waits for a running checkpoint
    PreferencesCheckpointer(const PreferencesCheckpointer&) = delete;
    PreferencesCheckpointer& operator=(const PreferencesCheckpointer&) = delete;

  private:
    PreferencesCheckpointer(sqlite3* writer, sqlite3* own);
    static int on_commit(void* self, sqlite3* db, const char* schema, int log_pages);
    void run();

    sqlite3* writer_;
    sqlite3* own_;
    std::mutex mutex_;
    std::condition_variable wake_;
    int last_log_pages_ = 0;  // writer's thread: the log's length at the last commit
    int next_due_pages_ = 0;  // writer's thread: the length that asks for the next checkpoint
    bool due_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
