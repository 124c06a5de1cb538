// Singleton<T>: the single-instance base of the game's run-long stores (the game-data store).
// `Instance()` finds the one T in the loaded scenes of the running World, or creates it on an
// object of its own that survives scene loads. Once the instance has been destroyed (the World
// shutting down) nothing is handed out or created again, so shutdown code cannot resurrect a
// store. Main thread; the lock only makes two simultaneous first requests create one object.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/world.h"

namespace game {

template <typename T>
class Singleton : public engine::Component {
  public:
    // The one T: found in the loaded scenes, or created as "(singleton) <type>"; nothing (with a
    // warning) once the instance was destroyed.
    static T* Instance();

    static bool ApplicationIsQuitting() { return applicationIsQuitting; }

    // Tests only: forget the instance and the quitting flag so the next test's fresh World
    // gets a fresh T. The game never calls this: one World lives for the whole run.
    static void reset_for_tests() {
        std::lock_guard guard(_lock);
        _instance.reset();
        applicationIsQuitting = false;
    }

    // At the end of the frame of its destroy (for the created object: when the World shuts down).
    void on_destroy() override { applicationIsQuitting = true; }

  private:
    static std::string type_label() { return engine::demangled_type_name(typeid(T).name()); }

    static inline engine::Ref<T> _instance;
    // Recursive: a T whose creation handlers ask for Instance() again must not dead-lock.
    static inline std::recursive_mutex _lock;
    static inline std::atomic<bool> applicationIsQuitting{false};
};

template <typename T>
T* Singleton<T>::Instance() {
    if (applicationIsQuitting) {
        engine::Log::warning("[Singleton] Instance '" + type_label() +
                             "' already destroyed on application quit. Won't create again - "
                             "returning null.");
        return nullptr;
    }
    std::lock_guard guard(_lock);
    if (!_instance) {
        engine::World* world = engine::World::current();
        if (!world) {
            engine::Log::error(
                "[Singleton] No World is running: create an engine::World before "
                "asking for " +
                type_label());
            return nullptr;
        }
        _instance = engine::Ref<T>(world->find_object_of_type<T>());
        if (world->find_objects_of_type<T>().size() > 1) {
            engine::Log::error(
                "[Singleton] Something went really wrong  - there should never be more than 1 "
                "singleton! Reopenning the scene might fix it.");
            return _instance.get();
        }
        if (!_instance) {
            engine::SceneObject& holder = world->create_object("(singleton) " + type_label());
            _instance = engine::Ref<T>(&holder.add_component<T>());
            holder.dont_destroy_on_load();
        }
    }
    return _instance.get();
}

}  // namespace game
