// The number of the screen that has the keyboard. Every screen sets it before it
// reads keys; it picks the key-help line and the F1 help page.
#pragma once

#include <cstdint>

namespace widgets {

enum HelpContext : uint8_t {
    kHelpMainMenu = 0,
    kHelpMinSection = 1,
    kHelpFileList = 2,
    kHelpAbout = 3,
    kHelpColourSlots = 4,
    kHelpColourSamples = 5,
    kHelpGoldEdPath = 6,
    kHelpEditor = 7,  // also its search and go-to-line prompts
    kHelpSectionMenu = 8,
    kHelpLineEdit = 9,  // also the other questions about a file
    kHelpShellChooser = 10,
    kHelpFileChooser = 11,
    kHelpFindings = 12,      // the set-up's findings, from the file pick list
    kHelpFileQuestion = 13,  // the save question at the end, the recovery question
    kHelpChanges = 14,       // the changes window of those questions
};

constexpr int kHelpContexts = 15;

// The context itself is kept in widgetsState (widgets_state.h); this is its name.
extern uint8_t& helpContext;

}  // namespace widgets
