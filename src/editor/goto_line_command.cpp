/*
 * Asks in a small tool window for a line number and scrolls the view so that line stands on the
 * pane's first row. The number lives in the editor session, so the field shows the last one asked
 * for on the next use.
 */
#include "editor/goto_line_command.h"

#include "doc/edit_file.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "editor/tool_field.h"
#include "screen/colour_scheme.h"
#include "widgets/input_field.h"
#include "widgets/menu_list.h"

namespace editor {

using widgets::InputField;
using widgets::kFieldEsc;
using widgets::kListMoved;
using widgets::numberValue;

using screen::kSlotToolsText;

namespace {

constexpr int16_t kFieldWidth = 10;
constexpr int16_t kLowest = -32767, kHighest = 32767;

}  // namespace

InputField& gotoLineField() {
    EditorSession& session = editorSession();
    return session.gotoLineField.withOneField(
        {.x = 1, .y = 1, .width = kFieldWidth},
        numberValue(&session.gotoLineNumber, kLowest, kHighest));
}

int16_t goToLine(EditorView& view, int16_t key) {
    // The typed number counts lines from 1, and showAtTop takes an index from 0, so 1 shows index
    // 0.
    const int16_t result = editInToolWindow(screen::aroundHalves(-7, -2, 5, 0), " GoTo Line ",
                                            kSlotToolsText, gotoLineField());
    // Esc leaves the view as it was and hands the key back unchanged.
    if (result == kFieldEsc) return key;
    // Normalisation brings a number outside the file to its first or last line.
    view.showAtTop(editorSession().gotoLineNumber - 1);
    return kListMoved;
}

}  // namespace editor
