/*
 * Keeps builder functions by path and turns one into a live object tree on request. Both
 * instantiate overloads go through build, which fills the tree under a temporary inactive holder,
 * poses it, moves it to its real parent and then drops the holder.
 */
#include "engine/scene/resources.h"

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

void Resources::register_template(std::string path, Builder builder) {
    templates_[std::move(path)] = std::move(builder);
}

bool Resources::load(const std::string& path) const {
    return templates_.count(path) > 0;
}

SceneObject* Resources::instantiate(const std::string& path, SceneObject* parent) {
    return build(path, parent, nullptr, nullptr);
}

SceneObject* Resources::instantiate(const std::string& path, Vec3 position, Quat rotation,
                                    SceneObject* parent) {
    return build(path, parent, &position, &rotation);
}

SceneObject* Resources::build(const std::string& path, SceneObject* parent, const Vec3* position,
                              const Quat* rotation) {
    auto it = templates_.find(path);
    if (it == templates_.end()) {
        Log::error("No object template at resource path '" + path + "'");
        return nullptr;
    }
    // An inactive holder keeps the new tree asleep while the builder fills it; the root's own
    // active flag stays the builder's to set.
    SceneObject& holder = world_.create_object("(building " + path + ")");
    holder.set_active(false);
    auto slash = path.rfind('/');
    SceneObject& root =
        world_.create_object(slash == std::string::npos ? path : path.substr(slash + 1), &holder);
    Builder builder = it->second;  // the builder may register templates itself
    builder(root);
    Vec3 local_scale = root.transform().local_scale();
    if (position) root.transform().set_position(*position);
    if (rotation) root.transform().set_rotation(*rotation);
    // Leaving the inactive holder changes the root's activity, so set_parent delivers awake and
    // on_enable here, unless the root or its new parent is inactive. Without a position, the local
    // pose is carried over as the builder left it.
    root.set_parent(parent, position != nullptr);
    // A pose-keeping set_parent divides the scale by the parent's: a template scale of 1 under a
    // parent of scale 2 has become 0.5, and is put back to 1 here.
    root.transform().set_local_scale(local_scale);
    world_.destroy_immediate(holder);
    return &root;
}

}  // namespace engine
