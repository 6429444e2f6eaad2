#include "editor/editor_settings.h"

namespace editor {

// Global: settings, read once from the settings file and written at the end.
int16_t minSection = 4;
uint8_t syncCommented = 1;

}  // namespace editor
