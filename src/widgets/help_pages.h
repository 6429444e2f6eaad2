// The texts of the F1 help window, one page per help context (several contexts
// share a page). Lines are code-page-437 text.
#pragma once

#include <cstdint>

#include "widgets/help_context.h"

namespace widgets {

struct HelpPage {
    const char* const* lines;
    uint16_t count;  // lines
    uint16_t width;  // the window is sized from it; a line may be a few columns wider
};

extern const HelpPage helpPages[kHelpContexts];

}  // namespace widgets
