// Screen: the size of the window (or the simulated phone screen) in pixels, its safe area and
// density. Written by the client or the headless runner, read by the game on the main thread.
// Screen coordinates have their origin at the bottom left, y up.
#pragma once

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(float px, float py) const {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
};

struct Screen {
    int width = 1080;
    int height = 1920;
    float dpi = 440;
    Rect safe_area{0, 0, 1080, 1920};
    bool keep_awake = false;  // the game asks the display not to sleep (SDL windows never do)

    void resize(int w, int h) {
        width = w;
        height = h;
        safe_area = Rect{0, 0, float(w), float(h)};
    }
    bool portrait() const { return height >= width; }
};

}  // namespace engine
