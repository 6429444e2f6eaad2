/*
 * Forwards user-screen printing, terminal hand-over and child runs to the platform backend
 * unchanged.
 */
#include "screen/user_screen.h"

#include "platform/backend.h"

namespace screen {

void printOnUserScreen(const std::string& text) {
    platform::backend().printOnUserScreen(text);
}

void takeTerminal() {
    platform::backend().takeTerminal();
}

void giveBackTerminal() {
    platform::backend().giveBackTerminal();
}

bool givingBackClears() {
    return platform::backend().givingBackClears();
}

int runChildProgram(const std::string& program) {
    // {} passes an empty argument list, so the child gets no arguments.
    return platform::backend().runChild(program, {});
}

}  // namespace screen
