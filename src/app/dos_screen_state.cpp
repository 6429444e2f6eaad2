/*
 * Holds the terminal for one run. Construction prints the banner, takes the screen, records its
 * text state and registers the instance in dosScreenState. giveBack, which does its work only on
 * its first call (the destructor calls it), restores that state, hands the terminal back and
 * prints the closing text and notes.
 */
#include "app/dos_screen_state.h"

#include "app/program_state.h"
#include "app/start_directory.h"
#include "screen/screen_model.h"
#include "screen/user_screen.h"

namespace app {

using screen::getTextInfo;
using screen::giveBackTerminal;
using screen::givingBackClears;
using screen::initScreen;
using screen::kCursorShown;
using screen::printOnUserScreen;
using screen::setCursorType;
using screen::setTextMode;
using screen::setWindow;
using screen::takeTerminal;

DosScreenState*& dosScreenState = programState.dosScreen;

const char kBanner[] =
    "\n"
    " MORVANTE  Version 2.0\n"
    " Line editor for T-Mail and GoldEd set-ups, ported to Linux terminals\n"
    "\n"
    " Command LIne : MORVANTE [Full Path to Dos Shell Program] [/N] \n"
    "\n"
    "           /N - no create backup files\n";

namespace {
const char kClosingText[] =
    "\n MORVANTE: morvante --help lists the keys; README.md tells the rest.";
}  // namespace

DosScreenState::DosScreenState() : closingText(kClosingText) {
    printOnUserScreen(kBanner);
    initScreen();
    screenState = getTextInfo();
    restoreAtExit = 1;
    initStartDirectory();
    dosScreenState = this;
}

DosScreenState::~DosScreenState() {
    giveBack();
    // Cleared only while it still points here, so a later instance that registered itself keeps
    // its place.
    if (dosScreenState == this) dosScreenState = nullptr;
}

void DosScreenState::takeScreen() {
    takeTerminal();
}

void DosScreenState::giveBack() {
    if (givenBack_) return;
    givenBack_ = true;
    // With restoreAtExit off nothing is restored or printed, not even the closing text.
    if (!restoreAtExit) return;
    setTextMode(screenState.mode);
    setWindow(screenState.windowLeft, screenState.windowTop, screenState.windowRight,
              screenState.windowBottom);
    setCursorType(kCursorShown);
    // Where the terminal has no second screen, giving it back clears it, the
    // banner with it: printed again, the end reads as everywhere else.
    std::string text = givingBackClears() ? kBanner : "";
    giveBackTerminal();
    // The closing text and each note, one a line, are printed only after giveBackTerminal.
    text += std::string(closingText) + "\n";
    for (const std::string& note : closingNotes) text += note + "\n";
    printOnUserScreen(text);
}

}  // namespace app
