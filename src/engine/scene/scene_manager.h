// SceneManager: the game's scenes, registered by name with builder functions that create their
// objects. Loading a scene destroys every object of the old scene that was not made persistent,
// makes the new scene the World's active one, resets the RenderSettings, runs its builder and
// raises `scene_loaded`. A World service.
//
// Loads take effect at the start of the next frame (its input phase), never inside the tick,
// routine or handler that asked for them, so the caller is not torn down mid-call; the new
// scene's components then start in that same frame. Requests are carried out in order, and a
// background load that is held at 0.9 holds back the loads asked for after it. Main thread only.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/event.h"
#include "engine/scene/scene_load.h"

namespace engine {

class World;

class SceneManager {
  public:
    using Builder = std::function<void(World&)>;

    explicit SceneManager(World& world);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void register_scene(std::string name, Builder builder);  // replaces one of that name
    bool has_scene(const std::string& name) const;
    const std::string& active_scene() const;

    // Replaces the active scene at the start of the next frame. An unknown name logs an error,
    // changes nothing and answers false.
    bool load(const std::string& name);
    // A background load (see SceneLoad). An unknown name logs an error and gives a load that
    // has failed.
    std::shared_ptr<SceneLoad> load_async(const std::string& name);

    // How many frames a background load takes to reach 0.9 (at least 1).
    void set_loading_frames(int frames);

    Event<std::string> scene_loaded;  // the name of the scene that just became active

  private:
    void advance();  // the input-phase step
    void activate(SceneLoad& load);

    World& world_;
    int hook_ = 0;
    int loading_frames_ = 3;
    std::map<std::string, Builder, std::less<>> scenes_;
    std::deque<std::shared_ptr<SceneLoad>> queue_;
};

}  // namespace engine
