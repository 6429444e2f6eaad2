#include "platform/backend.h"

#include "platform/key_words.h"

namespace platform {

namespace {
Backend* current = nullptr;

bool isInsKey(uint16_t word) {
    // Ins, Ctrl-Ins and Alt-Ins; Shift-Ins reports the plain scan code. Keypad 0 with
    // Num Lock shares Ins's scan code and is no Ins.
    const uint8_t scan = keys::scanOf(word);
    return (scan == kScanIns || scan == kScanCtrlIns || scan == keys::scanOf(keys::kAltIns)) &&
           keys::charOf(word) != '0';
}
}  // namespace

void Backend::acceptKey(KeyStroke key) {
    constexpr uint8_t kShiftBits = kRightShift | kLeftShift | kCtrlDown | kAltDown;
    keyboardFlags =
        static_cast<uint8_t>((keyboardFlags & ~kShiftBits) | (key.modifiers & kShiftBits));
    if (isInsKey(key.word)) keyboardFlags ^= kInsertActive;
    keyBuffer.push_back(key);
}

KeyStroke Backend::takeKey() {
    const KeyStroke key = keyBuffer.front();
    keyBuffer.pop_front();
    constexpr uint8_t kShiftBits = kRightShift | kLeftShift | kCtrlDown | kAltDown;
    keyboardFlags =
        static_cast<uint8_t>((keyboardFlags & ~kShiftBits) | (key.modifiers & kShiftBits));
    return key;
}

Backend& backend() {
    return *current;
}
void setBackend(Backend* b) {
    current = b;
}

}  // namespace platform
