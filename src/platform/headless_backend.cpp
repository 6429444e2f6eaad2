/*
 * Carries out the backend's calls in memory so tests can drive the program. Each present copies
 * the cells into shown, and sounds and child runs are logged against a millisecond clock that only
 * delay and advanceClock move. Script methods only queue closures. readInput with a positive
 * timeout pops and runs one of them, so each key or click arrives when the program blocks. delay
 * and runChild present the current video first.
 */
#include "platform/headless_backend.h"

#include "platform/bios_keys.h"
#include "platform/cp437.h"
#include "platform/pc_speaker.h"

namespace platform {

HeadlessBackend::HeadlessBackend(int rows, bool colour, bool withMouse)
    : rows_(rows), colour_(colour) {
    mouse.present = withMouse;
    // rows x 80 cells of two bytes each (character, attribute), all zero until the first present.
    shown.assign(static_cast<size_t>(rows) * 80 * 2, 0);
}

void HeadlessBackend::present(const uint8_t* cells) {
    rememberVideo(cells);
    shown.assign(cells, cells + shown.size());
    ++presents;
}

void HeadlessBackend::setCursor(int type, int column, int row) {
    cursorType = type;
    cursorColumn = column;
    cursorRow = row;
}

void HeadlessBackend::readInput(int timeoutMs) {
    // A poll sees only what is already in the buffer; the script is typed only
    // while the program really waits.
    if (timeoutMs <= 0) {
        ++polls;
        return;
    }
    ++waits;
    if (script_.empty()) throw ScriptExhausted();
    // Taken out of the queue before it runs, so a step that queues further steps adds them after
    // the rest of the script.
    auto action = std::move(script_.front());
    script_.pop_front();
    action();
}

LocalTime HeadlessBackend::localTime() {
    LocalTime t = startTime;
    // Milliseconds are truncated to whole seconds; from 14:30:00 with clock_ at 90500 this gives
    // 52290 seconds, which reads back as 14:31:30.
    uint64_t seconds = t.second + t.minute * 60ull + t.hour * 3600ull + clock_ / 1000;
    t.second = seconds % 60;
    t.minute = seconds / 60 % 60;
    t.hour = seconds / 3600 % 24;
    // Tests do not run across midnight; the day stays.
    return t;
}

void HeadlessBackend::giveBackTerminal() {
    ++giveBacks;
    if (clearsOnGiveBack) userScreen.clear();
}

void HeadlessBackend::delay(int ms) {
    if (ms <= 0) return;
    if (video()) present(video());  // the user looks at the screen meanwhile
    clock_ += static_cast<uint64_t>(ms);
}

void HeadlessBackend::sound(int hz) {
    if (!pcSpeakerCanSound(hz)) return;  // the tone before goes on, as the timer's does
    // Closes the running tone first, so it is logged with its length before the new one starts at
    // the current clock.
    noSound();
    soundHz_ = pcSpeakerRequest(hz);
    soundStart_ = clock_;
}

void HeadlessBackend::noSound() {
    // A duration is the clock time between sound and noSound, so only delays or advanceClock give
    // it length; silence (0) logs nothing.
    if (soundHz_ != 0) tones.push_back({soundHz_, soundStart_, clock_ - soundStart_});
    soundHz_ = 0;
}

int HeadlessBackend::runChild(const std::string& program,
                              const std::vector<std::string>& arguments) {
    if (video()) present(video());
    children.push_back({program, arguments});
    return childStatus;
}

void HeadlessBackend::key(uint16_t word, uint8_t modifiers) {
    script_.emplace_back([this, word, modifiers] { acceptKey({word, modifiers}); });
}

void HeadlessBackend::keys(std::initializer_list<uint16_t> words) {
    for (uint16_t w : words) key(w);
}

void HeadlessBackend::text(const std::string& cp437) {
    for (unsigned char c : cp437) {
        const uint8_t mods = isShiftedChar(c) ? kLeftShift : 0;
        key(keyWordForChar(c), mods);
    }
}

void HeadlessBackend::click(int column, int row, uint16_t buttons) {
    script_.emplace_back(
        [this, column, row, buttons] { acceptButton(buttons, true, column, row); });
}

void HeadlessBackend::release() {
    script_.emplace_back([this] { releaseNow(); });
}

void HeadlessBackend::quickClick(int column, int row, uint16_t buttons) {
    script_.emplace_back([this, column, row, buttons] {
        acceptButton(buttons, true, column, row);
        releaseNow();
    });
}

void HeadlessBackend::pressNow(int column, int row, uint16_t buttons) {
    mouse.buttons = buttons;
    // Eight units per cell, as the driver reports positions; releaseNow divides them back to a
    // cell.
    mouse.x = column * 8;
    mouse.y = row * 8;
}

void HeadlessBackend::releaseNow() {
    acceptButton(mouse.buttons, false, mouse.x / 8, mouse.y / 8);
}

void HeadlessBackend::step(std::function<void()> action) {
    script_.push_back(std::move(action));
}

std::string HeadlessBackend::shownRow(int row) const {
    std::string out;
    for (int c = 0; c < 80; ++c)
        appendUtf8(out, cp437ToUnicode(shown[static_cast<size_t>(row * 80 + c) * 2]));
    return out;
}

}  // namespace platform
