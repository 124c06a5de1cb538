// SceneObject: a named object in the World with a tag, a layer, an active flag, a parent and
// children, a Transform and components. Owned by the World; code keeps Ref<SceneObject> (or
// Ref<Component>) to reach objects that may be destroyed. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/transform.h"

namespace engine {

class SceneObject : public std::enable_shared_from_this<SceneObject> {
  public:
    SceneObject(World& world, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return world_; }

    bool active_self() const { return active_; }
    bool active_in_hierarchy() const { return ancestry_active_ && !destroyed_; }
    void set_active(bool active);

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    void set_parent(SceneObject* parent, bool world_position_stays = true);
    SceneObject* find_child(const std::string& path) const;       // "a/b/c", direct names per step
    SceneObject* find_descendant(const std::string& name) const;  // depth first, any depth
    bool is_descendant_of(const SceneObject& ancestor) const;

    // The scene the object belongs to; persistent objects survive scene loads.
    const std::string& scene() const { return scene_; }
    void dont_destroy_on_load();
    bool persistent() const { return persistent_; }
    std::uint32_t move_slot() const { return move_slot_; }  // see World::move_stamp
    bool destroyed() const { return destroy_pending_ || destroyed_; }

    template <typename T, typename... Args>
    T& add_component(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(component, typeid(T).name(), ticks_each_frame<T>());
        return ref;
    }
    // Whether T (or a class between it and Component) has its own start, update or
    // late_update: only such components are walked by the frame's tick passes.
    template <typename T>
    static constexpr bool ticks_each_frame() {
        using Handler = void (Component::*)();
        return !std::is_same_v<decltype(&T::start), Handler> ||
               !std::is_same_v<decltype(&T::update), Handler> ||
               !std::is_same_v<decltype(&T::late_update), Handler>;
    }
    template <typename T>
    T* get_component() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> get_components() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    template <typename T>
    T* get_component_in_children(bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy()) return nullptr;
        if (auto* t = get_component<T>()) return t;
        for (auto* child : children_)
            if (auto* t = child->get_component_in_children<T>(include_inactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const {
        std::vector<T*> out;
        collect_in_children(out, include_inactive);
        return out;
    }
    template <typename T>
    T* get_component_in_parent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->get_component<T>()) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  private:
    friend class World;
    friend class Component;

    void attach(std::shared_ptr<Component> component, const char* type, bool ticks);
    template <typename T>
    void collect_in_children(std::vector<T*>& out, bool include_inactive) const {
        if (!include_inactive && !active_in_hierarchy()) return;
        for (auto* t : get_components<T>()) out.push_back(t);
        for (auto* child : children_) child->collect_in_children(out, include_inactive);
    }
    // Delivers awake/on_enable or on_disable after the hierarchy's activity changed.
    void refresh_activity();
    // Takes the kept ancestry flag again for this object and everything below it, before any
    // handler hears of the change.
    void refresh_ancestry();

    World& world_;
    std::uint64_t serial_;  // order of creation: the tick passes go through objects in it
    std::uint32_t move_slot_;
    Transform transform_;
    bool active_ = true;
    bool ancestry_active_ = true;  // this object and every ancestor are active (kept, not walked)
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::shared_ptr<Component>> components_;
    std::string scene_;
    bool persistent_ = false;
    bool destroy_pending_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
