#include "engine/render/renderer_visibility.h"

#include <algorithm>

#include "engine/prefetch.h"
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
    if (passes_ == 0) {
        std::erase(renderers_, &renderer);
        return;
    }
    // A pass walks the list by place: leave the place empty until the pass is over.
    auto it = std::find(renderers_.begin(), renderers_.end(), &renderer);
    if (it == renderers_.end()) return;
    *it = nullptr;
    emptied_ = true;
}

void RendererVisibility::notify_later(MeshRenderer& renderer) {
    switched_off_.emplace_back(&renderer);
}

// While one renderer is tested, those a few places on are fetched.
void RendererVisibility::fetch_ahead(std::size_t i, std::size_t count) const {
    constexpr std::size_t kAhead = 24;
    if (i + kAhead < count)
        if (const MeshRenderer* later = renderers_[i + kAhead]) prefetch(*later);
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

    // Handlers may switch renderers on or off: those switched off leave their place empty,
    // those switched on join after the places this pass walks.
    ++passes_;
    const std::size_t count = renderers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        fetch_ahead(i, count);
        MeshRenderer* renderer = renderers_[i];
        if (!renderer) continue;
        bool seen = std::any_of(views.begin(), views.end(), [&](const auto& view) {
            const Camera* camera = view.first.get();
            return camera && camera->sees(*renderer, view.second);
        });
        // Only a change needs the object: a renderer whose object went out of the hierarchy's
        // activity meanwhile keeps its state.
        if (seen != renderer->is_visible() && renderer->active_and_enabled())
            renderer->set_visible(seen);
    }
    if (--passes_ == 0 && emptied_) {
        std::erase(renderers_, nullptr);
        emptied_ = false;
    }
}

}  // namespace engine
