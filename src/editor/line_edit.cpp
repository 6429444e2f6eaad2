#include "editor/line_edit.h"

#include <cstring>
#include <string>

#include "doc/edit_file.h"
#include "doc/line_text.h"
#include "editor/block_commands.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "editor/sound_of_player.h"
#include "editor/tool_field.h"
#include "platform/key_words.h"
#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"
#include "screen/text_writers.h"
#include "screen/windows.h"
#include "widgets/help_context.h"
#include "widgets/input_field.h"
#include "widgets/menu_list.h"

namespace editor {

using doc::EditFile;

using widgets::helpContext;
using widgets::InputField;
using widgets::kFieldEsc;
using widgets::kHelpEditor;
using widgets::kHelpLineEdit;
using widgets::kListHandled;
using widgets::kListMoved;
using widgets::textValue;

using screen::flushInput;
using screen::getTextInfo;
using screen::inputState;
using screen::kCursorHidden;
using screen::kCursorShown;
using screen::kSlotEditString;
using screen::mouseIn;
using screen::screenColumns;
using screen::setCursorType;
using screen::setWindow;
using screen::showErrorBox;
using screen::TextInfo;

InputField& lineEditField() {
    EditorSession& session = editorSession();
    return session.lineEditField.withOneField({.x = 1,
                                               .y = 1,
                                               .width = kLineEditWidth,
                                               .visible = static_cast<int16_t>(screenColumns - 2)},
                                              textValue(session.lineEditText));
}

namespace {

// Enter cuts the field's text one blank after its last character from the second
// position on; a text with nothing there (one character, or none) keeps all 255
// positions. A line is never meant to be filled with blanks, so such a text is cut
// after its first character, or to nothing when that is a blank too.
void cutBlankFilling(char* text) {
    if (text[0] == '\0' || text[std::strspn(text + 1, " ") + 1] != '\0') return;
    text[text[0] == ' ' ? 0 : 1] = '\0';
}

}  // namespace

int editLine(EditFile& file, int32_t index) {
    const char* old = file.lines()[index];
    if (std::strlen(old) > kLineEditWidth) {
        showErrorBox(" Line too long (max 255 chr) ");
        return 0;
    }
    const TextInfo pane = getTextInfo();
    // The bar's row of the pane, from column 2 to the right end, wherever the pane
    // stands; the field as wide as the pane.
    InputField& field = lineEditField();
    field.editPlacement = [paneInterior = screen::followTextWindow(), &file, &field] {
        const auto row = static_cast<int16_t>(paneInterior().top + file.y1() + file.barRow() - 2);
        field.fields.front().visible = static_cast<int16_t>(screenColumns - 2);
        return screen::Rect{2, row, screenColumns, row};
    };
    setWindow(field.editPlacement());
    char* text = editorSession().lineEditText;
    std::strcpy(text, old);

    colourToolField(field, kSlotEditString);
    field.showFields();
    setCursorType(kCursorShown);
    helpContext = kHelpLineEdit;
    const int16_t result = field.edit();
    field.editPlacement = nullptr;

    int stored = 0;
    if (result != kFieldEsc) {
        cutBlankFilling(text);
        // A tab is held as the 8 spaces the file gives back for it once saved.
        if (file.replace(index, doc::withTabsExpanded(text)))
            stored = 1;
        else
            showErrorBox(" Not enough memory ");
    }
    helpContext = kHelpEditor;
    setCursorType(kCursorHidden);
    // The window of the pane (or of an include file over the panes) that was current.
    setWindow(pane.windowLeft, pane.windowTop, pane.windowRight, pane.windowBottom);
    if (stored) playSoundOf(file.lines()[index]);
    return stored;
}

int16_t editCurrentLine(EditorView& view, int16_t) {
    editLine(view, view.current());
    view.drawAll();
    return kListMoved;
}

int16_t mouseClick(EditorView& view, int16_t) {
    int left, top, right, bottom;
    view.screenRect(left, top, right, bottom);
    const bool inPane = mouseIn(static_cast<int16_t>(left), static_cast<int16_t>(top),
                                static_cast<int16_t>(right), static_cast<int16_t>(bottom));
    const int32_t clickedRow = inputState().mouse.row - top + 1;
    // The button is still down: without waiting for its release every read would
    // return the same click again.
    flushInput();
    if (!inPane) return markBlock(view, keys::scanOf(keys::kF4));
    // A row below the last line holds nothing to edit.
    if (view.topItem() + clickedRow - 1 >= view.count()) return kListHandled;
    view.setCurrent(view.topItem() + clickedRow - 1);
    editLine(view, view.current());
    view.drawAll();
    return kListMoved;
}

}  // namespace editor
