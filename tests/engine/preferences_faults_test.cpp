// The preferences store when its file cannot be written or used, when another program holds
// its write lock, and when the disk fills up: the player's stored progress is never moved
// aside or lost, and the game plays on with the values it last set.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/preferences.h"
#include "preferences_fixture.h"

namespace {

using engine::Log;
using engine::PreferenceChange;
using engine::Preferences;
using namespace preferences_testing;

// Every entry of a folder: its kind, and the bytes of a file or the target of a link.
std::map<std::string, std::string> listing(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string name = fs::relative(entry.path(), folder).string();
        // Links are tested first because is_directory() and reading the bytes would both follow
        // the link to its target.
        if (entry.is_symlink()) {
            entries[name] = "link to " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            entries[name] = "folder";
        } else {
            // Bytes are compared, but not modes, owners or times, so a change of those alone goes
            // unnoticed.
            entries[name] = read_bytes(entry.path());
        }
    }
    return entries;
}

// ReadOnly means the store opens, reads its values and keeps changes in memory; Refused means
// open() returns an error.
enum class Outcome { ReadOnly, Refused };

// A store the player cannot write or use as it is, though it holds their progress.
struct Unusable {
    const char* name;
    bool needs_root;  // giving a file to another owner takes root
    // Called once the store is closed, and before the folder is listed, so the fault itself does
    // not count as a change.
    void (*make)(const fs::path& folder, const fs::path& file);
    // Called after the second listing, to make the store usable again for the parent's last look
    // at the progress.
    void (*undo)(const fs::path& folder, const fs::path& file);
    Outcome outcome;
    const char* log_fragment;
};

// Enough as the undo for the case of another owner: that case runs with the parent as root, which
// can open the file whoever owns it.
void nothing(const fs::path&, const fs::path&) {}

const Unusable kUnusable[] = {
    {"file mode 444", false,
     [](const fs::path&, const fs::path& f) { fs::permissions(f, fs::perms(0444)); },
     [](const fs::path&, const fs::path& f) {
         // SQLite gives the files it creates beside a database the permissions of that database,
         // so they may be read-only too.
         for (const char* suffix : {"", "-wal", "-shm"}) {
             std::error_code ignored;
             // Either side file may be absent; the error_code overload keeps that from throwing.
             fs::permissions(f.string() + suffix, fs::perms(0644), ignored);
         }
     },
     Outcome::ReadOnly, "cannot be written"},
    {"another owner", true, [](const fs::path&, const fs::path& f) { chown(f.c_str(), 0, 0); },
     nothing, Outcome::ReadOnly, "cannot be written"},
    {"a folder where its log belongs", false,
     [](const fs::path&, const fs::path& f) { fs::create_directory(f.string() + "-wal"); },
     [](const fs::path&, const fs::path& f) { fs::remove(f.string() + "-wal"); }, Outcome::Refused,
     "which is not a file"},
    {"a folder that cannot be written", false,
     [](const fs::path& folder, const fs::path&) { fs::permissions(folder, fs::perms(0555)); },
     [](const fs::path& folder, const fs::path&) { fs::permissions(folder, fs::perms(0777)); },
     Outcome::Refused, "cannot be written"},
    {"a file that cannot be read", false,
     [](const fs::path&, const fs::path& f) { fs::permissions(f, fs::perms(0)); },
     [](const fs::path&, const fs::path& f) { fs::permissions(f, fs::perms(0644)); },
     Outcome::Refused, "Permission denied"},
    {"a symbolic link to a store elsewhere", false,
     [](const fs::path& folder, const fs::path& f) {
         fs::create_directory(folder / "elsewhere");
         // The data moves and the link takes its old path, so the store's usual name leads to a
         // good database through a link.
         fs::rename(f, folder / "elsewhere" / "target.sqlite3");
         fs::create_symlink(folder / "elsewhere" / "target.sqlite3", f);
     },
     [](const fs::path& folder, const fs::path& f) {
         // remove() deletes the link and not its target, which frees the name for the real file to
         // move back.
         fs::remove(f);
         fs::rename(folder / "elsewhere" / "target.sqlite3", f);
     },
     Outcome::Refused, "is a symbolic link to"},
};

