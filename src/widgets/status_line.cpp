#include "widgets/status_line.h"

#include <algorithm>
#include <cstdio>

#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"
#include "screen/system_status.h"
#include "screen/text_writers.h"
#include "widgets/help_context.h"
#include "widgets/key_help_line.h"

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

// What the status part shows now. The memory is kept as shown (amount and unit),
// so that the usual drift of a few kilobytes redraws nothing while megabytes are shown.
struct ShownStatus {
    uint32_t memory = 0;  // amount << 2 | unit (1 k, 2 M, 3 G): never 0
    uint8_t minute = 0;
    uint16_t insert = 0;  // bit 7 of the keyboard flags; 255 forces a redraw
};
// Global because it is what the one screen's status line shows.
ShownStatus lastShown;

struct ShownMemory {
    uint32_t amount;
    uint8_t unit;  // 1 k, 2 M, 3 G
};

constexpr uint64_t kKilobytesPerMegabyte = 1024;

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
    return static_cast<unsigned>(value < 0 ? -value : value) % 100;
}

}  // namespace

void formatStatusPart(char* out, uint64_t freeBytes, bool insertOn, const LocalTime& t) {
    static const char units[] = " kMG";
    const ShownMemory memory = shownMemory(freeBytes);
    std::snprintf(out, kStatusWidth + 1, "%3u%c Free \xB3 %3s \xB3 %02u.%02u.%02u \xB3 %02u:%02u ",
                  memory.amount, units[memory.unit], insertOn ? "Ins" : "Ovr", twoDigits(t.day),
                  twoDigits(t.month), twoDigits(t.year), twoDigits(t.hour), twoDigits(t.minute));
}

int statusColumn() {
    return screen::screenColumns - kStatusWidth;
}

void refreshStatus() {
    refreshKeyHelp();
    const uint64_t freeBytes = freeMemoryBytes();
    const LocalTime now = localTimeNow();
    const uint16_t insert = keyboardFlags() & platform::kInsertActive;
    const ShownMemory memory = shownMemory(freeBytes);
    const uint32_t memoryCode = memory.amount << 2 | memory.unit;
    if (memoryCode == lastShown.memory && now.minute == lastShown.minute &&
        insert == lastShown.insert)
        return;
    lastShown = {memoryCode, static_cast<uint8_t>(now.minute), insert};
    char status[kStatusWidth + 1];
    formatStatusPart(status, freeBytes, insert != 0, now);
    putText(statusColumn(), 0, status, slotForeground(kSlotBottomString),
            slotBackground(kSlotBottomString));
}

void statusIdleHook() {
    refreshStatus();
}

void forceStatusRedraw() {
    lastShown.insert = 255;
    refreshStatus();
}

void resetStatusLine() {
    lastShown = ShownStatus{};
    resetKeyHelp();
    helpContext = kHelpMainMenu;
}

}  // namespace widgets
