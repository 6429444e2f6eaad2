#include "app/findings_list.h"

#include <string>
#include <vector>

#include "app/file_pick_list.h"
#include "app/settings_file.h"
#include "doc/file_question.h"
#include "doc/file_table.h"
#include "doc/set_up_check.h"
#include "platform/key_words.h"
#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "widgets/help_context.h"
#include "widgets/text_rows_window.h"

namespace app {

using doc::EditFile;
using doc::fileTable;

namespace {

// The finding chosen last, until its file's pane starts: the entry and the line
// (0-based). Global because the pick list ends in between, through a queued Enter.
struct LineJump {
    int entry = -1;
    int32_t line = 0;
};
LineJump pendingJump;

const uint8_t kQueuedEnter[] = {keys::kCharEnter};

// The entry of the finding's file, added to the list when it is not there; -1 (after
// a box that says why) when it cannot be opened.
int entryOf(const doc::Finding& finding) {
    if (finding.line <= 0) {
        doc::showWideErrorBox(
            (" " + finding.file + " has no line to open: " + finding.text + " ").c_str());
        return -1;
    }
    if (const int listed = doc::findEntry(finding.file.c_str()); listed >= 0) return listed;
    std::string name = finding.file;
    if (doc::addFile(name.data())) return doc::fileCount - 1;
    if (doc::fileTableFull()) doc::showFileTableFull();
    return -1;
}

}  // namespace

void showFindings() {
    if (screen::keyBindingDepth() > 1) return;
    const doc::SetUpCheck check = doc::checkSetUp(goldEdPath);
    widgets::helpContext = widgets::kHelpFileList;
    if (check.findings.empty()) {
        doc::showWideErrorBox(" The set-up is clean: nothing was found ");
        return;
    }
    std::vector<widgets::TextRow> rows;
    for (const doc::Finding& f : check.findings) {
        const std::string place = f.line > 0 ? f.file + ":" + std::to_string(f.line) : f.file;
        rows.push_back({place + ": " + f.text, 0});
    }
    const int32_t chosen = widgets::runTextRows({" Set-up Findings ", screen::kSlotMenuBorder,
                                                 screen::kSlotMenuSelected, widgets::kHelpFindings},
                                                rows);
    widgets::helpContext = widgets::kHelpFileList;
    if (chosen < 0) return;
    const doc::Finding& finding = check.findings[static_cast<size_t>(chosen)];
    const int entry = entryOf(finding);
    if (entry < 0) return;
    pendingJump = {entry, finding.line - 1};
    filePickList().putBarOn(entry);
    screen::pushInput(kQueuedEnter, sizeof kQueuedEnter);
}

int32_t startPane(EditFile& file) {
    const LineJump jump = pendingJump;
    pendingJump = {};
    if (jump.entry < 0 || fileTable[jump.entry] != &file) return file.run(0);
    if (!file.ensureLoaded()) return 0;
    file.showAtTop(jump.line < file.count() ? jump.line : file.count() - 1);
    return file.resume();
}

void resetFindings() {
    pendingJump = {};
}

}  // namespace app
