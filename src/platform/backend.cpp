#include "platform/backend.h"

namespace platform {

namespace {
Backend* current = nullptr;

bool isInsKey(uint16_t word) {
    const uint8_t scan = word >> 8;
    // Ins, Ctrl-Ins and Alt-Ins; Shift-Ins reports the plain scan code.
    return (scan == 0x52 || scan == 0x92 || scan == 0xA2) && (word & 0xFF) != '0';
}
}  // namespace

void Backend::acceptKey(KeyStroke key) {
    keyboardFlags = static_cast<uint8_t>((keyboardFlags & 0xF0) | (key.modifiers & 0x0F));
    if (isInsKey(key.word)) keyboardFlags ^= kInsertActive;
    keyBuffer.push_back(key);
}

Backend& backend() {
    return *current;
}
void setBackend(Backend* b) {
    current = b;
}

}  // namespace platform
