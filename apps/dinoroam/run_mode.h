// Headless or window: the one choice the game's main makes before assembling the run.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

enum class RunMode { Headless, Window };

// Whether this build carries a window host (the desktop client turns it on with its window).
#ifdef DINOROAM_HAVE_CLIENT
inline constexpr bool kWindowModeBuilt = true;
#else
inline constexpr bool kWindowModeBuilt = false;
#endif

using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// A window only when asked for (no --headless), built, and there is a display to open it on.
RunMode choose_run_mode(bool headless_flag, bool window_built, const EnvironmentLookup& env);
