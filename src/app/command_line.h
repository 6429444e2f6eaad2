// The command line: MORVANTE [Full Path to Dos Shell Program] [/N], the switch
// before or after the path; and the two options every Linux program answers.
#pragma once

#include <string>

namespace app {

// Reads the DOS arguments (without the program's own name) into the settings:
// "/N" or "/n" (alone: "/nix/..." is a path) sets noBackups, an existing file or
// directory becomes shellProgram; both mark the settings changed. A path that does
// not exist is ignored without a word; further arguments too.
void readCommandLine(int count, const char* const* arguments);

// "--help" or "--version" as the only argument: the text to print on standard
// output before ending with status 0, the terminal untouched. Empty otherwise, so
// every other argument keeps its DOS meaning.
std::string linuxOptionText(int count, const char* const* arguments);

extern const char kHelpText[];
extern const char kVersionText[];

}  // namespace app
