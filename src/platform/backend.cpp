#include "platform/backend.h"

#include <algorithm>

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

// The flags with their shift bits (Shift, Ctrl, Alt) those of the key; Insert stays.
uint8_t withShiftBitsOf(uint8_t flags, KeyStroke key) {
    constexpr uint8_t kShiftBits = kRightShift | kLeftShift | kCtrlDown | kAltDown;
    return static_cast<uint8_t>((flags & ~kShiftBits) | (key.modifiers & kShiftBits));
}

}  // namespace

void Backend::acceptKey(KeyStroke key) {
    keyboardFlags_ = withShiftBitsOf(keyboardFlags_, key);
    if (isInsKey(key.word)) keyboardFlags_ ^= kInsertActive;
    keyBuffer_.push_back(key);
}

KeyStroke Backend::takeKey() {
    const KeyStroke key = keyBuffer_.front();
    keyBuffer_.pop_front();
    keyboardFlags_ = withShiftBitsOf(keyboardFlags_, key);
    insToggleUndoable_ = isInsKey(key.word);
    return key;
}

bool Backend::withdrawKey(uint16_t word) {
    const auto found = std::find_if(keyBuffer_.begin(), keyBuffer_.end(),
                                    [word](const KeyStroke& k) { return k.word == word; });
    if (found == keyBuffer_.end()) return false;
    keyBuffer_.erase(found);
    return true;
}

void Backend::undoInsertToggle() {
    if (insToggleUndoable_) keyboardFlags_ ^= kInsertActive;
    insToggleUndoable_ = false;
}

Backend& backend() {
    return *current;
}
void setBackend(Backend* b) {
    current = b;
}

}  // namespace platform
