// F4 in the file pick list: the set-up checked as `morvante --check` checks it, and
// what it found in a list; Enter on a finding opens its file at its line (the file
// added to the list when the list did not hold it), Esc goes back to the pick list.
#pragma once

#include <cstdint>

namespace doc {
class EditFile;
}

namespace app {

// The F4 binding while the pick list runs. A clean set-up gets a box that says so.
// A key read by a window over the list (help, the chooser, the questions at the
// end) is no F4 of the list's: nothing happens.
void showFindings();

// The first run of a file picked through a finding: the file loaded, its bar on the
// finding's line, its lines run without the section menu. Otherwise file.run(0).
int32_t startPane(doc::EditFile& file);

// No finding waits to be opened (tests start here).
void resetFindings();

}  // namespace app
