// morvante --check [FOLDER]: the set-up read as the start reads it, without a
// terminal, and what is wrong with it printed one finding a line as compilers do,
// "FILE:LINE: text", for editors and scripts to jump to.
#pragma once

#include <cstdio>
#include <string>

#include "doc/set_up_check.h"

namespace app {

// "--check" as the first of at most two arguments. Any other command line keeps
// its DOS meaning (a lone /N, a shell program's path).
bool isCheckCommand(int count, const char* const* arguments);

// Runs the check in FOLDER (the second argument) or the current folder, printing
// the findings on out and why it could not start on err. 0 when the set-up is clean
// (nothing printed), 1 with findings, 2 when it could not start.
int runCheckCommand(int count, const char* const* arguments, std::FILE* out, std::FILE* err);

// "FILE:LINE: text" ("FILE: text" for the file as a whole), FILE the file's host
// path relative to the folder checked, after folder and "/" when one was given.
std::string findingLine(const doc::Finding& finding, const std::string& folder);

}  // namespace app
