// The game in the desktop window: the client's part of the game's main. It gives the World
// the synthesized sounds, the `screenshot` script command and the window, starts the App and
// plays it: the script at the fixed 60 Hz step, or by hand in real time until the window
// closes. `--screenshot FILE` is written after the script's frames. A run whose screenshot
// could not be written ends with the failure exit code. Main thread.
#pragma once

namespace game {
class App;
}

namespace client {

int run_in_window(game::App& app);
// For headless runs of a build with the client: scripts with `screenshot` lines still run.
void prepare_headless(game::App& app);

}  // namespace client
