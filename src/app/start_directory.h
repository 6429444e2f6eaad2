// The folder the program was started from, where a default settings file may lie.
#pragma once

namespace app {

// DOS form with a trailing "\" (for example C:\T_MAIL\); empty until set. Kept in
// the program's state (program_state.h).
extern char (&startDirectory)[132];

// Takes the folder of the running executable. Pre: the drive map is in force.
void initStartDirectory();

}  // namespace app
