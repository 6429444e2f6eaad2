#include "editor/editor_settings.h"

int16_t minSection = 4;
uint8_t syncCommented = 1;
