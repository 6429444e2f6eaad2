#include "app/program_end.h"

#include <cstdlib>

#include "app/dos_screen_state.h"

namespace app {

namespace {
// Global because the program ends once, from wherever Alt-X or a signal arrives.
ProgramEndHandler endHandler = nullptr;
}  // namespace

void setProgramEndHandler(ProgramEndHandler handler) {
    endHandler = handler;
}

void endProgram(int status) {
    if (dosScreenState) dosScreenState->giveBack();
    if (endHandler) endHandler(status);
    std::exit(status);
}

}  // namespace app
