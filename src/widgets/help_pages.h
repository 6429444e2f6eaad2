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
    // The window is as tall as the lines. The pages as the original had them keep
    // its rows, which leave one blank row below an even count; the editor's page,
    // grown by the keys added since, covers no row more than it needs.
    bool fitted = false;
};

extern const HelpPage helpPages[kHelpContexts];

}  // namespace widgets
