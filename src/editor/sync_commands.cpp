#include "editor/sync_commands.h"

#include <string_view>

#include "doc/edit_file.h"
#include "doc/line_text.h"
#include "editor/editor_settings.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "editor/include_command.h"
#include "editor/other_pane.h"
#include "platform/ascii_case.h"
#include "platform/key_words.h"
#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "screen/text_writers.h"

namespace editor {

using doc::EditFile;
using doc::isCommented;

using screen::kSlotEditInfo;
using screen::pushInput;
using screen::putText;
using screen::slotBackground;
using screen::slotForeground;

namespace {

constexpr uint8_t kQueuedSync[] = {keys::kCharExtended, keys::scanOf(keys::kF8)};
constexpr int16_t kNoteColumn = 55;
constexpr char kActiveLinesNote[] = "Only Active Comp";
constexpr char kAllLinesNote[] = "  All Lines Comp";

// The blanks a "%s" conversion skips and stops at.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view firstWord(const char* text) {
    while (isBlank(*text)) ++text;
    const char* end = text;
    while (*end && !isBlank(*end)) ++end;
    return {text, static_cast<size_t>(end - text)};
}

void writeModeNote() {
    putText(kNoteColumn, separatorRow(), syncCommented ? kAllLinesNote : kActiveLinesNote,
            slotForeground(kSlotEditInfo), slotBackground(kSlotEditInfo));
}

}  // namespace

std::string_view syncWord(const char* line) {
    if (syncCommented && isCommented(line)) ++line;
    return firstWord(line);
}

int32_t findSyncLine(const EditFile& file, std::string_view word) {
    if (word.empty()) return -1;
    for (int32_t i = 0; i < file.count(); ++i) {
        if (!syncCommented && isCommented(file.lines()[i])) continue;
        if (platform::equalIgnoringAsciiCase(syncWord(file.lines()[i]), word)) return i;
    }
    return -1;
}

void queueAutoSync(int16_t key) {
    // Inside the include window the panes are covered: nothing follows there.
    if (editorSession().autoSync && editorSession().panes.twoPaneMode && !includeWindowOpen() &&
        key != keys::scanOf(keys::kF8))
        pushInput(kQueuedSync, sizeof kQueuedSync);
}

void syncOtherPane(const EditFile& file) {
    EditFile* other = otherPaneFile();
    if (!other || includeWindowOpen()) return;
    writeModeNote();
    if (file.current() >= file.count()) return;
    const char* line = file.lines()[file.current()];
    if (!syncCommented && isCommented(line)) return;
    // A line without a word (empty, blank, a lone ";") sets no keyword: nothing to
    // look for, and the other pane stays where it is.
    const int32_t found = findSyncLine(*other, syncWord(line));
    if (found < 0) return;
    showLineAtTop(*other, found);
    redrawOtherPane(true);
}

int16_t syncOtherPaneCommand(EditorView& view, int16_t key) {
    syncOtherPane(view);
    return key;
}

int16_t switchAutoSync(EditorView& view, int16_t key) {
    editorSession().autoSync = static_cast<uint8_t>(1 - editorSession().autoSync);
    syncOtherPane(view);
    return key;
}

int16_t switchSyncCommented(EditorView&, int16_t key) {
    // A choice for this run: it is stored only when the settings are saved for another
    // change. Nothing is shown; the next F8 writes the new note.
    syncCommented = static_cast<uint8_t>(1 - syncCommented);
    return key;
}

}  // namespace editor
