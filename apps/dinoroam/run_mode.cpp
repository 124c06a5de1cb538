/*
 * Picks window or headless from the flag, the build and the display variables.
 */
#include "run_mode.h"

RunMode choose_run_mode(bool headless_flag, bool window_built, const EnvironmentLookup& env) {
    if (headless_flag || !window_built) return RunMode::Headless;
    // An empty variable counts as unset.
    auto set = [&](std::string_view name) {
        auto value = env(name);
        return value && !value->empty();
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") ? RunMode::Window : RunMode::Headless;
}
