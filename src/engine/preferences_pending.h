// The changes the preferences store has accepted but not yet committed: writes the database
// refused (another program holds the write lock, the disk is full, the file is read-only).
// Reads look here first, so the game sees its newest values while the store retries. Owned by
// Preferences; main thread only.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// One stored value; the alternatives are in the order of PreferenceType.
using PreferenceValue = std::variant<int, float, std::string>;

class PendingPreferences {
  public:
    // What a kept change says about one key: its value, or nothing when it was deleted.
    using Kept = std::optional<PreferenceValue>;

    bool empty() const { return !all_deleted_ && changes_.empty(); }
    // The number of changes a commit would make (a DeleteAll counts as one).
    std::size_t size() const { return changes_.size() + (all_deleted_ ? 1 : 0); }

    void set(std::string_view key, PreferenceValue value);
    void erase(std::string_view key);
    void erase_all();  // DeleteAll: every key goes, the keys kept before it too
    void clear() {     // everything kept was committed
        changes_.clear();
        all_deleted_ = false;
    }

    // What the kept changes say about `key`: null when they say nothing and the database has
    // the answer.
    const Kept* find(std::string_view key) const;

    // Whether every key of the database goes before the kept changes apply.
    bool all_deleted() const { return all_deleted_; }
    const std::map<std::string, Kept, std::less<>>& changes() const { return changes_; }

  private:
    std::map<std::string, Kept, std::less<>> changes_;
    bool all_deleted_ = false;
};

}  // namespace engine
