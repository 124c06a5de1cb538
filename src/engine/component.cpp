/*
 * Implements the parts of a component that need its object and World. Routines and delayed calls
 * are handed to the World's services with this component as owner, and a delayed call comes back
 * by name through `call`, which looks it up among the bound operations. Changing `enabled_` makes
 * the object refresh its activity.
 */
#include "engine/component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

std::string demangled_type_name(const char* mangled) {
    int status = 0;
    char* raw = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // If demangling fails, the mangled name is used as it is; freeing a null pointer is harmless.
    std::string name = status == 0 && raw ? raw : mangled;
    std::free(raw);
    auto colon = name.rfind("::");
    if (colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

Transform& Component::transform() const {
    return object_->transform();
}
World& Component::world() const {
    return object_->world();
}

bool Component::active_and_enabled() const {
    return enabled_ && !destroyed_ && object_ && object_->active_in_hierarchy();
}

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is set first so that the refresh can see the new value.
    object_->refresh_activity();
}

RoutineId Component::start_routine(Routine routine) {
    if (!active_and_enabled()) {
        Log::warning("Routine couldn't be started because '" + object_->name +
                     "' is inactive or its " + type_name_ + " is disabled");
        return 0;
    }
    return world().routines().start(*this, std::move(routine), world().time());
}

void Component::stop_routine(RoutineId id) {
    world().routines().stop(id);
}
void Component::stop_all_routines() {
    world().routines().stop_all(*this);
}

void Component::invoke(const std::string& operation, double delay_seconds) {
    invoke_repeating(operation, delay_seconds, -1);
}

void Component::invoke_repeating(const std::string& operation, double first_delay,
                                 double interval) {
    // A weak pointer keeps a pending call from prolonging the component's life: if the component
    // is gone when the call comes due, nothing happens.
    std::weak_ptr<Component> self = weak_from_this();
    world().scheduler().schedule(this, operation, world().time().time, first_delay, interval,
                                 [self, operation] {
                                     // The name is looked up only now, so an operation rebound
                                     // after scheduling runs in its new form.
                                     if (auto c = self.lock()) c->call(operation);
                                 });
}

void Component::cancel_invoke(const std::string& operation) {
    world().scheduler().cancel(this, operation);
}
void Component::cancel_invoke() {
    world().scheduler().cancel_all(this);
}
bool Component::is_invoking(const std::string& operation) const {
    return world().scheduler().pending(this, operation);
}

bool Component::call(const std::string& operation) {
    auto it = operations_.find(operation);
    if (it == operations_.end()) {
        Log::error(type_name_ + " has no operation '" + operation + "'");
        return false;
    }
    auto fn = it->second;  // the operation may rebind itself
    fn();
    return true;
}

}  // namespace engine
