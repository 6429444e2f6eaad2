#include "platform/backend.h"

#include <cstddef>

#include "platform/key_words.h"

namespace platform {

namespace {
// Global because the process has one terminal (or one headless screen in tests).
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
    while (clickFirst()) clicks_.pop_front();
    for (MouseClick& click : clicks_) --click.keysAhead;
    keyboardFlags_ = withShiftBitsOf(keyboardFlags_, key);
    insToggleUndoable_ = isInsKey(key.word);
    return key;
}

bool Backend::removeKey(uint16_t word) {
    for (size_t i = 0; i < keyBuffer_.size(); ++i) {
        if (keyBuffer_[i].word != word) continue;
        keyBuffer_.erase(keyBuffer_.begin() + static_cast<std::ptrdiff_t>(i));
        for (MouseClick& click : clicks_)
            if (click.keysAhead > i) --click.keysAhead;
        return true;
    }
    return false;
}

void Backend::undoInsertToggle() {
    if (insToggleUndoable_) keyboardFlags_ ^= kInsertActive;
    insToggleUndoable_ = false;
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
    if (pressed && mouse.present && clicks_.size() < kMaxClicks)
        clicks_.push_back({mouse.buttons, mouse.x, mouse.y, keyBuffer_.size()});
}

MouseClick Backend::takeClick() {
    const MouseClick click = clicks_.front();
    clicks_.pop_front();
    return click;
}

void Backend::dropInput() {
    keyBuffer_.clear();
    clicks_.clear();
}

Backend& backend() {
    return *current;
}
void setBackend(Backend* b) {
    current = b;
}

}  // namespace platform
