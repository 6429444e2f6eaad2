#include "platform/backend.h"

#include <cstddef>

#include "platform/key_words.h"

namespace platform {

namespace {
Backend* current = nullptr;

constexpr int kPixelsPerCell = 8;  // as a DOS mouse driver counts in text modes
constexpr size_t kMaxClicks = 64;

bool isInsKey(uint16_t word) {
    // Ins, Ctrl-Ins and Alt-Ins; Shift-Ins reports the plain scan code. Keypad 0 with
    // Num Lock shares Ins's scan code and is no Ins.
    const uint8_t scan = keys::scanOf(word);
    return (scan == kScanIns || scan == kScanCtrlIns || scan == keys::scanOf(keys::kAltIns)) &&
           keys::charOf(word) != '0';
}

// The shift-state byte with the Shift, Ctrl and Alt bits of the key's own
// modifiers; the Insert bit stays as it was.
uint8_t withModifiersOf(uint8_t flags, KeyStroke key) {
    constexpr uint8_t kShiftBits = kRightShift | kLeftShift | kCtrlDown | kAltDown;
    return static_cast<uint8_t>((flags & ~kShiftBits) | (key.modifiers & kShiftBits));
}
}  // namespace

void Backend::acceptKey(KeyStroke key) {
    keyboardFlags = withModifiersOf(keyboardFlags, key);
    if (isInsKey(key.word)) keyboardFlags ^= kInsertActive;
    keyBuffer.push_back(key);
}

KeyStroke Backend::takeKey() {
    const KeyStroke key = keyBuffer.front();
    keyBuffer.pop_front();
    while (clickFirst()) clicks.pop_front();
    for (MouseClick& click : clicks) --click.keysAhead;
    keyboardFlags = withModifiersOf(keyboardFlags, key);
    return key;
}

bool Backend::removeKey(uint16_t word) {
    for (size_t i = 0; i < keyBuffer.size(); ++i) {
        if (keyBuffer[i].word != word) continue;
        keyBuffer.erase(keyBuffer.begin() + static_cast<std::ptrdiff_t>(i));
        for (MouseClick& click : clicks)
            if (click.keysAhead > i) --click.keysAhead;
        return true;
    }
    return false;
}

void Backend::acceptButton(uint16_t bits, bool pressed, int column, int row) {
    if (pressed)
        mouse.buttons |= bits;
    else
        mouse.buttons &= static_cast<uint16_t>(~bits);
    mouse.x = column * kPixelsPerCell;
    mouse.y = row * kPixelsPerCell;
    // Nobody reads clicks where there is no driver; and however long nobody reads
    // them, they take no more than a few bytes.
    if (pressed && mouse.present && clicks.size() < kMaxClicks)
        clicks.push_back({mouse.buttons, mouse.x, mouse.y, keyBuffer.size()});
}

MouseClick Backend::takeClick() {
    const MouseClick click = clicks.front();
    clicks.pop_front();
    return click;
}

void Backend::dropInput() {
    keyBuffer.clear();
    clicks.clear();
}

Backend& backend() {
    return *current;
}
void setBackend(Backend* b) {
    current = b;
}

}  // namespace platform
