#include "editor/include_command.h"

#include <string>
#include <string_view>

#include "doc/edit_file.h"
#include "doc/file_table.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "editor/other_pane.h"
#include "platform/ascii_case.h"
#include "platform/dos_file_handles.h"
#include "screen/colour_scheme.h"
#include "screen/screen_model.h"
#include "screen/text_writers.h"
#include "screen/windows.h"
#include "widgets/help_context.h"

namespace editor {

using doc::addFile;
using doc::EditFile;
using doc::fileCount;
using doc::fileTable;
using doc::fileTableFull;
using doc::findEntry;
using doc::kLineValueSize;
using doc::lineValue;
using doc::showFileTableFull;

using widgets::helpContext;

using screen::kSlotEditBorder;
using screen::kSlotEditInfo;
using screen::nameInRoom;
using screen::putText;
using screen::SavedWindow;
using screen::screenColumns;
using screen::screenRows;
using screen::slotBackground;
using screen::slotForeground;

namespace {

constexpr std::string_view kFileWords[] = {"include",     "Modem",    "Freq_Dir", "Freq_Ndx",
                                           "Freq_Policy", "Security", "SubstList"};
constexpr int16_t kTitleColumn = 4;
constexpr int16_t kTitleRow = 1;

bool beginsWithWord(const char* line, std::string_view word) {
    if (!platform::beginsWithIgnoringAsciiCase(line, word)) return false;
    // "ModemAnswer Auto" sets a modem option; it names no file.
    return line[word.size()] == ' ' || line[word.size()] == '\0';
}

// The title on the window's top frame; a name too long for the frame keeps its end,
// the file's own name.
void writeTitle(const char* fileName) {
    const auto room = static_cast<size_t>(screenColumns - 2 * kTitleColumn);
    const std::string title = " " + nameInRoom(fileName, room) + " ";
    putText(kTitleColumn, kTitleRow, title.c_str(), slotForeground(kSlotEditInfo),
            slotBackground(kSlotEditInfo));
}

// The file in a window where a full-height pane stands. The nested run sets the
// section display and the help screen for itself; the editor it returns to gets its
// own back. A file shown in the other pane gets its pane's rows back and is redrawn,
// since its lines may have changed under the window.
void editOverPanes(EditFile& file) {
    // The file draws itself when its loop starts; a section menu comes before that.
    auto* view = dynamic_cast<EditorView*>(&file);
    if (view) view->linesDrawn = false;
    bool running = false;
    screen::WindowGuard window(
        [] {
            return screen::Rect{1, 2, screenColumns, static_cast<int16_t>(screenRows - 1)};
        },
        {.foreground = slotForeground(kSlotEditBorder),
         .background = slotBackground(kSlotEditBorder),
         .shadow = 0},
        [&file, &running, view](SavedWindow) {
            writeTitle(file.fileName);
            if (!running) return;
            file.setRect(1, 1, static_cast<int16_t>(screenColumns - 2),
                         static_cast<int16_t>(screenRows - 4));
            file.fitToRows();
            if (view && !view->linesDrawn) return;
            file.drawAll();
            if (view && view->loopRunning)
                file.paintRow(static_cast<int16_t>(file.barRow()), file.barAttr());
        });
    const uint8_t keptSectionDisplay = editorSession().sectionDisplayOff;
    const uint8_t keptHelp = helpContext;
    const int16_t keptBottom = file.y2();
    // Every file is made with the full-height pane's rectangle.
    file.setRect(1, 1, static_cast<int16_t>(screenColumns - 2),
                 static_cast<int16_t>(screenRows - 4));

    int& depth = editorSession().includeDepth;
    ++depth;
    running = true;
    file.run(0);
    running = false;
    --depth;

    file.setBottom(keptBottom);
    editorSession().sectionDisplayOff = keptSectionDisplay;
    helpContext = keptHelp;
    window.close();
    if (&file == otherPaneFile()) {
        // Shown in a taller window, the file's bar is brought back onto a row of its
        // pane, as that pane's own loop would do.
        file.fitToRows();
        redrawOtherPane(false);
    }
}

}  // namespace

bool namesIncludeFile(const char* line) {
    for (std::string_view word : kFileWords)
        if (beginsWithWord(line, word)) return true;
    return false;
}

int16_t openIncludeFileCommand(EditorView& view, int16_t key) {
    // Only T-MAIL.CTL names the files of the set-up.
    if (fileCount == 0 || fileTable[0] != &view) return key;
    if (view.current() >= view.count() || !namesIncludeFile(view.lines()[view.current()]))
        return key;
    char name[kLineValueSize];
    if (!lineValue(view.lines()[view.current()], name, sizeof name)) return key;
    platform::asciiUpperInPlace(name);
    int entry = findEntry(name);
    if (entry < 0) {
        if (fileTableFull()) {
            // A file that exists would be added: say why it is not.
            if (platform::isRegularFile(name)) showFileTableFull();
            return key;
        }
        if (!addFile(name)) return key;  // no such file
        entry = fileCount - 1;
    }
    EditFile* file = fileTable[entry];
    // A line naming T-MAIL.CTL itself: it is open already, under the bar.
    if (file == &view) return key;
    editOverPanes(*file);
    return key;
}

bool includeWindowOpen() {
    return editorSession().includeDepth > 0;
}

}  // namespace editor
