#include "widgets/help_context.h"

uint8_t helpContext = kHelpMainMenu;
