// The machine under the program: what DOS, the BIOS, the video adapter, the mouse
// driver and the speaker gave the original, behind one interface with a terminal
// implementation (terminfo strings and a frame writer of its own) and a headless
// one (memory only, for the tests).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace platform {

// Bits of the BIOS shift-state byte (0040:0017).
enum : uint8_t {
    kRightShift = 0x01,
    kLeftShift = 0x02,
    kCtrlDown = 0x04,
    kAltDown = 0x08,
    kInsertActive = 0x80,
};

// One key as INT 16h reports it: scan code in the high byte, character in the low
// byte, with the modifiers (bits 0-3 of the shift-state byte) held when it came.
struct KeyStroke {
    uint16_t word = 0;
    uint8_t modifiers = 0;
    bool operator==(const KeyStroke&) const = default;
};

// The mouse driver as INT 33h function 3 reports it. Positions are in "pixels",
// 8 x 8 to a text cell, as a DOS driver gives them in text modes.
struct MouseDriver {
    bool present = false;  // a driver is installed (reset returns FFFFh)
    uint16_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle, bit 3 extra
    int x = 0;
    int y = 0;
};

// A button press waiting for the key reader, in its order with the keys.
struct MouseClick {
    uint16_t buttons = 0;  // the buttons down once it was pressed, as MouseDriver
    int x = 0;             // where it was pressed, in driver pixels
    int y = 0;
    size_t keysAhead = 0;  // keys in the buffer that came before it
};

struct LocalTime {
    int year = 0;  // full year, e.g. 2026
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class Backend {
  public:
    virtual ~Backend() = default;

    // ---- video ---------------------------------------------------------------
    // Geometry is fixed when the backend is made: 80 columns, 24..60 rows.
    virtual int rows() const = 0;
    int columns() const { return 80; }
    // A colour adapter (text mode 3), as opposed to a monochrome one.
    virtual bool colourDisplay() const = 0;
    // Shows the video buffer: rows() x columns() pairs of code-page-437 byte and
    // attribute. Only what changed since the last present reaches the display.
    // The cells must stay valid: the backend shows them again by itself before a
    // blocking delay, before a child and when it takes the terminal back, so that
    // what the user sees then is the buffer as it is, not as last presented.
    virtual void present(const uint8_t* cells) = 0;
    // Cursor type 0 hides the cursor, 2 shows it at the 0-based cell, from the next
    // present on.
    virtual void setCursor(int type, int column, int row) = 0;

    // ---- keyboard and mouse --------------------------------------------------
    // Takes what the user has sent. With timeoutMs 0 it only reads what is already
    // there; otherwise it blocks until input arrives or timeoutMs has passed.
    // Decoded keys go into the keyboard buffer (acceptKey), mouse reports update
    // the driver state.
    virtual void readInput(int timeoutMs) = 0;

    // ---- clock and memory ----------------------------------------------------
    virtual uint64_t milliseconds() = 0;  // monotonic
    virtual LocalTime localTime() = 0;
    virtual void delay(int ms) = 0;
    virtual uint64_t freeMemory() = 0;  // bytes the program could still get

    // ---- speaker -------------------------------------------------------------
    virtual void sound(int hz) = 0;
    virtual void noSound() = 0;

    // ---- the user's own screen and child processes ---------------------------
    // Text on the user's normal screen (the "DOS screen"): the banner before the
    // program takes the terminal, the closing text after it gives it back.
    virtual void printOnUserScreen(const std::string& text) = 0;
    // Takes the terminal for the program (alternate screen, raw input) and gives
    // it back (normal screen, normal modes, cursor shown). Both may be repeated.
    virtual void takeTerminal() = 0;
    virtual void giveBackTerminal() = 0;
    // Whether giving the terminal back clears the user's screen (a terminal without
    // a second screen): what was printed on it before is gone.
    virtual bool givingBackClears() const { return false; }
    // Runs a program with the terminal given back; returns its exit status, or
    // -1 when it could not be started.
    virtual int runChild(const std::string& program, const std::vector<std::string>& arguments) = 0;

    // ---- BIOS data shared by both backends -------------------------------------
    // The keyboard buffer, the shift-state byte and the mouse driver's state are
    // the backend's: the program reads them and takes keys through these
    // operations, and never changes them otherwise.

    // Puts a key into the BIOS buffer as the keyboard interrupt would: the shift
    // bits follow the key's modifiers, and every Ins key flips the Insert bit.
    void acceptKey(KeyStroke key);
    // Takes the oldest key from the buffer. The shift bits become that key's own, so
    // keys decoded in one read (a paste, a held Shift-Down) are not seen with the
    // modifiers of the last one; the Insert bit stays. Pre: keyWaiting().
    // A click queued before that key is passed over: whoever takes keys straight
    // from the buffer (the scan-code viewer) does without the mouse.
    KeyStroke takeKey();
    bool keyWaiting() const { return !keyBuffer_.empty(); }
    // The keys in the buffer, oldest first.
    const std::deque<KeyStroke>& waitingKeys() const { return keyBuffer_; }
    // Takes the first key with that word out of the buffer, wherever it waits; false
    // when there is none. The clicks keep their places among the other keys, and the
    // shift bits stay: the key is not read.
    bool removeKey(uint16_t word);
    // The shift-state byte: bits 0-1 Shift, 2 Ctrl, 3 Alt, 7 Insert.
    uint8_t keyboardFlags() const { return keyboardFlags_; }
    // For an Ins key that did something else than switch between inserting and
    // overwriting: the Insert bit goes back to what it was before that key. Only the
    // last key taken counts, and only once; after any other key nothing changes.
    void undoInsertToggle();

    // A button goes down or up at a 0-based cell, as the mouse reports it. The driver
    // state follows, and a press is also queued as a click: a press and its release
    // that arrive together (a quick click, a touchpad tap) are still one click, at
    // the press's cell, and keys and clicks are read in the order they came.
    void acceptButton(uint16_t bits, bool pressed, int column, int row);
    // The mouse driver as INT 33h function 3 reports it.
    const MouseDriver& mouseDriver() const { return mouse; }
    // A click waits, and it came before every key in the buffer.
    bool clickFirst() const { return !clicks_.empty() && clicks_.front().keysAhead == 0; }
    // The presses not yet read, oldest first.
    const std::deque<MouseClick>& waitingClicks() const { return clicks_; }
    // Pre: waitingClicks() is not empty.
    MouseClick takeClick();
    // Empties the keyboard buffer and the queued clicks.
    void dropInput();

  protected:
    // The video buffer as the program last presented it, for presenting on its own.
    void rememberVideo(const uint8_t* cells) { video_ = cells; }
    const uint8_t* video() const { return video_; }
    // For a machine that starts in a known state (the headless one in tests).
    void setKeyboardFlags(uint8_t flags) { keyboardFlags_ = flags; }

    // Kept by the backend from what the terminal (or the test script) reports.
    MouseDriver mouse;

  private:
    const uint8_t* video_ = nullptr;
    std::deque<KeyStroke> keyBuffer_;  // the BIOS keyboard buffer
    std::deque<MouseClick> clicks_;    // presses not yet read, oldest first
    uint8_t keyboardFlags_ = 0;        // the shift-state byte
    bool insToggleUndoable_ = false;   // the last key taken was an Ins that flipped the bit
};

// The backend the program runs on. Not owned; set before anything draws or reads.
Backend& backend();
void setBackend(Backend* b);

}  // namespace platform
