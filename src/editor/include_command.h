// Ctrl-Enter in T-MAIL.CTL: opens the file an include or file keyword line names,
// in an editor window over the panes.
#pragma once

#include <cstdint>

class EditorView;

int16_t openIncludeFileCommand(EditorView& view, int16_t key);
