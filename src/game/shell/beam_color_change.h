// BeamColorChange: makes a light beam pulse. When it starts it takes the beam renderer's own
// material and tweens its main colour to `color` over one second and back, for ever. Main
// thread: start() in the tick phase; the tween runs in the tween phase and ends with the
// renderer.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace game {

class BeamColorChange : public engine::Component {
  public:
    engine::Ref<engine::MeshRenderer> renderer;  // the beam
    engine::Color color;                         // the colour it pulses towards
    std::shared_ptr<engine::Material> mat;       // the renderer's own material, once started

    void start() override;
};

}  // namespace game
