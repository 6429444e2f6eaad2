// Writers that put strings straight into the video buffer, and the one-line
// message box built on them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace screen {

// A file name for a field of `room` columns: whole when it fits, otherwise its end
// (the file's own name) behind "...", so that whatever shows it stays on the screen.
std::string nameInRoom(std::string_view name, size_t room);

void putText(int16_t column, int16_t row, const char* text, int16_t foreground, int16_t background);
void putTextAtCursor(const char* text);
void putTextInWindow(int16_t x, int16_t y, const char* text);
void putColouredTextAtCursor(const char* text, int16_t foreground, int16_t background);
// The video BIOS write-string service: current attribute, wraps at the screen's
// right edge, leaves the cursor after the last character.
void writeAtCursorBios(const char* text);

// A framed, shadowed box in the Tools colours over columns left..right of rows
// 10-12, the message after the left frame edge, closed by any key or click.
void showMessageBox(const char* message, int16_t left, int16_t right);
// The same box centred: halfColumns - 15 .. halfColumns + 15.
void showErrorBox(const char* message);

}  // namespace screen
