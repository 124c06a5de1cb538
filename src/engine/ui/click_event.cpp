/*
 * Holds a button's click entries, runs them from a copy of the list, and tells whether one of them
 * calls a given operation.
 */
#include "engine/ui/click_event.h"

#include "engine/log.h"

namespace engine {

void ClickEvent::add(Ref<Component> target, std::string operation) {
    std::string type = target ? target->type_name() : std::string();
    entries_.push_back({std::move(target), std::move(type), std::move(operation), nullptr});
}

void ClickEvent::add(std::function<void()> callback) {
    entries_.push_back({nullptr, {}, {}, std::move(callback)});
}

void ClickEvent::invoke() const {
    auto entries = entries_;  // an entry may change the list
    for (const auto& entry : entries) {
        // An entry with a callback does not look at its target; the others resolve theirs here, at
        // click time.
        if (entry.callback) {
            entry.callback();
        } else if (Component* target = entry.target.get()) {
            target->call(entry.operation);
        } else {
            Log::warning("Button binding " + entry.type_name + "." + entry.operation +
                         " skipped: its component no longer exists");
        }
    }
}

bool ClickEvent::binds(std::string_view full_name) const {
    for (const auto& entry : entries_) {
        Component* target = entry.target.get();
        if (!target || entry.callback) continue;
        const std::string& type = target->type_name();
        // The length is compared first so the indexing and substr below stay in range: Shop.Open
        // has 9 characters, 4 + 1 + 4.
        if (full_name.size() == type.size() + 1 + entry.operation.size() &&
            full_name.substr(0, type.size()) == type && full_name[type.size()] == '.' &&
            full_name.substr(type.size() + 1) == entry.operation)
            return true;
    }
    return false;
}

}  // namespace engine
