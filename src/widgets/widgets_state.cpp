/*
 * Defines the one widgetsState, aliases helpContext to its field, and resets by assigning
 * defaults.
 */
#include "widgets/widgets_state.h"

#include "widgets/help_context.h"

namespace widgets {

static_assert(WidgetsState{}.helpContext == kHelpMainMenu);

WidgetsState widgetsState;

uint8_t& helpContext = widgetsState.helpContext;

void resetWidgetsState() {
    widgetsState = WidgetsState{};
}

}  // namespace widgets
