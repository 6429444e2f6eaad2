/*
 * Holds the F1 help texts as arrays of code-page-437 lines, one array per kind of screen, and
 * gathers them into helpPages, indexed by help context. The page template builds each HelpPage
 * from an array and takes the line count from the array's own length, so adding or removing a line
 * needs no count kept by hand. Several contexts point at the same array, so changing one array
 * changes the help of every context listed against it in helpPages.
 */
#include "widgets/help_pages.h"

#include <cstddef>

namespace widgets {

// Arrows are the glyphs of 18h-1Bh, "\xB3" the vertical bar and "\xC4" the rule.

namespace {

// String literals that stand side by side join into one element, so each element is one row of the
// window. The rule row is 75 characters against a width of 72; this is the case where a line runs
// a few columns past the width.
const char* const mainMenuLines[] = {
    "        F1        This Help         "
    "\xB3"
    "     Home      Firsl Line",
    "        "
    "\x18"
    "         Bar Up            "
    "\xB3"
    "     End       Last Line",
    "        "
    "\x19"
    "         Bar Down          "
    "\xB3"
    "     Alt-X     Fast Exit with Save",
    "        F10       Dos Shell         "
    "\xB3"
    "     Esc       Exit",
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4",
    "  New Files   - Add file to list      ",
    "  BAK files   - Save or not old version of edited files",
    "  Min Section - Minimum number of sections appears in case when menu working",
};

// Shared by three contexts: the Min Section field, the GoldEd path and line editing. With 9 lines,
// showHelp opens from halfRows - 5 to halfRows + 5, an interior of exactly 9 rows.
const char* const fieldLines[] = {
    "F1        This Help",
    "\x1B"
    "         Cursor Left",
    "\x1A"
    "         Cursor Right",
    "Home      Firsl Position",
    "End       Last Position",
    "Enter     End of Editing",
    "F10       Dos Shell",
    "Alt-X     Fast Exit with Save",
    "Esc       Main Menu",
};

// One line a row; a blank after an escape ends it, since no hex digit follows.
// clang-format off
const char* const fileListLines[] = {
    "F1        This Help",
    "\x18         Bar Up",
    "\x19         Bar Down",
    "Home      Firsl Line",
    "End       Last Line",
    "Enter     Edit File",
    "F3        Edit New File",
    "F4        Check Set-up",
    "F10       Dos Shell",
    "Alt-X     Fast Exit with Save",
    "Esc       Main Menu",
};
// clang-format on

const char* const shortLines[] = {
    "F1        This Help",
    "F10       Dos Shell",
    "Alt-X     Fast Exit with Save",
    "Esc       Main Menu",
};

// Used for both colour contexts, slots and samples, so its Enter label has to suit both.
const char* const selectionLines[] = {
    "F1        This Help",
    "\x18"
    "         Bar Up",
    "\x19"
    "         Bar Down",
    "Home      Firsl Line",
    "End       Last Line",
    "Enter     Select",
    "F10       Dos Shell",
    "Alt-X     Fast Exit with Save",
    "Esc       Main Menu",
};

// Every left half is 33 characters, so the bars of all rows fall in one column; a new key must be
// padded to the same length. The "in Two Files" row carries on the right-hand text of the row
// above it.
const char* const editorLines[] = {
    "F1             This Help         "
    "\xB3"
    "   F3             Edit Second File",
    "\x18"
    "              Bar Up            "
    "\xB3"
    "   F4             Mark Block",
    "\x19"
    "              Bar Down          "
    "\xB3"
    "   Alt-F4         Copy to Clipboard",
    "Shift "
    "\x18"
    "        Prev. Active Line "
    "\xB3"
    "   Shift-F4       Paste from Clipboard",
    "Shift "
    "\x19"
    "        Next. Active Line "
    "\xB3"
    "   F5             Go To Line",
    "PgDn           Page Down         "
    "\xB3"
    "   F6             Get Scan Code",
    "PgUp           Page Up           "
    "\xB3"
    "   F7             Search",
    "Ctrl-PgDn      Next. Section     "
    "\xB3"
    "   Shift-F7       Continue Search",
    "Ctrl-PgUp      Prev. Section     "
    "\xB3"
    "   F8             Cynchronize Position",
    "Ins            Insert Line       "
    "\xB3"
    "                  in Two Files",
    "Ctrl-Ins       Insert Empty Line "
    "\xB3"
    "   Alt-F8         Auto Cynchronize on/off",
    "Del            Delete Line       "
    "\xB3"
    "   Ctrl-F8        Rem Line Cynchr. on/off",
    "Space          Active/Unactive   "
    "\xB3"
    "   Enter          Edit Line",
    "Ctrl-Home      First Line        "
    "\xB3"
    "   Ctrl-Enter     Edit Include File",
    "Ctrl-End       Last Line         "
    "\xB3"
    "   Shift-F10      Dos Shell with Save",
    "Home           Top Screen        "
    "\xB3"
    "   Alt-X          Fast Exit with Save",
    "End            Bottom Screen     "
    "\xB3"
    "   Esc            End of editing",
    // The keys added since, two to a line in the same columns. Keys that do one
    // thing share a label ("/" between them): each text once.
    "Ctrl-Z/Alt-BkSp Undo Change      "
    "\xB3"
    "   Ctrl-Y         Redo Change",
};

// Differs from the selection page only in what Enter does.
const char* const sectionLines[] = {
    "F1        This Help",
    "\x18"
    "         Bar Up",
    "\x19"
    "         Bar Down",
    "Home      Firsl Line",
    "End       Last Line",
    "Enter     Edit Section",
    "F10       Dos Shell",
    "Alt-X     Fast Exit with Save",
    "Esc       Main Menu",
};

// Shared by the shell program chooser and the file chooser.
const char* const fileSelectionLines[] = {
    "F1        This Help",
    "\x18"
    "         Bar Up",
    "\x19"
    "         Bar Down",
    "Home      Firsl Line",
    "End       Last Line",
    "Enter     Select File",
    "F10       Dos Shell",
    "Alt-X     Fast Exit with Save",
    "Esc       Main Menu",
};

// Here Esc goes back to the file list, not the main menu.
const char* const findingsLines[] = {
    "F1        This Help",
    "\x18"
    "         Bar Up",
    "\x19"
    "         Bar Down",
    "Home      Firsl Line",
    "End       Last Line",
    "Enter     Go to the Line",
    "F10       Dos Shell",
    "Alt-X     Fast Exit with Save",
    "Esc       File List",
};

// Five lines with no Esc entry, since these questions are answered with Y or N. An odd count such
// as 5 fills the unfitted window with no blank row.
const char* const fileQuestionLines[] = {
    "F1        This Help",        "Y         Yes",       "N         No",
    "D         Show the Changes", "F10       Dos Shell",
};

// Width 30, wider than the other short pages, so that "Back to the Question" has room.
const char* const changesLines[] = {
    "F1        This Help",
    "\x18"
    "         Line Up",
    "\x19"
    "         Line Down",
    "PgUp      Page Up",
    "PgDn      Page Down",
    "Home      Firsl Line",
    "End       Last Line",
    "F10       Dos Shell",
    "Esc       Back to the Question",
};

// N is deduced from the array's type, so the count always matches the array. The fitted flag
// defaults to false, which keeps the unfitted row layout.
template <std::size_t N>
constexpr HelpPage page(const char* const (&lines)[N], uint16_t width, bool fitted = false) {
    return {lines, static_cast<uint16_t>(N), width, fitted};
}

}  // namespace

// showHelp indexes this array by helpContext, so the order must follow the HelpContext values. For
// example, 4 lines unfitted give an interior of 5 rows, one of them blank. The editor's 18 lines
// fitted give exactly 18 rows, where unfitted they would give 19.
const HelpPage helpPages[kHelpContexts] = {
    page(mainMenuLines, 72),       // main menu
    page(fieldLines, 26),          // "Min Section" field
    page(fileListLines, 26),       // file pick list
    page(shortLines, 26),          // About box
    page(selectionLines, 26),      // colours: slots
    page(selectionLines, 26),      // colours: samples
    page(fieldLines, 26),          // GoldEd path
    page(editorLines, 72, true),   // editor
    page(sectionLines, 26),        // section menu
    page(fieldLines, 26),          // line editing, the other questions about a file
    page(fileSelectionLines, 26),  // shell program chooser
    page(fileSelectionLines, 26),  // file chooser
    page(findingsLines, 26),       // the set-up's findings
    page(fileQuestionLines, 26),   // the save and the recovery question
    page(changesLines, 30),        // the changes window
};

}  // namespace widgets
