#include "app/program_end.h"

#include <cstdlib>

#include "app/dos_screen_state.h"

namespace {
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
