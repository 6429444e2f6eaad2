#include "screen/key_reader.h"

#include <list>
#include <new>
#include <vector>

#include "platform/backend.h"
#include "screen/screen_model.h"

namespace screen {

namespace {

// One string pushed with pushInput: the caller's bytes, not copied.
struct QueuedInput {
    const uint8_t* bytes;
    uint16_t length;
    uint16_t position;  // the next byte to deliver
};

struct KeyBinding {
    uint8_t enabled;
    uint8_t character;
    uint8_t scanCode;
    KeyHandler handler;
};

// The buttons that make an event: left, middle and the extra one, never the right.
constexpr uint16_t kClickButtons = 0x01 | 0x04 | 0x08;

// Everything the reader keeps between two reads.
struct KeyReader {
    InputState registers;
    // The strings pushed and not read yet, the last pushed at the back: it is read
    // first, and its bytes in order.
    std::vector<QueuedInput> queue;
    // The last pollMouse reported a queued click, which came before every waiting key.
    bool clickReported = false;
    // Ring order is list order. A handler may add or remove bindings: list iterators
    // of other entries stay valid, and the walk ends once a handler has run.
    std::list<KeyBinding> bindings;
    void (*idleHook)() = nullptr;
    uint8_t idleHookOn = 0;
    int bindingDepth = 0;
};

// The one reader: every screen reads the one keyboard and the one mouse. Emptied by
// resetKeyReader.
KeyReader reader;

uint8_t takeQueuedByte() {
    QueuedInput& top = reader.queue.back();
    const uint8_t byte = top.bytes[top.position++];
    if (top.position >= top.length) reader.queue.pop_back();
    return byte;
}

void matchBindings() {
    InputState& in = reader.registers;
    for (KeyBinding& binding : reader.bindings) {
        if (binding.enabled && binding.character == in.lastChar &&
            binding.scanCode == in.lastScan) {
            in.pending = 0;
            // Counted down however the handler ends: Alt-X leaves by an exception
            // that unwinds to the main routine.
            struct Depth {
                Depth() { ++reader.bindingDepth; }
                ~Depth() { --reader.bindingDepth; }
            } depth;
            binding.handler();
            return;
        }
    }
}

KeyBinding* findBinding(uint8_t character, uint8_t scanCode) {
    for (KeyBinding& binding : reader.bindings)
        if (binding.character == character && binding.scanCode == scanCode) return &binding;
    return nullptr;
}

// The driver counts 8 x 8 pixels to a cell in every text mode, the monochrome mode 7
// included; testing the pixels there would put every click in the wrong place.
bool cellPositions() {
    return isColourTextMode() || getTextInfo().mode == 7;
}

// pollMouse without reading the terminal: the driver's state and the keyboard buffer
// as the last read left them.
int latchInput();

// A key taken from the queue or the keyboard: an extended one leaves its scan code
// to deliver after its 0.
void takeKey(uint8_t character, uint8_t scanCode) {
    InputState& in = reader.registers;
    in.lastChar = character;
    in.lastWasClick = false;
    if (character == keys::kCharExtended) {
        in.lastScan = scanCode;
        in.pending = 2;
    } else {
        in.pending = 1;
    }
    matchBindings();
}

void takeClick() {
    InputState& in = reader.registers;
    in.lastChar = keys::kCharMouseClick;
    in.lastWasClick = true;
    in.pending = 1;
}

// Waits for the next key or click that no binding takes, and leaves it in the
// registers with the bytes still to deliver in pending.
void takeInput() {
    InputState& in = reader.registers;
    for (;;) {
        if (!reader.queue.empty()) {
            const uint8_t character = takeQueuedByte();
            // An extended key is queued as 0 and its scan code; a lone 0 at the end of
            // a string reads as scan code 0.
            const bool extended = character == keys::kCharExtended;
            takeKey(character, extended && !reader.queue.empty() ? takeQueuedByte() : 0);
        } else if ((platform::backend().mouseDriver().buttons ? pollMouse() : latchInput()) == 0) {
            // The terminal is read only by the wait: a key typed ahead is found there
            // at once, and one decoded with others in an earlier read is in the buffer
            // already. Only while a button is held, which reads as a click without a
            // wait, is the terminal looked at each time, for the release.
            if (reader.idleHookOn && reader.idleHook) reader.idleHook();
            waitForInput();
            continue;
        } else if (reader.clickReported) {
            // Taken as it came, before the keys that came after it.
            platform::backend().takeClick();
            takeClick();
        } else if (in.keyWaiting) {
            const uint16_t word = platform::backend().takeKey().word;
            takeKey(static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8));
        } else {
            // A button held down reads as a click again and again.
            takeClick();
        }
        if (in.pending) return;
    }
}

// The key or click the registers hold.
InputEvent heldEvent() {
    const InputState& in = reader.registers;
    InputEvent event;
    if (in.lastWasClick) {
        event.kind = InputEvent::Kind::kClick;
        event.column = in.mouse.column;
        event.row = in.mouse.row;
    } else {
        event.character = in.lastChar;
        if (in.lastChar == keys::kCharExtended) event.scanCode = in.lastScan;
    }
    return event;
}

}  // namespace

const InputState& inputState() {
    return reader.registers;
}

bool mouseButtonDown() {
    const MouseState& mouse = reader.registers.mouse;
    return mouse.leftButton || mouse.middleButton || mouse.extraButton;
}

void waitForInput() {
    presentScreen();
    platform::backend().readInput(1000);
}

