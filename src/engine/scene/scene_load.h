// SceneLoad: one background scene load handed out by SceneManager::load_async. Its progress
// climbs from 0 to 0.9 over a few frames while the scene "loads"; it then waits there while
// `allow_scene_activation` is false, and once allowed the scene replaces the active one at the
// start of the next frame: progress 1, done. Read and set on the main thread.
#pragma once

#include <string>

namespace engine {

class SceneLoad {
  public:
    explicit SceneLoad(std::string scene, bool failed = false)
        : scene_(std::move(scene)), failed_(failed) {}

    bool allow_scene_activation = true;

    const std::string& scene() const { return scene_; }
    float progress() const { return progress_; }
    bool is_done() const { return done_ || failed_; }
    bool failed() const { return failed_; }  // an unknown scene: done at once, never activated

  private:
    friend class SceneManager;

    std::string scene_;
    bool failed_ = false;
    bool done_ = false;
    float progress_ = 0;
    int frames_loaded_ = 0;
    int frames_needed_ = 0;
};

}  // namespace engine
