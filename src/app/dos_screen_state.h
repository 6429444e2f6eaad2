// The user's own screen while the program runs: the banner goes onto it before the
// program takes the terminal, and it comes back, with the closing text below, on
// every way out. On a terminal the user's screen is the normal screen and the
// program draws on the alternate one, so keeping the screen means keeping its state
// and handing the terminal back; the terminal keeps the cells themselves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen/screen_model.h"

namespace app {

class DosScreenState {
  public:
    // Prints the banner on the user's screen, sets the screen geometry from the
    // platform and takes the start directory. Pre: the backend is set.
    DosScreenState();
    // Gives the screen back (see giveBack).
    ~DosScreenState();
    DosScreenState(const DosScreenState&) = delete;
    DosScreenState& operator=(const DosScreenState&) = delete;

    // The program starts drawing: the terminal becomes the program's.
    void takeScreen();
    // When restoreAtExit is set: the terminal goes back to the user with the
    // program's text state undone, then the closing text and the notes follow. Once;
    // later calls do nothing.
    void giveBack();

    const char* closingText;
    // The user's text state as it was before the program drew anything.
    screen::TextInfo screenState;
    // Cleared by the fatal start-up exits, so that their message is the last word.
    uint8_t restoreAtExit = 0;
    // Lines printed after the closing text: what the user must still learn after
    // the screen has gone (a file that was not written, where its copy went).
    std::vector<std::string> closingNotes;

  private:
    bool givenBack_ = false;
};

// The one object, between the first and the last step of the main routine; kept in
// the program's state (program_state.h), as the terminal's own screen, put back at
// every way out, exists once.
extern DosScreenState*& dosScreenState;

// The banner's lines, as printed before the program takes the terminal.
extern const char kBanner[];

}  // namespace app