// The child plays as the player would: it reads the progress, spends, and leaves.
std::string play_unusable_store(const fs::path& file, const Unusable& unusable) {
    // A failed EXPECT in a forked child would be recorded in the child's memory alone, so failures
    // are gathered as text and sent back to the parent.
    ChildChecks check;
    auto opened = Preferences::open(file);
    check.expect(Log::contains(unusable.log_fragment),
                 "no log line says \"" + std::string(unusable.log_fragment) + "\"");
    if (unusable.outcome == Outcome::Refused) {
        check.expect(!opened.ok(), "the store was used");
        // expect() records a failure and carries on, so error() needs its own guard in case the
        // store did open.
        if (!opened.ok()) {
            check.expect(opened.error().find(file.string()) != std::string::npos,
                         "the error does not name the file: " + opened.error());
        }
        return check.failures();
    }
    check.expect(opened.ok(), "the store did not open read-only");
    if (!opened.ok()) return check.failures() + opened.error();
    Preferences& prefs = **opened;
    check.expect(prefs.read_only(), "the store does not say it is read-only");
    // 321 is what the parent stored before it set up the fault.
    check.expect(prefs.GetInt("User_coin") == 321, "the stored coins are not read");
    // False means the change is not committed; it is still kept in memory, which the reads below
    // check.
    check.expect(!prefs.SetInt("User_coin", 271), "a write claims to be committed");
    check.expect(!prefs.DeleteKey("PoisList"), "a delete claims to be committed");
    check.expect(prefs.GetInt("User_coin") == 271 && !prefs.HasKey("PoisList"),
                 "the game does not see its own changes");
    check.expect(!prefs.Save(), "saving claims to have saved the changes");
    // SetInt, DeleteKey and Save were all refused above, yet they must share one log line.
    check.expect(Log::count("is read-only") == 1, "the refused writes are not logged once");
    // Closing is what logs the unsaved changes, so it has to come before the next check. The two
    // changes are the new coin value and the deleted PoisList.
    opened->reset();
    check.expect(Log::contains("2 changes made this run could not be saved"),
                 "closing does not say what was not saved");
    return check.failures();
}

TEST_F(PreferencesTest, AStoreThatCannotBeWrittenOrUsedIsKeptByteForByte) {
    for (const Unusable& unusable : kUnusable) {
        SCOPED_TRACE(unusable.name);
        // Without root the file cannot be given to another owner, so this case is skipped and the
        // others still run.
        if (unusable.needs_root && geteuid() != 0) continue;
        // Each case starts from an empty folder, since an undo can leave things behind, such as
        // the "elsewhere" folder.
        fs::remove_all(folder_.path());
        fs::create_directories(folder_.path());
        {
            // The inner scope closes this store before the fault is set up, so the listing is not
            // taken from a store in use.
            auto prefs = open_store(file_);
            ASSERT_TRUE(prefs);
            prefs->SetInt("User_coin", 321);
            prefs->SetString("PoisList", "A/B");
        }
        // The child may run as another user and must be able to create files here; otherwise the
        // read-only cases would also meet an unwritable folder.
        fs::permissions(folder_.path(), fs::perms(0777));
        // When the test runs as root, the file goes to the user the child becomes, so that the
        // fault made next is what stands in the child's way. Without root, parent and child are
        // the same user already.
        if (geteuid() == 0) chown(file_.c_str(), kUnprivilegedId, kUnprivilegedId);
        unusable.make(folder_.path(), file_);
        const auto before = listing(folder_.path());

        // Root is not bound by file modes, so the child drops root's rights; otherwise the mode
        // cases would show no fault.
        EXPECT_EQ(run_in_child(true, [&] { return play_unusable_store(file_, unusable); }), "");

        auto after = listing(folder_.path());
        if (unusable.outcome == Outcome::ReadOnly) {
            // Reading a store may leave its (empty) log files beside it; the store is untouched.
            after.erase(std::string(Preferences::kFileName) + "-wal");
            after.erase(std::string(Preferences::kFileName) + "-shm");
        }
        EXPECT_TRUE(after == before) << "the folder changed";
        unusable.undo(folder_.path(), file_);
        auto prefs = open_store(file_);
        ASSERT_TRUE(prefs);
        EXPECT_EQ(prefs->GetInt("User_coin"), 321);
        EXPECT_EQ(prefs->GetString("PoisList"), "A/B");
        // A store that merely cannot be used must not be treated as damaged and renamed to a
        // corrupt- file.
        EXPECT_TRUE(aside_files(folder_.path()).empty());
    }
}

