// Resources: the object templates of the game, registered by path ("Animals/Animal_1",
// "Props/Lure") as builder functions, and the making of new object trees from them. A World
// service, filled at start-up; templates stay for the World's life, across scene loads.
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/math.h"

namespace engine {

class SceneObject;
class World;

class Resources {
  public:
    // Fills a new root object (named after the path's last part) with components and children.
    using Builder = std::function<void(SceneObject& root)>;

    explicit Resources(World& world) : world_(world) {}

    void register_template(std::string path, Builder builder);  // replaces one of that path
    bool load(const std::string& path) const;                   // whether the template exists

    // A new object tree from the template, at its own pose under `parent` (or at the top).
    // The tree is built inactive and only then activated, so the components' awake and
    // on_enable see the whole tree. An unknown path logs an error and returns null.
    SceneObject* instantiate(const std::string& path, SceneObject* parent = nullptr);
    // The same at a world position and rotation; under `parent`, the world pose is kept.
    SceneObject* instantiate(const std::string& path, Vec3 position, Quat rotation,
                             SceneObject* parent = nullptr);

  private:
    SceneObject* build(const std::string& path, SceneObject* parent, const Vec3* position,
                       const Quat* rotation);

    World& world_;
    std::map<std::string, Builder, std::less<>> templates_;
};

}  // namespace engine
