/*
 * Exercises the preferences store through real files: typed reads and writes, deletion, several
 * handles on one file, change listeners and recovery from files it cannot use. Most tests open a
 * store on the fixture's path, write, then read back through the same handle, a second one or one
 * opened after the first was released, so both the live view and what reached the disk are
 * checked. The damage tests build a broken file first, then expect a working store on the old path
 * and the broken file kept under another name. Lock and missing folder cases expect an error
 * instead.
 */
#include "engine/preferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/preferences_checkpointer.h"
#include "engine/preferences_database.h"
#include "preferences_fixture.h"

namespace {

using engine::Log;
using engine::PreferenceChange;
using engine::Preferences;
using engine::PreferenceType;
using namespace preferences_testing;

// Getters do not convert between types: the int 7 under "count" read as a float gives the caller's
// -1, and the float 0.25 read as an int gives -1 too. The matching getters at the end show that
// these mismatched reads left the stored values alone.
TEST_F(PreferencesTest, AbsentKeysAndTypeMismatchesGiveTheCallersDefault) {
    auto store = Preferences::open_in_memory();
    ASSERT_TRUE(store.ok());
    Preferences& prefs = **store;
    EXPECT_EQ(prefs.GetInt("User_dinoball", 30), 30);
    EXPECT_EQ(prefs.GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(prefs.GetString("PoisList", "none"), "none");
    EXPECT_FALSE(prefs.HasKey("User_dinoball"));

    prefs.SetInt("count", 7);
    prefs.SetFloat("ratio", 0.25f);
    prefs.SetString("name", "rex");
    EXPECT_EQ(prefs.GetFloat("count", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("count", "d"), "d");
    EXPECT_EQ(prefs.GetInt("ratio", -1), -1);
    EXPECT_EQ(prefs.GetInt("name", -1), -1);
    EXPECT_EQ(prefs.GetFloat("name", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetInt("count", 0), 7);
    EXPECT_EQ(prefs.GetFloat("ratio", 0), 0.25f);
    EXPECT_EQ(prefs.GetString("name"), "rex");
}

TEST_F(PreferencesTest, ValuesKeepTheirFullRangeAndOverwritesChangeTheType) {
    auto prefs = open_store(file_);
    ASSERT_TRUE(prefs);
    prefs->SetInt("min", INT32_MIN);
    prefs->SetInt("max", INT32_MAX);
    prefs->SetFloat("tiny", 1e-38f);
    prefs->SetFloat("nan", NAN);
    prefs->SetFloat("inf", -INFINITY);
    // The explicit length is needed because a string built from the literal alone would end at the
    // zero byte after the "a".
    prefs->SetString("text", std::string("a\0b\xF0\x9F\xA6\x96", 6));
    prefs->SetString("empty", "");
    EXPECT_EQ(prefs->GetInt("min", 0), INT32_MIN);
    EXPECT_EQ(prefs->GetInt("max", 0), INT32_MAX);
    EXPECT_EQ(prefs->GetFloat("tiny", 0), 1e-38f);
    // NaN compares unequal even to itself, so this needs isnan where the other values use plain
    // equality.
    EXPECT_TRUE(std::isnan(prefs->GetFloat("nan", 0)));
    EXPECT_EQ(prefs->GetFloat("inf", 0), -INFINITY);
    EXPECT_EQ(prefs->GetString("text"), std::string("a\0b\xF0\x9F\xA6\x96", 6));
    // An empty text is a stored value, not an absent key, so the caller's default must not replace
    // it.
    EXPECT_TRUE(prefs->HasKey("empty"));
    EXPECT_EQ(prefs->GetString("empty", "default"), "");

    // A key holds one value of one type. Writing "five" over 5 makes the int getter fall back to
    // its default, and the later float hides the text the same way.
    prefs->SetInt("slot", 5);
    prefs->SetString("slot", "five");
    EXPECT_EQ(prefs->GetInt("slot", -1), -1);
    EXPECT_EQ(prefs->GetString("slot"), "five");
    prefs->SetFloat("slot", 5.5f);
    EXPECT_EQ(prefs->GetString("slot", "gone"), "gone");
    EXPECT_EQ(prefs->GetFloat("slot", 0), 5.5f);
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllBringBackTheDefaults) {
    auto prefs = open_store(file_);
    ASSERT_TRUE(prefs);
    prefs->SetInt("User_coin", 250);
    prefs->SetInt("GameMusic", 1);
    prefs->SetString("PoisList", "A/B");
    EXPECT_TRUE(prefs->DeleteKey("GameMusic"));
    // Deleting a key that was never written still returns true: the result does not tell whether
    // anything was removed.
    EXPECT_TRUE(prefs->DeleteKey("never-written"));
    EXPECT_FALSE(prefs->HasKey("GameMusic"));
    EXPECT_EQ(prefs->GetInt("GameMusic", 0), 0);
    EXPECT_EQ(prefs->GetInt("User_coin", 100), 250);

    EXPECT_TRUE(prefs->DeleteAll());
    EXPECT_TRUE(prefs->Save());
    EXPECT_EQ(prefs->GetInt("User_coin", 100), 100);
    EXPECT_EQ(prefs->GetString("PoisList", ""), "");
    // The reset releases the old handle before the file is opened again. Assigning directly would
    // open the new store while the old one was still alive.
    prefs.reset();
    prefs = open_store(file_);
    EXPECT_FALSE(prefs->HasKey("User_coin"));
}

TEST_F(PreferencesTest, WritesPersistAcrossReopenAndASecondHandleSeesThemAtOnce) {
    auto first = open_store(file_);
    auto second = open_store(file_);
    ASSERT_TRUE(first && second);
    first->SetInt("User_coin", 140);
    // No Save stands between a write through one handle and the read through the other, so a
    // handle may not answer from values it remembered earlier.
    EXPECT_EQ(second->GetInt("User_coin", 100), 140);
    second->SetString("CatchTime3", "3/7/2024");
    EXPECT_EQ(first->GetString("CatchTime3"), "3/7/2024");
    second->DeleteKey("User_coin");
    EXPECT_FALSE(first->HasKey("User_coin"));

    first.reset();
    second.reset();
    auto reopened = open_store(file_);
    EXPECT_EQ(reopened->GetString("CatchTime3"), "3/7/2024");
    EXPECT_TRUE(aside_files(folder_.path()).empty());
}

// The log is copied back on a thread of its own, which never catches up with a burst of
// writes; the log must still start over instead of growing with every write.
TEST_F(PreferencesTest, ALongBurstOfWritesKeepsTheLogBoundedAndLosesNothing) {
    // Three times the limit, so a log that gained at least a page per write and never started over
    // would exceed the bound of twice the limit checked below.
    constexpr int kWrites = 3 * engine::PreferencesCheckpointer::kMostLogPages;
    auto store = open_store(file_);
    ASSERT_TRUE(store);
    for (int i = 0; i < kWrites; ++i)
        ASSERT_TRUE(store->SetInt("DinosaurId" + std::to_string(i % 100), i));
    fs::path log = file_;
    log += "-wal";
    const auto page = 4096 + 24;  // a logged page and its frame header
    // The log may outgrow its limit by what is written while a checkpoint of the thread runs.
    EXPECT_LE(fs::file_size(log), 2 * engine::PreferencesCheckpointer::kMostLogPages * page);
    store.reset();
    auto reopened = open_store(file_);
    // Keys repeat every 100 writes, so only the last hundred values survive. The formula needs
    // kWrites to be a multiple of 100: with 3000 writes, key 7 would last be written at i = 2907,
    // which is 3000 - 100 + 7. Keep that in mind when changing the page limit.
    for (int k = 0; k < 100; ++k)
        EXPECT_EQ(reopened->GetInt("DinosaurId" + std::to_string(k), -1), kWrites - 100 + k);
}

TEST_F(PreferencesTest, KeysAndValuesWithSqlMetacharactersAreStoredLetterForLetter) {
    auto prefs = open_store(file_);
    ASSERT_TRUE(prefs);
    const std::vector<std::string> keys = {
        "it's", "say \"hi\"", "x'; DROP TABLE preferences; --", "?1", "%_*", "", "Pois_a/b\\c",
    };
    // Each value is derived from its own key, so a key that reached another key's row would show
    // up as a wrong text.
    for (std::size_t i = 0; i < keys.size(); ++i) prefs->SetString(keys[i], keys[i] + "!");
    prefs->SetString("evil", "'); DELETE FROM preferences; --");
    for (const auto& key : keys) EXPECT_EQ(prefs->GetString(key), key + "!") << key;
    EXPECT_EQ(prefs->GetString("evil"), "'); DELETE FROM preferences; --");
    // "it" would exist if the quote had ended the key "it's", and "%" would match if keys were
    // compared as patterns instead of letter for letter.
    EXPECT_FALSE(prefs->HasKey("it"));
    EXPECT_FALSE(prefs->HasKey("%"));
}

TEST_F(PreferencesTest, ListenersHearEveryCommittedChange) {
    auto prefs = open_store(file_);
    ASSERT_TRUE(prefs);
    std::vector<std::string> heard;
    int id = prefs->add_write_listener([&](const PreferenceChange& change) {
        // The key is copied into a string because the lines are compared long after the callback
        // has returned.
        std::string line(change.key);
        if (change.all_keys) line += "<all>";
        if (change.deleted) {
            line += " deleted";
        } else {
            // Indexed by the numeric value of PreferenceType, so the order here has to follow the
            // enum's.
            const char* types[] = {"int", "float", "string"};
            line += std::string(" ") + types[static_cast<int>(change.type)] + " " +
                    std::string(change.value);
        }
        heard.push_back(line);
    });
    prefs->SetInt("User_coin", -5);
    prefs->SetFloat("volume", 0.1f);
    prefs->SetString("PoisList", "A/B/A");
    prefs->DeleteKey("User_coin");
    // Removes nothing, so the expected list has no line for it, although deleting an existing key
    // just above is heard.
    prefs->DeleteKey("absent");
    prefs->DeleteAll();
    prefs->remove_write_listener(id);
    prefs->SetInt("unheard", 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"User_coin int -5", "volume float 0.1",
                                               "PoisList string A/B/A", "User_coin deleted",
                                               "<all> deleted"}));
}

// Each way a file on disk can be broken; the game must start from defaults and keep the file.
struct Damage {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get all
    // they need from the path.
    void (*make)(const fs::path& file);
};

// Writes 400 texts of 100 bytes, about 40 KB, so the file reaches well beyond the first three
// 4096-byte pages that the damages cut or overwrite. The handle is released on return, before the
// caller touches the bytes.
void write_real_store(const fs::path& file) {
    auto prefs = Preferences::open(file);
    for (int i = 0; i < 400; ++i) {
        (*prefs)->SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
    }
}

// Goes through SQLite directly, which lets the damages create tables, triggers and version numbers
// behind the store's back.
void sqlite_exec(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

const Damage kDamages[] = {
    {"garbage", [](const fs::path& f) { write_bytes(f, std::string(5000, '\x5a')); }},
    {"short garbage", [](const fs::path& f) { write_bytes(f, "not a database"); }},
    {"truncated",
     [](const fs::path& f) {
         write_real_store(f);
         // Keeps the first 4096-byte page whole and 1000 bytes of the second, so the file still
         // begins like a database.
         fs::resize_file(f, 4096 + 1000);
     }},
    {"pages scribbled over",
     [](const fs::path& f) {
         write_real_store(f);
         std::string bytes = read_bytes(f);
         // Overwrites bytes 4096 to 12287, the second and third pages. The first page with the
         // file header stays intact, so looking at the header alone would not reveal the damage.
         for (std::size_t i = 4096; i < 4096 * 3; ++i) bytes[i] = static_cast<char>(i * 7);
         write_bytes(f, bytes);
     }},
    {"another program's tables",
     [](const fs::path& f) { sqlite_exec(f, "CREATE TABLE users (name TEXT, pin TEXT)"); }},
    {"a preferences table we did not write",
     [](const fs::path& f) { sqlite_exec(f, "CREATE TABLE preferences (key TEXT, value TEXT)"); }},
    {"a newer schema",
     [](const fs::path& f) {
         // The store is a temporary that is gone at the end of this statement, so the version is
         // changed on a file no store holds open.
         Preferences::open(f).value()->SetInt("User_coin", 1);
         sqlite_exec(f, "PRAGMA user_version = 9");
     }},
    {"our table with a trigger added",
     [](const fs::path& f) {
         Preferences::open(f).value()->SetInt("User_coin", 1);
         sqlite_exec(f,
                     "CREATE TRIGGER t AFTER INSERT ON preferences BEGIN "
                     "DELETE FROM preferences; END");
     }},
};

TEST_F(PreferencesTest, DamagedFilesAreMovedAsideAndTheStoreStartsFresh) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        // Starts each damage with an empty folder, since exactly one moved file is expected per
        // round.
        fs::remove_all(folder_.path());
        fs::create_directories(folder_.path());
        damage.make(file_);
        // A log left from building the file could supply intact pages in place of the damaged
        // ones, so only the main file remains.
        fs::remove(fs::path(file_.string() + "-wal"));
        fs::remove(fs::path(file_.string() + "-shm"));
        const std::string damaged = read_bytes(file_);
        Log::clear_recent();

        auto prefs = open_store(file_);
        ASSERT_TRUE(prefs);
        // Some of the damaged files hold User_coin as 1; getting 100 shows that nothing was
        // carried over from them.
        EXPECT_EQ(prefs->GetInt("User_coin", 100), 100);
        EXPECT_TRUE(prefs->SetInt("User_coin", 120));
        EXPECT_EQ(open_store(file_)->GetInt("User_coin", 100), 120);
        auto aside = aside_files(folder_.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(read_bytes(aside[0]) == damaged) << "the damaged file was not kept as it was";
        EXPECT_EQ(Log::count("moved it aside to " + aside[0].string()), 1u);
    }
}

TEST_F(PreferencesTest, ADirectoryInThePlaceOfTheFileIsMovedAsideToo) {
    // The nested folder makes the directory non-empty and lets the test see that its contents
    // moved along.
    fs::create_directories(file_ / "inside");
    auto prefs = open_store(file_);
    ASSERT_TRUE(prefs);
    EXPECT_TRUE(prefs->SetInt("User_coin", 1));
    auto aside = aside_files(folder_.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(fs::is_directory(aside[0] / "inside"));
}

// A log left beside a fresh file would be replayed into it: the companions go along.
TEST_F(PreferencesTest, MovingAsideTakesTheLogFilesAlongAndNeverOverwritesEarlierOnes) {
    std::vector<fs::path> moved;
    for (int round = 0; round < 2; ++round) {
        write_bytes(file_, "main " + std::to_string(round));
        write_bytes(file_.string() + "-wal", "log " + std::to_string(round));
        write_bytes(file_.string() + "-shm", "index");
        auto aside = engine::preferences_db::move_aside(file_);
        ASSERT_TRUE(aside.ok()) << aside.error();
        moved.push_back(*aside);
        EXPECT_FALSE(fs::exists(file_));
        EXPECT_FALSE(fs::exists(file_.string() + "-wal"));
        EXPECT_FALSE(fs::exists(file_.string() + "-shm"));
    }
    // Both rounds move the same path in quick succession, so the names must differ even then; the
    // numbered contents below show that neither round overwrote the other.
    ASSERT_NE(moved[0], moved[1]);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(read_bytes(moved[round]), "main " + std::to_string(round));
        EXPECT_EQ(read_bytes(moved[round].string() + "-wal"), "log " + std::to_string(round));
    }
}

TEST_F(PreferencesTest, AnEmptyFileIsAFreshStoreNotDamage) {
    // SQLite takes a file of zero bytes for an empty database, so there is nothing to rescue here.
    write_bytes(file_, "");
    auto prefs = open_store(file_);
    ASSERT_TRUE(prefs);
    EXPECT_TRUE(prefs->SetInt("User_coin", 1));
    EXPECT_TRUE(aside_files(folder_.path()).empty());
}

TEST_F(PreferencesTest, AFileLockedByAnotherProgramIsKeptAndReportedAsAnError) {
    open_store(file_)->SetInt("User_coin", 321);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &holder), SQLITE_OK);
    // A lock says nothing about damage. Moving the file aside here would take it away from the
    // program using it, so open must fail and leave it in place.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    auto blocked = Preferences::open(file_);
    // In exclusive locking mode the lock can outlast the transaction, so the connection is closed
    // as well before the file is opened again.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    EXPECT_FALSE(blocked.ok());
    EXPECT_TRUE(aside_files(folder_.path()).empty());
    EXPECT_EQ(open_store(file_)->GetInt("User_coin", 0), 321);
}

TEST_F(PreferencesTest, AFolderThatCannotHoldTheFileIsAnError) {
    auto store = Preferences::open(folder_ / "missing" / Preferences::kFileName);
    ASSERT_FALSE(store.ok());
    // The error has to name the path, so the message tells which folder was at fault.
    EXPECT_NE(store.error().find("missing"), std::string::npos);
}

}  // namespace
