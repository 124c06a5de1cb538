// The engine's own script commands, registered in every World's command table:
//   wait SECONDS               runs that much game time
//   tap X Y                    touch 0 down, a frame, up, a frame (points of the script's
//                              1080 x 1920 screen, origin bottom left; see ScriptContext)
//   tap-object WHAT            taps the nearest object on screen tagged or named WHAT
//                              (screen_target.h); with none the run fails
//   tap-object WHAT if-there   the same; with none nothing is tapped and a frame runs
//   drag X0 Y0 X1 Y1 SECONDS   touch 0 down at the start, moved evenly over SECONDS, then up
//   key KEY SECONDS            holds a key for that long (at least one frame), then lets go
//   press OPERATION            clicks the on-screen button bound to "Type.Op", else calls the
//                              operation on the first component that binds it; a frame follows
//   press OPERATION if-there   clicks only a shown button bound to it; a frame follows
//   quit                       ends the run
//   clock SHIFT                moves the wall clock ("-3d", "+72h"; clock_command.h)
// Each input command ends with a frame in which the release is seen.
#pragma once

namespace engine {

class ScriptCommands;

void add_engine_commands(ScriptCommands& commands);

}  // namespace engine
