#include "engine/render/renderer_visibility.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

RendererVisibility::RendererVisibility(World& world) : world_(world) {
    hook_ = world_.add_phase_hook(FramePhase::EndOfFrame, [this] { update(); });
}

RendererVisibility::~RendererVisibility() {
    world_.remove_phase_hook(hook_);
}

void RendererVisibility::add(MeshRenderer& renderer) {
    if (std::find(renderers_.begin(), renderers_.end(), &renderer) == renderers_.end())
        renderers_.push_back(&renderer);
}

void RendererVisibility::remove(MeshRenderer& renderer) {
    std::erase(renderers_, &renderer);
}

void RendererVisibility::notify_later(MeshRenderer& renderer) {
    switched_off_.emplace_back(&renderer);
}

void RendererVisibility::update() {
    auto switched_off = std::move(switched_off_);
    switched_off_.clear();
    for (const auto& ref : switched_off)
        if (MeshRenderer* renderer = ref.get(); renderer && !renderer->object().destroyed())
            renderer->notify(false);

    // Refs: a handler may destroy a camera at once.
    std::vector<std::pair<Ref<Camera>, Frustum>> views;
    for (Camera* camera : Camera::all(world_)) views.emplace_back(camera, camera->frustum());

    // Handlers may switch renderers on or off: walk a snapshot that notices destroyed ones.
    std::vector<Ref<MeshRenderer>> snapshot(renderers_.begin(), renderers_.end());
    for (const auto& ref : snapshot) {
        MeshRenderer* renderer = ref.get();
        if (!renderer || !renderer->active_and_enabled()) continue;
        bool seen = std::any_of(views.begin(), views.end(), [&](const auto& view) {
            const Camera* camera = view.first.get();
            return camera && camera->sees(*renderer, view.second);
        });
        renderer->set_visible(seen);
    }
}

}  // namespace engine
