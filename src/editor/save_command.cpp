/*
 * Handles F2 by writing the active file through EditFile::saveNow and putting a note on the
 * key-help row. The note names the file and, when a backup was written, its backup name.
 * saveNowNote builds that text from the outcome alone, so it can be checked apart from the screen.
 */
#include "editor/save_command.h"

#include <string>

#include "doc/backup_name.h"
#include "doc/edit_file.h"
#include "doc/file_question.h"
#include "editor/editor_view.h"
#include "platform/key_words.h"
#include "widgets/key_help_line.h"
#include "widgets/menu_list.h"

namespace editor {

using doc::EditFile;

using widgets::kListHandled;

std::string saveNowNote(const char* fileName, bool saved, bool backupWritten) {
    if (!saved) return doc::windowText(" ", fileName, " has no changes to save ");
    if (!backupWritten) return doc::windowText(" ", fileName, " saved ");
    const std::string backup = doc::backupName(fileName);
    return doc::windowText(" ", fileName, (" saved; the old text is in " + backup + " ").c_str());
}

int16_t saveFileNow(EditorView& view, CommandKey key) {
    // The character "<" arrives with the same number but not extended; it and any other key are
    // passed back untouched.
    if (key.number != keys::scanOf(keys::kF2) || !key.extended) return key.number;
    bool backupWritten = false;
    // saveNow reports through backupWritten whether the old text went to a backup file; it is read
    // only for kSaved.
    switch (view.saveNow(&backupWritten)) {
        case EditFile::SaveNowOutcome::kSaved:
            widgets::showKeyHelpNote(saveNowNote(view.fileName, true, backupWritten).c_str());
            break;
        case EditFile::SaveNowOutcome::kUnchanged:
            widgets::showKeyHelpNote(saveNowNote(view.fileName, false, false).c_str());
            break;
        case EditFile::SaveNowOutcome::kNotSaved:
            break;  // its box has been shown
    }
    // The loop's next pass paints the frame, the mark "[ ]" included.
    return kListHandled;
}

}  // namespace editor
