// Singleton<T>: the single-instance base of the game's run-long stores (the game-data store).
// `Instance(world)` finds the one T in the loaded scenes of that World, or creates it on an
// object of its own that survives scene loads. Once the instance has been destroyed (the World
// shutting down) nothing is handed out or created again, so shutdown code cannot resurrect a
// store. The instance and the quitting flag belong to the World, so two Worlds never share a
// store. Main thread; the lock only makes two simultaneous first requests create one object.
#pragma once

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
    // The one T of `world`: found in its loaded scenes, or created as "(singleton) <type>";
    // nothing (with a warning) once the instance was destroyed.
    static T* Instance(engine::World& world);

    static bool ApplicationIsQuitting(engine::World& world) {
        return world.run_state<Slot>().applicationIsQuitting;
    }

    // At the end of the frame of its destroy (for the created object: when the World shuts down).
    void on_destroy() override { world().run_state<Slot>().applicationIsQuitting = true; }

  private:
    // What one World knows of its T.
    struct Slot {
        engine::Ref<T> instance;
        bool applicationIsQuitting = false;
        // Recursive: a T whose creation handlers ask for Instance() again must not dead-lock.
        std::recursive_mutex lock;
    };

    static std::string type_label() { return engine::demangled_type_name(typeid(T).name()); }
};

template <typename T>
T* Singleton<T>::Instance(engine::World& world) {
    Slot& slot = world.run_state<Slot>();
    if (slot.applicationIsQuitting) {
        engine::Log::warning("[Singleton] Instance '" + type_label() +
                             "' already destroyed on application quit. Won't create again - "
                             "returning null.");
        return nullptr;
    }
    std::lock_guard guard(slot.lock);
    if (!slot.instance) {
        slot.instance = engine::Ref<T>(world.find_object_of_type<T>());
        if (world.find_objects_of_type<T>().size() > 1) {
            engine::Log::error(
                "[Singleton] Something went really wrong  - there should never be more than 1 "
                "singleton! Reopenning the scene might fix it.");
            return slot.instance.get();
        }
        if (!slot.instance) {
            engine::SceneObject& holder = world.create_object("(singleton) " + type_label());
            slot.instance = engine::Ref<T>(&holder.add_component<T>());
            holder.dont_destroy_on_load();
        }
    }
    return slot.instance.get();
}

}  // namespace game
