// The small windows that speak about one file: the progress and save-question
// window on rows 10-12, the error box, and the Yes/No answer. The line store and the
// end of the program ask their questions through them, so both look and answer alike.
#pragma once

#include <string>
#include <string_view>

#include "screen/windows.h"

namespace doc {

// before + the file name + after, as a window shows it: a name too long for the
// screen keeps its end (the file's own name) behind "...", so the window always fits.
std::string windowText(std::string_view before, const char* name, std::string_view after);

// A shadowed window on rows 10-12 in the colours of that slot, just wide enough for
// text, centred; the caller writes the text. Closed by the caller.
screen::SavedWindow openTextWindow(const char* text, int slot);

// The error box for a text of any length, centred; waits for a key.
void showWideErrorBox(const char* text);

// Which keys answer besides Y, N and the letters on those keys of a Russian layout.
enum class ExtendedKeys {
    kAnswerByScanCode,  // an extended key counts by its scan code, as the save question's does
    kIgnored,
};

// 1 for Yes, 0 for No; every other key is ignored.
int askYesOrNo(ExtendedKeys extended);

// The answer to a question that can show what it is about.
enum class Answer : uint8_t { kNo, kYes, kShow };
// As askYesOrNo, and D (or the letters on the D key of a Russian layout) for kShow:
// typed as a character only, never an extended key of that number. The key-help
// line names the three.
Answer askYesNoOrShow(ExtendedKeys extended);

}  // namespace doc
