// The status part of the top row (free memory, Insert state, date and time) and
// the idle hook that keeps it and the key-help line current while keys are awaited.
#pragma once

#include <cstdint>

#include "screen/system_status.h"

namespace widgets {

// Columns 45-79 of row 0.
constexpr int kStatusColumn = 45;
constexpr int kStatusWidth = 35;

// Draws the key-help line if the context changed, then the status part if the free
// memory shown, the minute or the Insert state changed since it was drawn last.
void refreshStatus();
// What start-up installs with setIdleHook.
void statusIdleHook();
// Draws the status part even when nothing it shows has changed, as after a change
// of colours.
void forceStatusRedraw();
// The widgets' state as before the program first starts (resetWidgetsState):
// nothing shown on the top and bottom rows, helpContext 0; a test starts from here.
void resetStatusLine();

// The status text, exactly kStatusWidth characters, into out (at least 36 bytes).
// Free memory keeps its four columns: up to 999 kilobytes as "%3ik", beyond that
// in megabytes ("512M") or gigabytes ("  3G"), rounded to the nearest unit.
void formatStatusPart(char* out, uint64_t freeBytes, bool insertOn, const screen::LocalTime& t);

}  // namespace widgets
