// The morvante executable: the Linux options, the terminal check, the terminal
// backend, then the program's own main routine.
#include <cstdio>
#include <string>

#include "app/check_command.h"
#include "app/command_line.h"
#include "app/main_routine.h"
#include "app/program_end.h"
#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/terminal_backend.h"

int main(int argc, char** argv) {
    const int count = argc > 0 ? argc - 1 : 0;
    const char* const* arguments = argv + (argc > 0 ? 1 : 0);
    // The set-up checked without a terminal.
    if (app::isCheckCommand(count, arguments))
        return app::runCheckCommand(count, arguments, stdout, stderr);
    if (const std::string text = app::linuxOptionText(count, arguments); !text.empty()) {
        std::fputs(text.c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : app::kExitFatal;
    }
    // The terminal backend builds its glyphs from the code page when it takes the
    // terminal, so the code page is chosen first. A value it does not know keeps
    // 437, and the user reads why above the banner.
    if (const std::string note = platform::selectCodePageFromEnvironment(); !note.empty())
        std::fprintf(stderr, "morvante: %s\n", note.c_str());
    if (const std::string problem = platform::TerminalBackend::startProblem(); !problem.empty()) {
        std::fprintf(stderr, "morvante: %s\n", problem.c_str());
        return app::kExitFatal;
    }
    platform::TerminalBackend terminal;
    platform::setBackend(&terminal);
    const int status = app::morvanteMain(count, arguments);
    std::fflush(stdout);
    return status;
}
