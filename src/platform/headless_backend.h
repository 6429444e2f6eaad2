// A machine in memory: the tests run the whole program on it. Keys and mouse
// events come from a script that is read one step each time the program waits for
// input; the clock moves only when the program delays or the test moves it.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

// Thrown when the program waits for input and the script has nothing left, so a
// test that forgot a key fails at once instead of hanging.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("the program waits for a key and the script has none") {}
};

struct Tone {
    int hz;             // as the 16-bit timer request reads it
    uint64_t start;     // ms on the headless clock
    uint64_t duration;  // ms
};

struct ChildRun {
    std::string program;
    std::vector<std::string> arguments;
};

class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(int rows = 25, bool colour = true, bool withMouse = false);

    int rows() const override { return rows_; }
    bool colourDisplay() const override { return colour_; }
    void present(const uint8_t* cells) override;
    void setCursor(int type, int column, int row) override;
    void readInput(int timeoutMs) override;
    uint64_t milliseconds() override { return clock_; }
    LocalTime localTime() override;
    void delay(int ms) override;
    uint64_t freeMemory() override { return freeMemoryBytes; }
    void sound(int hz) override;
    void noSound() override;
    void printOnUserScreen(const std::string& text) override { userScreen += text; }
    void takeTerminal() override { ++takes; }
    void giveBackTerminal() override;
    bool givingBackClears() const override { return clearsOnGiveBack; }
    int runChild(const std::string& program, const std::vector<std::string>& arguments) override;

    // ---- script ----------------------------------------------------------------
    // Each step runs when the program next blocks waiting for input.
    void key(uint16_t word, uint8_t modifiers = 0);
    void keys(std::initializer_list<uint16_t> words);
    void text(const std::string& cp437);  // printable characters with their scan codes
    void click(int column, int row, uint16_t buttons = 1);  // press at a cell...
    void release();                                         // ...and let go
    // Press and release in one piece, as a quick click or a tap arrives.
    void quickClick(int column, int row, uint16_t buttons = 1);
    void step(std::function<void()> action);  // a check or a change between keys
    bool scriptEmpty() const { return script_.empty(); }

    // A key in the BIOS buffer right now, as if typed before the program looked.
    void typeAhead(uint16_t word, uint8_t modifiers = 0) { acceptKey({word, modifiers}); }
    // A button held down at a cell right now, as the driver reports it; no press is
    // queued, so it reads as a held button. And every button let go right now.
    void pressNow(int column, int row, uint16_t buttons = 1);
    void releaseNow();
    // The shift-state byte as a test starts from it.
    using Backend::setKeyboardFlags;
    void advanceClock(uint64_t ms) { clock_ += ms; }

    // ---- what the program did ------------------------------------------------------
    std::vector<uint8_t> shown;  // the cells as last presented
    int presents = 0;
    int cursorType = 0;
    int cursorColumn = 0;
    int cursorRow = 0;
    std::vector<Tone> tones;
    std::vector<ChildRun> children;
    int childStatus = 0;  // what runChild answers
    std::string userScreen;
    int takes = 0;
    int giveBacks = 0;
    // As a terminal without a second screen: each give-back clears userScreen.
    bool clearsOnGiveBack = false;
    int waits = 0;  // blocking waits for input
    int polls = 0;  // reads of only what is there already (no wait)
    uint64_t freeMemoryBytes = uint64_t{600} * 1024;
    LocalTime startTime{2026, 12, 13, 14, 30, 0};

    // The text of a presented row (0-based) in UTF-8, trailing blanks kept.
    std::string shownRow(int row) const;

  private:
    int rows_;
    bool colour_;
    uint64_t clock_ = 0;
    int soundHz_ = 0;
    uint64_t soundStart_ = 0;
    std::deque<std::function<void()>> script_;
};

}  // namespace platform
