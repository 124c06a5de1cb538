/*
 * Holds the demo script as raw text, one command a line, with # starting a note.
 */
#include "demo_script.h"

std::string headless_demo_script() {
    return R"(# No fix for 8 s: the no-location panel, then the demo place with its tiles and dinosaurs.
wait 20
# A fix a mile east, inside the map data: the world re-centres and the tiles are rebuilt.
fix 37.7745 -122.4300 10
wait 15
quit
)";
}
