// RendererVisibility: the World's enabled mesh renderers and whether any enabled camera sees
// them. Renderers join in on_enable and leave in on_disable (a visible renderer that is switched
// off becomes invisible). In the end-of-frame phase it tests every renderer against every
// enabled camera (layer mask, then view volume, on the renderer's kept world bounds) and calls
// on_became_visible / on_became_invisible on the enabled components of each renderer whose state
// changed. Main thread only.
#pragma once

#include <vector>

#include "engine/ref.h"

namespace engine {

class MeshRenderer;
class World;

class RendererVisibility {
  public:
    explicit RendererVisibility(World& world);
    ~RendererVisibility();
    RendererVisibility(const RendererVisibility&) = delete;
    RendererVisibility& operator=(const RendererVisibility&) = delete;

    void add(MeshRenderer& renderer);
    void remove(MeshRenderer& renderer);
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }

    // A visible renderer that was switched off: its object's running components hear
    // on_became_invisible in the next pass (nobody, if the object is gone by then).
    void notify_later(MeshRenderer& renderer);

    void update();  // the end-of-frame pass; also callable to refresh at once

  private:
    void fetch_ahead(std::size_t i, std::size_t count) const;

    World& world_;
    int hook_ = 0;
    std::vector<MeshRenderer*> renderers_;  // emptied places only while a pass runs
    int passes_ = 0;
    bool emptied_ = false;
    std::vector<Ref<MeshRenderer>> switched_off_;
};

}  // namespace engine
