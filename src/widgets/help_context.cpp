#include "widgets/help_context.h"

namespace widgets {

// Global because F1 is a key of the whole program: the one screen's help context.
uint8_t helpContext = kHelpMainMenu;

}  // namespace widgets
