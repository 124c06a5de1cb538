/*
 * Queues scene requests and carries them out from a hook in the input phase. Both load and
 * load_async only append to the queue; advance works on its front entry, and activate swaps the
 * scenes once that entry has reached the held progress and is allowed through. The SceneLoad is
 * shared, so a caller of load_async watches the same object that advance updates.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/render/render_settings.h"
#include "engine/world.h"

namespace engine {

namespace {
constexpr float kHeldProgress = 0.9f;
}

SceneManager::SceneManager(World& world) : world_(world) {
    hook_ = world_.add_phase_hook(FramePhase::Input, [this] { advance(); });
}

SceneManager::~SceneManager() {
    world_.remove_phase_hook(hook_);
}

void SceneManager::register_scene(std::string name, Builder builder) {
    scenes_[std::move(name)] = std::move(builder);
}

bool SceneManager::has_scene(const std::string& name) const {
    return scenes_.count(name) > 0;
}

const std::string& SceneManager::active_scene() const {
    return world_.active_scene();
}

void SceneManager::set_loading_frames(int frames) {
    loading_frames_ = std::max(frames, 1);
}

bool SceneManager::load(const std::string& name) {
    if (!has_scene(name)) {
        Log::error("Scene '" + name + "' couldn't be loaded: no scene of that name is registered");
        return false;
    }
    auto load = std::make_shared<SceneLoad>(name);
    load->progress_ = kHeldProgress;  // nothing to wait for: activate at the next frame
    queue_.push_back(std::move(load));
    return true;
}

std::shared_ptr<SceneLoad> SceneManager::load_async(const std::string& name) {
    if (!has_scene(name)) {
        Log::error("Scene '" + name + "' couldn't be loaded: no scene of that name is registered");
        return std::make_shared<SceneLoad>(name, true);
    }
    auto load = std::make_shared<SceneLoad>(name);
    load->frames_needed_ = loading_frames_;
    queue_.push_back(load);
    return load;
}

void SceneManager::advance() {
    // One scene becomes active per frame at most: its builder's objects start in this frame.
    if (queue_.empty()) return;
    auto load = queue_.front();
    if (load->progress_ < kHeldProgress) {
        load->frames_loaded_ += 1;
        // With 3 frames needed, progress goes through about 0.3, 0.6 and 0.9, and the load can
        // activate in the same call that reaches 0.9.
        load->progress_ = std::min(kHeldProgress, kHeldProgress * float(load->frames_loaded_) /
                                                      float(load->frames_needed_));
    }
    if (load->progress_ < kHeldProgress || !load->allow_scene_activation) return;
    // Taken off the queue before the builder runs, so a load requested by the builder joins the
    // queue and gets its turn in a later frame.
    queue_.pop_front();
    activate(*load);
}

void SceneManager::activate(SceneLoad& load) {
    // Always found: only registered names are queued, and scenes can be replaced but not removed.
    auto it = scenes_.find(load.scene());
    world_.unload_scene_objects();
    // Must come before the builder, because each SceneObject copies the active scene's name when
    // it is constructed.
    world_.set_active_scene(load.scene());
    world_.service<RenderSettings>().reset();
    Builder builder = it->second;  // the builder may register scenes itself
    builder(world_);
    load.progress_ = 1;
    load.done_ = true;
    Log::info("Scene '" + load.scene() + "' loaded");
    scene_loaded.raise(load.scene());
}

}  // namespace engine
