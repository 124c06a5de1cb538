// Preferences store: reads per second, committed writes per second and the p99 latency of one
// write; the p99 and longest write while another program holds the store's write lock (the
// store keeps the change in memory and retries, so no write may stall a frame); against a
// baseline store that rewrites a whole key=value file (temp file + rename) on
// every write and reads the file again on every read, which keeps the same promises (no cache,
// a kill loses nothing written). Both work in a fresh temp folder with the game's number of keys.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "../tests/support/temp_folder.h"
#include "engine/log.h"
#include "engine/preferences.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 100;  // the fixed keys, two per kind for 28 kinds, and supply-point timers

using BenchFolder = test_support::TempFolder;

std::vector<std::string> make_keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back("DinosaurId" + std::to_string(i));
    return keys;
}

// The baseline: one text file of key=value lines.
class LineFileStore {
  public:
    explicit LineFileStore(fs::path file) : file_(std::move(file)) {}

    void set(const std::string& key, const std::string& value) {
        values_[key] = value;
        fs::path temp = file_;
        temp += ".tmp";
        {
            std::ofstream out(temp, std::ios::trunc);
            for (const auto& [k, v] : values_) out << k << '=' << v << '\n';
        }
        fs::rename(temp, file_);
    }

    std::string get(const std::string& key) const {
        std::ifstream in(file_);
        std::string line;
        while (std::getline(in, line)) {
            auto eq = line.find('=');
            if (eq != std::string::npos && line.compare(0, eq, key) == 0 && eq == key.size()) {
                return line.substr(eq + 1);
            }
        }
        return {};
    }

  private:
    fs::path file_;
    std::map<std::string, std::string> values_;
};

// Times each write so the p99 latency can be reported beside the rate.
template <typename Write>
void run_writes(benchmark::State& state, Write&& write) {
    std::vector<double> micros;
    micros.reserve(1 << 20);
    int i = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        write(i++);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    state.SetItemsProcessed(state.iterations());
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["p99_write_us"] = micros[micros.size() * 99 / 100];
        state.counters["max_write_us"] = micros.back();
    }
}

std::unique_ptr<engine::Preferences> filled_store(const BenchFolder& folder,
                                                  const std::vector<std::string>& keys) {
    engine::Log::set_stderr_enabled(false);
    auto store = engine::Preferences::open(folder / engine::Preferences::kFileName);
    if (!store.ok()) throw std::runtime_error(store.error());
    for (int i = 0; i < kKeys; ++i) (*store)->SetInt(keys[i], i);
    return std::move(store).value();
}

void BM_PreferencesRead(benchmark::State& state) {
    BenchFolder folder;
    auto keys = make_keys();
    auto prefs = filled_store(folder, keys);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(prefs->GetInt(keys[i++ % kKeys], -1));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreferencesRead)->UseRealTime();

void BM_PreferencesCommittedWrite(benchmark::State& state) {
    BenchFolder folder;
    auto keys = make_keys();
    auto prefs = filled_store(folder, keys);
    run_writes(state, [&](int i) { prefs->SetInt(keys[i % kKeys], i); });
}
BENCHMARK(BM_PreferencesCommittedWrite)->UseRealTime();

void BM_PreferencesWriteWhileLocked(benchmark::State& state) {
    BenchFolder folder;
    auto keys = make_keys();
    auto prefs = filled_store(folder, keys);
    sqlite3* holder = nullptr;
    sqlite3_open((folder / engine::Preferences::kFileName).c_str(), &holder);
    if (sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError("the lock could not be taken");
    }
    run_writes(state, [&](int i) { prefs->SetInt(keys[i % kKeys], i); });
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    prefs->retry_pending();
}
BENCHMARK(BM_PreferencesWriteWhileLocked)->UseRealTime();

void BM_LineFileRead(benchmark::State& state) {
    BenchFolder folder;
    auto keys = make_keys();
    LineFileStore store(folder / "preferences.txt");
    for (int i = 0; i < kKeys; ++i) store.set(keys[i], std::to_string(i));
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.get(keys[i++ % kKeys]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineFileRead)->UseRealTime();

void BM_LineFileCommittedWrite(benchmark::State& state) {
    BenchFolder folder;
    auto keys = make_keys();
    LineFileStore store(folder / "preferences.txt");
    for (int i = 0; i < kKeys; ++i) store.set(keys[i], std::to_string(i));
    run_writes(state, [&](int i) { store.set(keys[i % kKeys], std::to_string(i)); });
}
BENCHMARK(BM_LineFileCommittedWrite)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
