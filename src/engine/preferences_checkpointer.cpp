/*
 * Moves log copying off the committing thread. The commit hook compares the log's length with its
 * thresholds and raises `due_`; the worker loop wakes, lowers it and copies through its own
 * connection. Only `due_` and `stopping_` pass between the threads, both under `mutex_`. The
 * writing connection must outlive this object, because the destructor still unhooks it.
 */
#include "engine/preferences_checkpointer.h"

#include <sqlite3.h>

#include <algorithm>

#include "engine/log.h"

namespace engine {

std::unique_ptr<PreferencesCheckpointer> PreferencesCheckpointer::start(const std::string& file,
                                                                        sqlite3* writer) {
    sqlite3* own = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &own,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_db_config(own, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(own, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        rc = sqlite3_exec(own, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        Log::warning("Preferences: checkpoints stay on the main thread: " +
                     std::string(own ? sqlite3_errmsg(own) : sqlite3_errstr(rc)));
        // A failed open can still leave a handle that needs closing; closing null does nothing.
        sqlite3_close_v2(own);
        return nullptr;
    }
    return std::unique_ptr<PreferencesCheckpointer>(new PreferencesCheckpointer(writer, own));
}

PreferencesCheckpointer::PreferencesCheckpointer(sqlite3* writer, sqlite3* own)
    : writer_(writer), own_(own) {
    thread_ = std::thread([this] { run(); });
    sqlite3_wal_hook(writer_, &PreferencesCheckpointer::on_commit, this);  // replaces the auto one
}

PreferencesCheckpointer::~PreferencesCheckpointer() {
    // Unhooking comes first so that no later commit calls into a dying object, and the join
    // precedes the close because the worker uses `own_`.
    sqlite3_wal_hook(writer_, nullptr, nullptr);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    sqlite3_close_v2(own_);
}

int PreferencesCheckpointer::on_commit(void* self, sqlite3* db, const char* schema, int log_pages) {
    auto* checkpointer = static_cast<PreferencesCheckpointer*>(self);
    // A shorter log has begun again, so a threshold left at 3000 must not delay its first
    // checkpoint past 1000 pages.
    if (log_pages < checkpointer->last_log_pages_) checkpointer->next_due_pages_ = 0;  // restarted
    checkpointer->last_log_pages_ = log_pages;
    if (log_pages >= kMostLogPages) {
        sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        // The checkpoint's result is dropped: an error returned from the hook would make the
        // already committed write report failure.
        return SQLITE_OK;
    }
    // One checkpoint for each stretch of the log, not one for every commit past the first.
    if (log_pages < std::max(kLogPagesPerCheckpoint, checkpointer->next_due_pages_))
        return SQLITE_OK;
    // A commit at 1000 pages asks and sets 2000, so commits at 1001 to 1999 ask for nothing.
    checkpointer->next_due_pages_ = log_pages + kLogPagesPerCheckpoint;
    {
        std::lock_guard lock(checkpointer->mutex_);
        checkpointer->due_ = true;
    }
    checkpointer->wake_.notify_one();
    return SQLITE_OK;
}

void PreferencesCheckpointer::run() {
    bool failing = false;  // a failing checkpoint is logged once, until one works again
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return due_ || stopping_; });
            if (stopping_) return;
            // Cleared before the copy, so a commit that asks during it causes another round.
            due_ = false;
        }
        int rc =
            sqlite3_wal_checkpoint_v2(own_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        // BUSY: another checkpoint runs (the store's Save); the next commit asks again.
        if (rc == SQLITE_OK || rc == SQLITE_BUSY) {
            failing = false;
        } else if (!failing) {
            failing = true;
            Log::error("Preferences: cannot copy the log into the store: " +
                       std::string(sqlite3_errmsg(own_)) +
                       "; the changes stay safe in the log and the next checkpoint tries again");
        }
    }
}

}  // namespace engine
