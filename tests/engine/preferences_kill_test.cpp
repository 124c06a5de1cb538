// Kill trials: a writer process is killed (SIGKILL) at random moments while it commits, and
// after each kill the file must pass SQLite's integrity check and hold every write the writer
// had reported as committed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "engine/preferences.h"
#include "preferences_fixture.h"

namespace {

using engine::Preferences;
using namespace preferences_testing;

constexpr int kTrials = 200;
constexpr int kTrialsPerFile = 20;  // then a fresh file, so the checks stay quick
constexpr int kMostReportsBeforeKill = 80;

std::string key_of(int trial, int i) {
    return "t" + std::to_string(trial) + "_" + std::to_string(i);
}

// Mostly small texts, every tenth one spilling over several pages.
std::string text_of(int trial, int i) {
    std::size_t length = i % 10 == 9 ? 5000 + i : static_cast<std::size_t>(i * 7919 + trial) % 300;
    return std::string(length, static_cast<char>('a' + (trial + i) % 26));
}

// What a trial left: its number and the last write the writer reported.
struct Reported {
    int trial = -1;
    int last = -1;
};

// How the file stood after a kill.
struct Verdict {
    int integrity_ok = 0;
    int lost = 0;
};

Verdict verify(const fs::path& file, const Reported& reported) {
    Verdict verdict;
    verdict.integrity_ok =
        !fs::exists(file) || sqlite_value(file, "PRAGMA integrity_check") == "ok";
    auto prefs = Preferences::open(file);
    if (!prefs.ok()) return Verdict{0, reported.last + 1};
    for (int i = 0; i <= reported.last; ++i) {
        verdict.lost +=
            (*prefs)->GetString(key_of(reported.trial, i)) != text_of(reported.trial, i);
    }
    if (reported.last >= 0 && (*prefs)->GetInt("last", -1) < reported.last) ++verdict.lost;
    return verdict;
}

void send(int fd, const void* data, std::size_t size) {
    if (write(fd, data, size) != static_cast<ssize_t>(size)) _exit(4);
}

// One child per trial: it checks what the previous trial left (so the checks' allocations
// never grow the parent, whose size each fork pays for), starts a fresh file now and then,
// and writes until it is killed: one text and the counter per step, the log folded into the
// file now and then, each step reported once both writes returned committed.
[[noreturn]] void check_then_write(const fs::path& file, const Reported& previous, int trial,
                                   int report) {
    if (previous.trial >= 0) {
        Verdict verdict = verify(file, previous);
        send(report, &verdict, sizeof verdict);
    }
    if (trial < 0) _exit(0);
    if (trial % kTrialsPerFile == 0) {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    }
    auto prefs = Preferences::open(file);
    if (!prefs.ok()) _exit(2);
    for (int i = 0;; ++i) {
        if (!(*prefs)->SetString(key_of(trial, i), text_of(trial, i)) ||
            !(*prefs)->SetInt("last", i)) {
            _exit(3);
        }
        if (i % 40 == 39) (*prefs)->Save();
        send(report, &i, sizeof i);
    }
}

TEST_F(PreferencesTest, EveryWriteReportedBeforeAKillIsThereAfterwards) {
    std::mt19937 random(13);
    int acknowledged = 0;
    int lost = 0;
    int failed_checks = 0;
    Reported previous;
    // The last round only checks the last trial.
    for (int trial = 0; trial <= kTrials; ++trial) {
        const bool writes = trial < kTrials;
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(reports[0]);
            check_then_write(file_, previous, writes ? trial : -1, reports[1]);
        }
        close(reports[1]);
        if (previous.trial >= 0) {
            Verdict verdict;
            ASSERT_EQ(read(reports[0], &verdict, sizeof verdict), ssize_t(sizeof verdict))
                << "the check of trial " << previous.trial << " died";
            EXPECT_TRUE(verdict.integrity_ok) << "trial " << previous.trial;
            EXPECT_EQ(verdict.lost, 0)
                << "trial " << previous.trial << ": of " << previous.last + 1 << " reported writes";
            failed_checks += !verdict.integrity_ok;
            lost += verdict.lost;
        }
        // Some trials kill the writer while it opens the file, most while it commits.
        const int wanted = static_cast<int>(random() % (kMostReportsBeforeKill + 1));
        int last = -1;
        int value = 0;
        while (writes && last + 1 < wanted &&
               read(reports[0], &value, sizeof value) == sizeof value) {
            last = value;
        }
        if (writes) kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        while (read(reports[0], &value, sizeof value) == sizeof value) last = value;
        close(reports[0]);
        if (!writes) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status)) << "trial " << trial << ": the writer stopped by itself, "
                                         << "status " << status;
        acknowledged += last + 1;
        previous = Reported{trial, last};
    }
    EXPECT_TRUE(aside_files(folder_.path()).empty());
    EXPECT_EQ(lost, 0);
    EXPECT_GT(acknowledged, kTrials * kMostReportsBeforeKill / 4);
    std::printf("kill trials: %d, reported writes: %d, lost: %d, failed integrity checks: %d\n",
                kTrials, acknowledged, lost, failed_checks);
    RecordProperty("kill_trials", kTrials);
    RecordProperty("reported_writes", acknowledged);
    RecordProperty("lost_writes", lost);
}

}  // namespace