InputEvent readEvent() {
    InputState& in = reader.registers;
    if (in.pending) {
        // The scan code of an extended key readKey has begun.
        in.pending = 0;
        InputEvent rest;
        rest.scanCode = in.lastScan;
        return rest;
    }
    takeInput();
    in.pending = 0;
    return heldEvent();
}

KeyCode readKey() {
    InputState& in = reader.registers;
    if (in.pending) {
        in.pending = 0;
        return in.lastScan;
    }
    takeInput();
    --in.pending;
    return in.lastChar;
}

int pushInput(const uint8_t* bytes, uint16_t length) {
    if (length == 0) return 0;
    try {
        reader.queue.push_back({bytes, length, 0});
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int pushInput(const char* bytes, uint16_t length) {
    return pushInput(reinterpret_cast<const uint8_t*>(bytes), length);
}

void setIdleHook(void (*hook)()) {
    reader.idleHook = hook;
    reader.idleHookOn = 1;
}

void waitForAnyKey() {
    readEvent();
}

void flushInput() {
    platform::Backend& b = platform::backend();
    for (;;) {
        b.dropInput();
        if (pollMouse() == 0) return;
        // A button is still down (or a key came in meanwhile): wait for the release
        // instead of spinning.
        if (mouseButtonDown()) waitForInput();
    }
}

int pollMouse() {
    platform::backend().readInput(0);
    return latchInput();
}

namespace {

// pollMouse without reading the terminal: the driver's state and the keyboard buffer
// as the last read left them.
int latchInput() {
    platform::Backend& b = platform::backend();
    InputState& in = reader.registers;
    MouseState& mouse = in.mouse;
    in.keyWaiting = b.keyWaiting() ? 1 : 0;
    reader.clickReported = false;
    if (in.mousePresent) {
        // A press of the right button alone is no event.
        while (b.clickFirst() && !(b.waitingClicks().front().buttons & kClickButtons))
            b.takeClick();
        // A queued click is reported as the driver stood at its press, even when the
        // button has been let go since; otherwise the driver as it stands now.
        const platform::MouseDriver& driver = b.mouseDriver();
        platform::MouseClick state{driver.buttons, driver.x, driver.y, 0};
        if (b.clickFirst()) {
            state = b.waitingClicks().front();
            reader.clickReported = true;
        }
        mouse.leftButton = state.buttons & 1;
        mouse.middleButton = (state.buttons >> 2) & 1;
        mouse.extraButton = (state.buttons >> 3) & 1;
        mouse.x = static_cast<int16_t>(state.x);
        mouse.y = static_cast<int16_t>(state.y);
        mouse.column = static_cast<int16_t>(state.x >> 3);
        mouse.row = static_cast<int16_t>(state.y >> 3);
    } else {
        mouse.leftButton = mouse.middleButton = mouse.extraButton = 0;
    }
    return mouse.leftButton + mouse.middleButton + mouse.extraButton + in.keyWaiting;
}

}  // namespace

int mouseIn(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    const MouseState& mouse = reader.registers.mouse;
    const int16_t x = cellPositions() ? mouse.column : mouse.x;
    const int16_t y = cellPositions() ? mouse.row : mouse.y;
    return x >= left && x <= right && y >= top && y <= bottom ? 1 : 0;
}

void mouseReset() {
    InputState& in = reader.registers;
    in.mousePresent = platform::backend().mouseDriver().present ? 0xFFFF : 0;
    if (!in.mousePresent) in.mouse = MouseState{};
}

// The terminal reports only cells inside itself, so the pointer needs no limits.
void mouseSetColumnRange(int16_t, int16_t) {}
void mouseSetRowRange(int16_t, int16_t) {}
// The terminal draws its own pointer.
void mouseShow() {}
void mouseHide() {}

int addKeyBinding(uint8_t character, uint8_t scanCode, KeyHandler handler) {
    reader.bindings.push_back({0, character, scanCode, handler});
    return 1;
}

int removeKeyBinding(uint8_t character, uint8_t scanCode) {
    for (auto it = reader.bindings.begin(); it != reader.bindings.end(); ++it) {
        if (it->character == character && it->scanCode == scanCode) {
            reader.bindings.erase(it);
            break;
        }
    }
    return 1;
}

int enableKeyBinding(uint8_t character, uint8_t scanCode) {
    if (KeyBinding* binding = findBinding(character, scanCode)) binding->enabled = 1;
    return 1;
}

int disableKeyBinding(uint8_t character, uint8_t scanCode) {
    if (KeyBinding* binding = findBinding(character, scanCode)) binding->enabled = 0;
    return 1;
}

int keyBindingDepth() {
    return reader.bindingDepth;
}

uint8_t keyboardFlags() {
    return platform::backend().keyboardFlags();
}

void undoInsertToggle() {
    platform::backend().undoInsertToggle();
}

bool withdrawTypedKey(uint16_t word) {
    platform::Backend& b = platform::backend();
    b.readInput(0);
    return b.removeKey(word);
}

uint16_t readBiosKeyWord() {
    platform::Backend& b = platform::backend();
    b.readInput(0);
    while (!b.keyWaiting()) waitForInput();
    return b.takeKey().word;
}

void resetKeyReader() {
    reader.queue.clear();
    reader.bindings.clear();
    reader.idleHook = nullptr;
    reader.idleHookOn = 0;
    reader.bindingDepth = 0;
    reader.clickReported = false;
    reader.registers = InputState{};
}

}  // namespace screen
