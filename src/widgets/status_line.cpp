/*
 * Draws the status part of row 0 only when something it would show has changed: refreshStatus
 * packs the shown memory, the minute and the Insert flag, compares them with
 * widgetsState.statusShown, and formats and writes the text only on a difference.
 */
#include "widgets/status_line.h"

#include <algorithm>
#include <cstdio>

#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "screen/system_status.h"
#include "screen/text_writers.h"
#include "widgets/help_context.h"
#include "widgets/key_help_line.h"
#include "widgets/widgets_state.h"

namespace widgets {

using screen::freeMemoryBytes;
using screen::keyboardFlags;
using screen::kSlotBottomString;
using screen::LocalTime;
using screen::localTimeNow;
using screen::putText;
using screen::slotBackground;
using screen::slotForeground;

namespace {

struct ShownMemory {
    uint32_t amount;
    uint8_t unit;  // 1 k, 2 M, 3 G
};

constexpr uint64_t kKilobytesPerMegabyte = 1024;

// Rounds to the nearest unit: 1,500,000 bytes is 1464 kB, and (1464 + 512) / 1024 gives 1, so it
// shows as 1M; gigabytes round the same way and stop at 999.
ShownMemory shownMemory(uint64_t freeBytes) {
    const uint64_t kb = freeBytes / 1024;
    if (kb <= 999) return {static_cast<uint32_t>(kb), 1};
    const uint64_t mb = (kb + 512) / 1024;
    if (mb <= 999) return {static_cast<uint32_t>(mb), 2};
    const uint64_t gb = (kb + kKilobytesPerMegabyte * 512) / (kKilobytesPerMegabyte * 1024);
    return {static_cast<uint32_t>(std::min<uint64_t>(gb, 999)), 3};
}

// The last two digits: a year shows as "26", never as "2026".
unsigned twoDigits(int value) {
    // Negative values use their magnitude, so every %02u field gets 0-99.
    return static_cast<unsigned>(value < 0 ? -value : value) % 100;
}

}  // namespace

void formatStatusPart(char* out, uint64_t freeBytes, bool insertOn, const LocalTime& t) {
    static const char units[] = " kMG";
    const ShownMemory memory = shownMemory(freeBytes);
    // With amount at most 999 the pieces add up to 4 + 6 + 1 + 5 + 1 + 10 + 1 + 7 = 35 characters;
    // units[0] is never used, since unit is 1 to 3.
    std::snprintf(out, kStatusWidth + 1, "%3u%c Free \xB3 %3s \xB3 %02u.%02u.%02u \xB3 %02u:%02u ",
                  memory.amount, units[memory.unit], insertOn ? "Ins" : "Ovr", twoDigits(t.day),
                  twoDigits(t.month), twoDigits(t.year), twoDigits(t.hour), twoDigits(t.minute));
}

void refreshStatus() {
    refreshKeyHelp();
    const uint64_t freeBytes = freeMemoryBytes();
    const LocalTime now = localTimeNow();
    const uint16_t insert = keyboardFlags() & platform::kInsertActive;
    const ShownMemory memory = shownMemory(freeBytes);
    // The unit takes the low two bits and is at least 1, so the first call always differs from the
    // zeroed state.
    const uint32_t memoryCode = memory.amount << 2 | memory.unit;
    ShownStatus& lastShown = widgetsState.statusShown;
    if (memoryCode == lastShown.memory && now.minute == lastShown.minute &&
        insert == lastShown.insert)
        return;
    lastShown = {memoryCode, static_cast<uint8_t>(now.minute), insert};
    char status[kStatusWidth + 1];
    formatStatusPart(status, freeBytes, insert != 0, now);
    putText(kStatusColumn, 0, status, slotForeground(kSlotBottomString),
            slotBackground(kSlotBottomString));
}

void statusIdleHook() {
    refreshStatus();
}

void forceStatusRedraw() {
    // The masked Insert flag is 0 or bit 7 and never 255, so the next comparison fails.
    widgetsState.statusShown.insert = 255;
    refreshStatus();
}

void resetStatusLine() {
    resetWidgetsState();
}

}  // namespace widgets
