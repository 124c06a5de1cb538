// ClickEvent: what a button does when clicked: a list of entries run in the order they were
// added, each either a binding (a component and the name of one of its operations, as set on
// the scene) or a plain callback. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {

class ClickEvent {
  public:
    void add(Ref<Component> target, std::string operation);
    void add(std::function<void()> callback);
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }

    // Runs every entry. A binding whose component is gone is skipped with a warning.
    void invoke() const;
    // Whether a binding calls "TypeName.Operation" on a component that still exists.
    bool binds(std::string_view full_name) const;

  private:
    struct Entry {
        Ref<Component> target;
        std::string type_name;  // kept for the warning once the target is gone
        std::string operation;
        std::function<void()> callback;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
