// The folder the program was started from, where a default settings file may lie.
#pragma once

#include <string>

namespace app {

// The room of a DOS path with its NUL.
constexpr size_t kDosPathSize = 132;

// DOS form with a trailing "\" (for example C:\T_MAIL\); empty until set. Kept in
// the program's state (program_state.h).
extern std::string& startDirectory;

// Takes the folder of the running executable. Pre: the drive map is in force.
void initStartDirectory();

}  // namespace app
