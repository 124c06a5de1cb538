// ShowFPS: the frame-rate label. It averages the frame rate over `updateInterval` seconds and
// then shows it in FPSLabel, red below 10, yellow below 30 and green from 30 up.
// Main thread: start() and update() in the tick phase.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/render/color.h"
#include "engine/ui/text.h"

namespace game {

class ShowFPS : public engine::Component {
  public:
    float updateInterval = 0.5f;  // seconds between readings
    engine::Ref<engine::Text> FPSLabel;

    float accum = 0;     // time scale / frame time, summed since the last reading
    int frames = 0;      // frames since the last reading
    float timeleft = 0;  // seconds to the next reading
    float fps = 0;       // the last reading
    std::string format;  // the text of the last reading

    static constexpr engine::Color yellow{1, 235.0f / 255, 4.0f / 255, 1};
    static constexpr engine::Color red{1, 0, 0, 1};
    static constexpr engine::Color green{0, 1, 0, 1};

    void start() override;
    void update() override;

  private:
    void show_reading();
};

}  // namespace game
