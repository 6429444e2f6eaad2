// Two files side by side: F8 moves the other pane to the line that sets the same
// keyword, Alt-F8 makes it follow after every key, Ctrl-F8 chooses whether
// commented lines take part.
#pragma once

#include <cstdint>
#include <string_view>

namespace doc {
class EditFile;
}

namespace editor {
class EditorView;
}

namespace editor {

// The word a line is compared by, as a "%s" conversion reads it: the line's first
// word, or, while commented lines take part, the first word after a leading ";".
// Empty for a line that holds none.
std::string_view syncWord(const char* line);

// The first line of file whose word equals word (ASCII letters in either case),
// skipping commented lines while only active lines take part; -1 when none does or
// word is empty.
int32_t findSyncLine(const doc::EditFile& file, std::string_view word);

// Every key but F8, while automatic synchronising is on and two panes are shown,
// queues an F8, so the other pane follows before the next key.
void queueAutoSync(int16_t key);

// Writes the comparison note on the separator and moves the other pane to the first
// line with the word of file's current line. Nothing with one pane, or while an
// include file is shown over the panes.
void syncOtherPane(const doc::EditFile& file);

int16_t syncOtherPaneCommand(EditorView& view, int16_t key);
int16_t switchAutoSync(EditorView& view, int16_t key);
int16_t switchSyncCommented(EditorView& view, int16_t key);

}  // namespace editor
