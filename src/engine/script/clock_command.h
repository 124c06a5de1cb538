// The script command that moves the wall clock while a run plays, as a player who changes the
// phone's date by hand would:
//   clock SHIFT    SHIFT is a signed amount with its unit: "-3d", "+72h", "+90m", "-30s"
// The World's clock becomes a manual one at the moved time (the zone stays); it then goes on
// with game time. Game time itself does not move. At most a year either way.
#pragma once

namespace engine {

class ScriptCommands;

void add_clock_command(ScriptCommands& commands);

}  // namespace engine
