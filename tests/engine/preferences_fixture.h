// Shared pieces of the preferences store's tests: a fresh folder with the store's file name,
// byte-level file helpers, the files a damaged store was moved to, and a runner that plays a
// part of a test in a child process (to drop root's rights, limit file sizes or be killed).
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/preferences.h"
#include "support/muted_log_test.h"
#include "support/temp_folder.h"

namespace preferences_testing {

namespace fs = std::filesystem;

inline std::unique_ptr<engine::Preferences> open_store(const fs::path& file) {
    auto store = engine::Preferences::open(file);
    EXPECT_TRUE(store.ok()) << (store.ok() ? "" : store.error());
    return store.ok() ? std::move(store).value() : nullptr;
}

inline std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void write_bytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::vector<fs::path> aside_files(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("preferences.sqlite3.corrupt-", 0) == 0 &&
            name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// The first column of the first row of `sql` on a plain connection to `file`, as text. The
// connection may write, so it can recover the log a killed writer left.
inline std::string sqlite_value(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    std::string value = "<cannot open>";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        value = "<no row>";
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            value = text ? text : "<null>";
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

// The user a test drops to when it runs as root, whose rights the file modes bind.
constexpr uid_t kUnprivilegedId = 65534;

// Runs `body` in a child process, as an unprivileged user when `unprivileged` and the test
// runs as root. The body returns its failures as text ("" when all held); so does this, with
// the way the child ended when it did not end normally.
inline std::string run_in_child(bool unprivileged, const std::function<std::string()>& body) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return "no pipe";
    pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(pipe_ends[0]);
        std::string failures;
        if (unprivileged && geteuid() == 0 &&
            (setgid(kUnprivilegedId) != 0 || setuid(kUnprivilegedId) != 0)) {
            failures = "cannot drop root's rights";
        } else {
            failures = body();
        }
        const char* data = failures.data();
        for (std::size_t left = failures.size(); left > 0;) {
            ssize_t written = write(pipe_ends[1], data, left);
            if (written <= 0) _exit(3);
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        _exit(0);
    }
    close(pipe_ends[1]);
    std::string failures;
    char buffer[4096];
    for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
        failures.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failures += "the child ended with status " + std::to_string(status);
    }
    return failures;
}

// Collects the failed checks of a child's body.
class ChildChecks {
  public:
    void expect(bool held, const std::string& what) {
        if (!held) failures_ += what + "\n";
    }
    const std::string& failures() const { return failures_; }

  private:
    std::string failures_;
};

class PreferencesTest : public test_support::MutedLogTest {
  protected:
    test_support::TempFolder folder_;
    fs::path file_ = folder_ / engine::Preferences::kFileName;
};

}  // namespace preferences_testing
