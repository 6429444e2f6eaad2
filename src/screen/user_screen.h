// The terminal as the program shares it with the user: the user's own screen (the
// "DOS screen") before the program takes the terminal and after it gives it back,
// and a child program that has the terminal meanwhile. The program above the
// screen reaches these through here, as it reaches the clock and the memory
// through system_status.h.
#pragma once

#include <string>

namespace screen {

// Text on the user's normal screen: the banner, the closing text, a fatal message.
void printOnUserScreen(const std::string& text);
// Takes the terminal for the program's screen, and gives it back as the user had
// it. Both may be repeated.
void takeTerminal();
void giveBackTerminal();
// Whether giving the terminal back clears the user's screen (no second screen).
bool givingBackClears();
// Runs a program, without arguments, with the terminal handed over and taken back
// with the screen repainted; its exit status, or -1 when it could not be started.
int runChildProgram(const std::string& program);

}  // namespace screen
