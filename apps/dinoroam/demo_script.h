// The script a headless run plays when it is given none: the map scene waits for GPS, falls
// back to the demo place, builds its tiles and spawns dinosaurs, then a fix arrives elsewhere
// in the map data and the world re-centres on it.
#pragma once

#include <string>

std::string headless_demo_script();
