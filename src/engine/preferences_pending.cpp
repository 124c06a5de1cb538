/*
 * Merges uncommitted changes to one entry per key, the latest winning. An empty entry marks a
 * deleted key, while `all_deleted_` stands for a wipe that comes before the entries left in the
 * map.
 */
#include "engine/preferences_pending.h"

#include <utility>

namespace engine {

void PendingPreferences::set(std::string_view key, PreferenceValue value) {
    auto it = changes_.find(key);
    if (it == changes_.end()) {
        changes_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

void PendingPreferences::erase(std::string_view key) {
    if (all_deleted_) {
        // The DeleteAll takes this key with it already.
        if (auto it = changes_.find(key); it != changes_.end()) changes_.erase(it);
        return;
    }
    auto it = changes_.find(key);
    if (it == changes_.end()) {
        // The mark must stay, or reads would fall through to the value still in the database.
        changes_.emplace(std::string(key), std::nullopt);
    } else {
        it->second.reset();
    }
}

void PendingPreferences::erase_all() {
    changes_.clear();
    all_deleted_ = true;
}

const PendingPreferences::Kept* PendingPreferences::find(std::string_view key) const {
    // Static, so the returned pointer stays valid.
    static const Kept kGone;
    auto it = changes_.find(key);
    if (it != changes_.end()) return &it->second;
    return all_deleted_ ? &kGone : nullptr;
}

}  // namespace engine