// Another program holding the write lock: each write waits a few milliseconds at most (no
// frame stalls), its change is kept and seen, and it is committed once the lock goes.
class HeldLock {
  public:
    explicit HeldLock(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the
        // first write. Tests must check held(), because this fails if another connection has the
        // lock.
        held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~HeldLock() { release(); }
    bool held() const { return held_; }
    // May be called early and again by the destructor: db_ is null the second time, and
    // sqlite3_close() accepts null.
    void release() {
        if (db_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

  private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

TEST_F(PreferencesTest, AWriteLockHeldByAnotherProgramKeepsTheChangesUntilItGoes) {
    auto prefs = open_store(file_);
    auto other = open_store(file_);  // sees only what is committed
    ASSERT_TRUE(prefs && other);
    double now = 100;
    // The test moves this clock by hand, so retries fall due without any sleeping.
    prefs->set_clock([&now] { return now; });
    // These two are committed before the lock is taken and give `other` its starting values.
    prefs->SetInt("User_coin", 100);
    prefs->SetInt("GameMusic", 1);
    int heard = 0;
    // Added after the first two writes, so `heard` counts just the changes made under the lock: 11
    // coin writes, one delete and one string make 13.
    prefs->add_write_listener([&heard](const PreferenceChange&) { ++heard; });

    HeldLock lock(file_);
    ASSERT_TRUE(lock.held());
    // The last value is 100 - 5 * 11 = 45, and it replaces the ten kept before it.
    for (int i = 1; i <= 11; ++i) EXPECT_FALSE(prefs->SetInt("User_coin", 100 - 5 * i));
    EXPECT_FALSE(prefs->DeleteKey("GameMusic"));
    EXPECT_FALSE(prefs->SetString("PoisList", "A/B"));
    EXPECT_EQ(heard, 13);
    EXPECT_EQ(prefs->GetInt("User_coin"), 45);
    EXPECT_FALSE(prefs->HasKey("GameMusic"));
    EXPECT_EQ(prefs->GetString("PoisList"), "A/B");
    // Kept changes count by key, not by call: User_coin, GameMusic and PoisList.
    EXPECT_EQ(prefs->pending_changes(), 3u);
    EXPECT_EQ(other->GetInt("User_coin"), 100);

    // Time must pass before the store tries the database again.
    now += 10;
    prefs->retry_pending();  // still locked
    EXPECT_EQ(prefs->pending_changes(), 3u);
    // Thirteen kept changes and a failed retry still produce a single line.
    EXPECT_EQ(Log::count("another program holds the store's write lock"), 1u);

    lock.release();
    // Right after a failed retry the store leaves the database alone, even for a new write.
    EXPECT_FALSE(prefs->SetInt("User_dinoball", 7));
    EXPECT_FALSE(other->HasKey("User_dinoball"));
    now += 10;
    prefs->retry_pending();
    EXPECT_EQ(prefs->pending_changes(), 0u);
    EXPECT_EQ(other->GetInt("User_coin"), 45);
    EXPECT_FALSE(other->HasKey("GameMusic"));
    EXPECT_EQ(other->GetString("PoisList"), "A/B");
    EXPECT_EQ(other->GetInt("User_dinoball"), 7);
    EXPECT_TRUE(Log::contains("saved the 4 changes kept in memory"));
    // With nothing pending, writes go straight to the database again and report success.
    EXPECT_TRUE(prefs->SetInt("User_coin", 40));
    EXPECT_EQ(other->GetInt("User_coin"), 40);
}

// Kept deletes, a kept DeleteAll and later writes commit to exactly what the game saw,
// here when the store closes.
TEST_F(PreferencesTest, KeptChangesCommitToWhatTheGameSaw) {
    const std::vector<std::string> keys = {"a", "b", "c", "d", "e"};
    // Shows each key read both as a number and as text. A key holding the text "again" reads
    // "-1/again", the -1 being the default for a value that is no number; "absent" keeps a missing
    // key apart from defaults.
    auto view = [&keys](const Preferences& prefs) {
        std::string seen;
        for (const auto& key : keys) {
            seen += key + "=" +
                    (prefs.HasKey(key)
                         ? std::to_string(prefs.GetInt(key, -1)) + "/" + prefs.GetString(key, "-")
                         : "absent") +
                    " ";
        }
        return seen;
    };
    auto prefs = open_store(file_);
    ASSERT_TRUE(prefs);
    double now = 0;
    prefs->set_clock([&now] { return now; });
    // All five keys are stored as 1, so a delete lost on the way to the database would show up as
    // an old 1 after reopening.
    for (const auto& key : keys) prefs->SetInt(key, 1);
    std::vector<std::string> deletes;
    prefs->add_write_listener([&deletes](const PreferenceChange& change) {
        if (change.deleted) deletes.push_back(change.all_keys ? "<all>" : std::string(change.key));
    });

    HeldLock lock(file_);
    ASSERT_TRUE(lock.held());
    prefs->SetInt("a", 2);
    prefs->DeleteKey("b");
    // Must cover both the stored values and the kept ones: a was 1 on disk and 2 in memory, and
    // neither may come back.
    prefs->DeleteAll();
    prefs->SetInt("c", 3);
    prefs->DeleteKey("d");  // gone with every key already: nobody hears it
    prefs->SetString("e", "text");
    // This delete is heard, unlike d's, because c was written again after the DeleteAll.
    prefs->DeleteKey("c");
    prefs->SetString("c", "again");
    const std::string seen = view(*prefs);
    // c and e were set after the DeleteAll and hold text; a, b and d have nothing later than a
    // delete.
    EXPECT_EQ(seen, "a=absent b=absent c=-1/again d=absent e=-1/text ");
    EXPECT_EQ(deletes, (std::vector<std::string>{"b", "<all>", "c"}));
    // The lock goes before the close and no retry is asked for, so closing itself has to commit
    // the kept changes.
    lock.release();
    prefs.reset();

    auto reopened = open_store(file_);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(view(*reopened), seen);
}

// A full disk, made by a file size limit on a child process: writes fail with one logged
// error, the game reads its newest values from memory, nothing committed before is lost, and
// the kept changes are committed once there is room again (or lost, logged, at the close).
TEST_F(PreferencesTest, AFullDiskKeepsTheChangesInMemoryAndLosesNothingStored) {
    for (bool room_again : {true, false}) {
        SCOPED_TRACE(room_again ? "room comes back" : "the disk stays full");
        fs::remove_all(folder_.path());
        fs::create_directories(folder_.path());
        // The parent needs the number of committed writes, but run_in_child() returns failure text
        // alone, so the child leaves the count in a file.
        const fs::path count_file = folder_ / "acknowledged";
        // At 1000 bytes a value, the limit of 262144 bytes lets one file hold 262 of them at most,
        // so the loop below soon meets it.
        const std::string filler(1000, 'x');
        // The limit belongs to the child process, so the parent can later open the store without
        // it. Root's rights need not be dropped, as this limit binds root as well.
        std::string failures = run_in_child(false, [&] {
            ChildChecks check;
            // By default this signal kills a process that writes past its size limit. Ignored, it
            // lets the write fail with an error, as on a full disk.
            signal(SIGXFSZ, SIG_IGN);
            auto opened = Preferences::open(file_);
            if (!opened.ok()) return opened.error();
            Preferences& prefs = **opened;
            double now = 0;
            prefs.set_clock([&now] { return now; });
            rlimit unlimited{};
            getrlimit(RLIMIT_FSIZE, &unlimited);
            rlimit full = unlimited;
            // Lowers the soft limit and leaves the hard one, so the child may raise it again later
            // without special rights.
            full.rlim_cur = 256 * 1024;
            setrlimit(RLIMIT_FSIZE, &full);
            int acknowledged = 0;
            // Stops at the first write that was not committed. Keys k0 to k(n-1) are then stored,
            // and kn is kept in memory, where n is `acknowledged`. The bound of 5000 ends the loop
            // if no write fails.
            while (acknowledged < 5000 &&
                   prefs.SetString("k" + std::to_string(acknowledged), filler)) {
                ++acknowledged;
            }
            write_bytes(count_file, std::to_string(acknowledged));
            check.expect(acknowledged > 10 && acknowledged < 5000,
                         "the disk filled after " + std::to_string(acknowledged) + " writes");
            check.expect(!prefs.SetInt("User_coin", 5), "a write on a full disk claims success");
            check.expect(prefs.GetString("k" + std::to_string(acknowledged)) == filler &&
                             prefs.GetInt("User_coin") == 5,
                         "the game does not see its newest values");
            now += 100;
            prefs.retry_pending();
            // The two are the string that ended the loop and User_coin; the retry failed and must
            // not drop them.
            check.expect(prefs.pending_changes() == 2, "the kept changes went");
            check.expect(Log::count("cannot write") == 1, "the failing writes are not logged once");
            if (room_again) {
                setrlimit(RLIMIT_FSIZE, &unlimited);
                // Room alone is not enough: the clock moves on so that the store tries again after
                // its last failure.
                now += 100;
                prefs.retry_pending();
                check.expect(prefs.pending_changes() == 0, "the kept changes were not committed");
            }
            opened->reset();
            // A loss must be logged when the disk stayed full, and must not be when the retry has
            // saved everything.
            check.expect(Log::contains("could not be saved") == !room_again,
                         "closing does not say rightly whether changes were lost");
            return check.failures();
        });
        EXPECT_EQ(failures, "");
        // The leading zero turns a missing or empty count file into 0 instead of an exception from
        // stoi(); "0123" still reads as 123.
        const int acknowledged = std::stoi("0" + read_bytes(count_file));
        EXPECT_EQ(sqlite_value(file_, "PRAGMA integrity_check"), "ok");
        auto prefs = open_store(file_);
        ASSERT_TRUE(prefs);
        int missing = 0;
        for (int i = 0; i < acknowledged; ++i) {
            // Compares the whole value, so a shortened string counts as missing too.
            missing += prefs->GetString("k" + std::to_string(i)) != filler;
        }
        EXPECT_EQ(missing, 0) << "of " << acknowledged << " committed writes";
        // This key is the first that was refused, so it reaches the disk only through the retry
        // after room came back.
        EXPECT_EQ(prefs->HasKey("k" + std::to_string(acknowledged)), room_again);
        // The default of 100 differs from the 5 that was set, which tells a lost change from a
        // saved one.
        EXPECT_EQ(prefs->GetInt("User_coin", 100), room_again ? 5 : 100);
        // A full disk is not damage, so the store must stay under its own name.
        EXPECT_TRUE(aside_files(folder_.path()).empty());
    }
}

}  // namespace
