/*
 * Implements the object tree and tells components when they become live or stop being so. A change
 * of active flag or parent first updates the kept ancestry flags of the whole subtree, and only
 * then does refresh_activity walk it and call the handlers. The awoken_ and live_enabled_ flags on
 * each component record what it has already been told, so repeated walks deliver nothing twice.
 */
#include "engine/scene_object.h"

#include <algorithm>
#include <sstream>

#include "engine/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string object_name)
    : name(std::move(object_name)),
      world_(world),
      serial_(world.next_serial_++),
      move_slot_(world.take_move_slot()),
      transform_(*this),
      scene_(world.active_scene()) {}

void SceneObject::set_active(bool active) {
    if (active_ == active) return;
    active_ = active;
    refresh_ancestry();
    refresh_activity();
}

void SceneObject::refresh_ancestry() {
    const bool now = active_ && (!parent_ || parent_->ancestry_active_);
    // A child's flag depends only on its own active_ and this one, so an unchanged value here
    // means nothing below can change.
    if (now == ancestry_active_) return;  // the subtree below already agrees with it
    ancestry_active_ = now;
    for (auto* child : children_) child->refresh_ancestry();
}

void SceneObject::refresh_activity() {
    bool active = active_in_hierarchy();
    // Snapshot: handlers may add components or change the hierarchy.
    auto components = components_;
    for (auto& c : components) {
        if (c->destroyed_) continue;
        if (active && !c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
        // Worked out after awake, which may have disabled or destroyed the component.
        bool live = active && c->enabled_ && !c->destroyed_;
        if (live && !c->live_enabled_) {
            c->live_enabled_ = true;
            c->on_enable();
        } else if (!live && c->live_enabled_) {
            c->live_enabled_ = false;
            // Routines end before on_disable runs, so a disabled component has none left over from
            // its live time.
            world_.routines().stop_all(*c);
            c->on_disable();
        }
    }
    auto children = children_;
    for (auto* child : children) child->refresh_activity();
}

// The component is in the list before awake runs, so get_component already finds it there. On an
// inactive object awake waits until refresh_activity first sees the object active.
void SceneObject::attach(std::shared_ptr<Component> component, const char* type, bool ticks) {
    component->object_ = this;
    component->type_name_ = demangled_type_name(type);
    component->joined_pass_ = world_.tick_passes_;
    component->serial_ = world_.next_serial_++;
    component->ticks_ = ticks;
    components_.push_back(component);
    if (ticks) world_.add_ticking(*component);
    if (active_in_hierarchy()) {
        component->awoken_ = true;
        component->awake();
        // Everything is checked again because awake may have disabled or destroyed the component,
        // or switched the object off. If it switched the object off and on, on_enable has already
        // been delivered and live_enabled_ stops a second call.
        if (component->enabled_ && !component->destroyed_ && active_in_hierarchy() &&
            !component->live_enabled_) {
            component->live_enabled_ = true;
            component->on_enable();
        }
    }
}

void SceneObject::set_parent(SceneObject* parent, bool world_position_stays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->is_descendant_of(*this)) return;  // would make a cycle
    // The world pose has to be read while the old parent is still linked.
    Vec3 pos = transform_.position();
    Quat rot = transform_.rotation();
    Vec3 scale = transform_.lossy_scale();
    bool was_active = active_in_hierarchy();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    refresh_ancestry();
    transform_.changed();
    if (world_position_stays) {
        transform_.set_position(pos);
        transform_.set_rotation(rot);
        Vec3 parent_scale = parent_ ? parent_->transform().lossy_scale() : Vec3(1);
        // A world scale of 2 under a parent of scale 4 becomes a local 0.5. The floor prevents a
        // division by zero when the parent's scale is 0.
        transform_.set_local_scale(scale / glm::max(parent_scale, Vec3(1e-9f)));
    }
    // Comes last, so handlers see the new parent and the restored pose.
    if (was_active != active_in_hierarchy()) refresh_activity();
}

// Follows the first matching child at each step and does not go back to try a sibling of the same
// name. An empty path returns this object.
SceneObject* SceneObject::find_child(const std::string& path) const {
    std::stringstream ss(path);
    std::string part;
    const SceneObject* current = this;
    while (std::getline(ss, part, '/')) {
        const SceneObject* next = nullptr;
        for (auto* child : current->children_)
            if (child->name == part && !child->destroyed_) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<SceneObject*>(current);
}

// Searches a child's whole subtree before its next sibling, so a deep match under the first child
// wins over a direct second child.
SceneObject* SceneObject::find_descendant(const std::string& wanted) const {
    for (auto* child : children_) {
        if (child->destroyed_) continue;
        if (child->name == wanted) return child;
        if (auto* found = child->find_descendant(wanted)) return found;
    }
    return nullptr;
}

bool SceneObject::is_descendant_of(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

void SceneObject::dont_destroy_on_load() {
    SceneObject* root = this;
    while (root->parent_) root = root->parent_;
    // Only the topmost ancestor is marked; persistent() on a child stays as it was.
    root->persistent_ = true;
}

}  // namespace engine
