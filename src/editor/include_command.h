// Ctrl-Enter in T-MAIL.CTL: opens the file an include or file keyword line names,
// in an editor window over the panes.
#pragma once

#include <cstdint>

namespace editor {
class EditorView;
}

namespace editor {

// 1 when the line begins with "include" or with one of the keywords that name a file
// of the set-up (Modem, Freq_Dir, Freq_Ndx, Freq_Policy, Security, SubstList), in
// any letter case, as a whole word.
bool namesIncludeFile(const char* line);

// Ctrl-Enter: in fileTable entry 0 only, on a line namesIncludeFile accepts whose
// value names an existing file, adds the file to the fileTable when it is not there
// yet and edits it in a full-height window over the panes until Esc or F3. The file
// being edited itself is not opened again. Returns key.
int16_t openIncludeFileCommand(EditorView& view, int16_t key);

// True while an include file is edited over the panes: the panes are covered, so
// they are neither compared nor redrawn.
bool includeWindowOpen();

}  // namespace editor
