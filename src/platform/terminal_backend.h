// The backend the program runs on: a real terminal, described by terminfo. Output
// is built by FrameWriter from the cells that changed, each frame in one write;
// input is read raw from the terminal and decoded by KeyDecoder.
#pragma once

#include <termios.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/key_decoder.h"

namespace platform {

class FrameWriter;
class PcSpeaker;

class TerminalBackend : public Backend {
  public:
    struct Size {
        int columns = 0;
        int rows = 0;
    };

    // The size of the terminal on fd, or 0 x 0 when fd is not a terminal.
    static Size terminalSize(int fd = 1);
    // Empty when the program can run on the terminal of inFd and outFd; otherwise the
    // one-line reason to print before ending with status 2 (too small, not a
    // terminal, an unknown terminal type).
    static std::string startProblem(int inFd = 0, int outFd = 1);

    // Reads the geometry and what the terminal can do; takes nothing yet.
    // Pre: startProblem() is empty for the same descriptors.
    explicit TerminalBackend(int inFd = 0, int outFd = 1);
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    int rows() const override { return rows_; }
    bool colourDisplay() const override { return colour_; }
    void present(const uint8_t* cells) override;
    void setCursor(int type, int column, int row) override;
    void readInput(int timeoutMs) override;
    uint64_t milliseconds() override;
    LocalTime localTime() override;
    void delay(int ms) override;
    uint64_t freeMemory() override;
    void sound(int hz) override;
    void noSound() override;
    void printOnUserScreen(const std::string& text) override;
    void takeTerminal() override;
    void giveBackTerminal() override;
    bool givingBackClears() const override;
    int runChild(const std::string& program, const std::vector<std::string>& arguments) override;

  private:
    void setUpOutput();
    bool deliver(const std::vector<DecodedInput>& inputs);
    void serveSignals();
    bool windowTooSmall() const;
    void showSizeNotice();
    void fitWindow();
    [[noreturn]] void terminate(int sig);
    void writeOut(const std::string& bytes);

    int inFd_;
    int outFd_;
    int rows_ = 25;
    bool colour_ = true;
    int terminalColours_ = 8;    // colours the terminal has (8 or 16 or more)
    bool mouseCapable_ = false;  // the terminal reports mouse buttons
    bool utf8_ = false;          // the locale's character set is UTF-8

    std::unique_ptr<FrameWriter> writer_;  // made on the first takeTerminal
    std::string frame_;                    // the bytes of one frame, kept for its capacity
    bool taken_ = false;
    bool haveShellModes_ = false;
    struct termios shellModes_ = {};    // as the terminal was before the first take
    struct termios programModes_ = {};  // raw, as the program reads keys
    std::string enterScreen_;           // the alternate screen (and the line set made ready)
    std::string leaveScreen_;           // back to the normal screen
    std::string takeModes_;             // the key and mouse modes asked for on taking the terminal
    std::string giveModes_;             // what undoes each of them
    std::string clearOnGiveBack_;       // the clear command, where there is no alternate screen
    std::string resetBytes_;            // what a fatal signal writes to give the screen back
    std::string sgr0_, cnorm_, civis_, cup_, clear_;

    std::vector<uint8_t> shown_;  // cells as last presented
    bool tooSmall_ = false;       // the window cannot hold the screen: only a notice shows

    int cursorType_ = 0;
    int cursorColumn_ = 0;
    int cursorRow_ = 0;

    KeyDecoder decoder_;
    std::unique_ptr<PcSpeaker> speaker_;
    uint64_t memoryReadAt_ = 0;
    uint64_t memoryBytes_ = 0;
    bool memoryRead_ = false;
    int meminfoFd_ = -1;
    std::time_t localTimeOf_ = -1;  // the second localTime_ was worked out for
    LocalTime localTime_;
};

}  // namespace platform
