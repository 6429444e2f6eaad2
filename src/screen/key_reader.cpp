#include "screen/key_reader.h"

#include <list>
#include <new>

#include "platform/backend.h"
#include "screen/screen_model.h"

uint8_t lastChar = 0;
uint8_t lastScan = 0;
uint8_t pending = 0;

uint8_t leftButton = 0;
uint8_t middleButton = 0;
uint8_t extraButton = 0;
int16_t mouseX = 0;
int16_t mouseY = 0;
int16_t mouseColumn = 0;
int16_t mouseRow = 0;
uint8_t keyWaiting = 0;
uint16_t mousePresent = 0;

namespace {

struct QueuedInput {
    const uint8_t* bytes;
    uint16_t length;
    uint16_t position;
    QueuedInput* next;
};

struct KeyBinding {
    uint8_t enabled;
    uint8_t character;
    uint8_t scanCode;
    KeyHandler handler;
};

QueuedInput* queueTop = nullptr;
// The last pollMouse reported a queued click, which came before every waiting key.
bool clickReported = false;
// The buttons that make an event: left, middle and the extra one, never the right.
constexpr uint16_t kClickButtons = 0x01 | 0x04 | 0x08;
// Ring order is list order. A handler may add or remove bindings: list iterators
// of other entries stay valid, and the walk ends once a handler has run.
std::list<KeyBinding> bindings;
void (*idleHook)() = nullptr;
uint8_t idleHookOn = 0;
int bindingDepth = 0;

uint8_t takeQueuedByte() {
    QueuedInput* node = queueTop;
    const uint8_t byte = node->bytes[node->position++];
    if (node->position >= node->length) {
        queueTop = node->next;
        delete node;
    }
    return byte;
}

void matchBindings() {
    for (KeyBinding& binding : bindings) {
        if (binding.enabled && binding.character == lastChar && binding.scanCode == lastScan) {
            pending = 0;
            // Counted down however the handler ends: the end of the program leaves by
            // an exception in the tests.
            struct Depth {
                Depth() { ++bindingDepth; }
                ~Depth() { --bindingDepth; }
            } depth;
            binding.handler();
            return;
        }
    }
}

KeyBinding* findBinding(uint8_t character, uint8_t scanCode) {
    for (KeyBinding& binding : bindings)
        if (binding.character == character && binding.scanCode == scanCode) return &binding;
    return nullptr;
}

// The driver counts 8 x 8 pixels to a cell in every text mode, the monochrome mode 7
// included; testing the pixels there would put every click in the wrong place.
bool cellPositions() {
    return isColourTextMode() || getTextInfo().mode == 7;
}

}  // namespace

void waitForInput() {
    presentScreen();
    platform::backend().readInput(1000);
}

KeyCode readKey() {
    if (pending) {
        pending = 0;
        return lastScan;
    }
    for (;;) {
        if (queueTop) {
            lastChar = takeQueuedByte();
            if (lastChar == 0) {
                // An extended key is queued as 0 and its scan code; a lone 0 at the
                // end of a string reads as scan code 0.
                lastScan = queueTop ? takeQueuedByte() : 0;
                pending = 2;
            } else {
                pending = 1;
            }
            matchBindings();
        } else if (pollMouse() == 0) {
            if (idleHookOn && idleHook) idleHook();
            waitForInput();
            continue;
        } else if (clickReported) {
            // Taken as it came, before the keys that came after it.
            platform::backend().takeClick();
            lastChar = 255;
            pending = 1;
        } else if (keyWaiting) {
            const uint16_t word = platform::backend().takeKey().word;
            lastChar = static_cast<uint8_t>(word & 0xFF);
            if (lastChar == 0) {
                lastScan = static_cast<uint8_t>(word >> 8);
                pending = 2;
            } else {
                pending = 1;
            }
            matchBindings();
        } else {
            lastChar = 255;
            pending = 1;
        }
        if (pending) break;
    }
    --pending;
    return lastChar;
}

int pushInput(const uint8_t* bytes, uint16_t length) {
    if (length == 0) return 0;
    auto* node = new (std::nothrow) QueuedInput{bytes, length, 0, queueTop};
    if (!node) return 0;
    queueTop = node;
    return 1;
}

int pushInput(const char* bytes, uint16_t length) {
    return pushInput(reinterpret_cast<const uint8_t*>(bytes), length);
}

void setIdleHook(void (*hook)()) {
    idleHook = hook;
    idleHookOn = 1;
}

void waitForAnyKey() {
    if (readKey() == 0) readKey();
}

void flushInput() {
    platform::Backend& b = platform::backend();
    for (;;) {
        b.dropInput();
        if (pollMouse() == 0) return;
        // A button is still down (or a key came in meanwhile): wait for the release
        // instead of spinning.
        if (leftButton || middleButton || extraButton) waitForInput();
    }
}

int pollMouse() {
    platform::Backend& b = platform::backend();
    b.readInput(0);
    keyWaiting = b.keyWaiting() ? 1 : 0;
    clickReported = false;
    if (mousePresent) {
        // A press of the right button alone is no event.
        while (b.clickFirst() && !(b.waitingClicks().front().buttons & kClickButtons))
            b.takeClick();
        // A queued click is reported as the driver stood at its press, even when the
        // button has been let go since; otherwise the driver as it stands now.
        const platform::MouseDriver& driver = b.mouseDriver();
        platform::MouseClick state{driver.buttons, driver.x, driver.y, 0};
        if (b.clickFirst()) {
            state = b.waitingClicks().front();
            clickReported = true;
        }
        leftButton = state.buttons & 1;
        middleButton = (state.buttons >> 2) & 1;
        extraButton = (state.buttons >> 3) & 1;
        mouseX = static_cast<int16_t>(state.x);
        mouseY = static_cast<int16_t>(state.y);
        mouseColumn = static_cast<int16_t>(state.x >> 3);
        mouseRow = static_cast<int16_t>(state.y >> 3);
    } else {
        leftButton = middleButton = extraButton = 0;
    }
    return leftButton + middleButton + extraButton + keyWaiting;
}

int mouseIn(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    const int16_t x = cellPositions() ? mouseColumn : mouseX;
    const int16_t y = cellPositions() ? mouseRow : mouseY;
    return x >= left && x <= right && y >= top && y <= bottom ? 1 : 0;
}

void mouseReset() {
    mousePresent = platform::backend().mouseDriver().present ? 0xFFFF : 0;
    if (!mousePresent) {
        leftButton = middleButton = extraButton = 0;
        mouseX = mouseY = mouseColumn = mouseRow = 0;
    }
}

// The terminal reports only cells inside itself, so the pointer needs no limits.
void mouseSetColumnRange(int16_t, int16_t) {}
void mouseSetRowRange(int16_t, int16_t) {}
// The terminal draws its own pointer.
void mouseShow() {}
void mouseHide() {}

int addKeyBinding(uint8_t character, uint8_t scanCode, KeyHandler handler) {
    bindings.push_back({0, character, scanCode, handler});
    return 1;
}

int removeKeyBinding(uint8_t character, uint8_t scanCode) {
    for (auto it = bindings.begin(); it != bindings.end(); ++it) {
        if (it->character == character && it->scanCode == scanCode) {
            bindings.erase(it);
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
    return bindingDepth;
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
    while (queueTop) {
        QueuedInput* next = queueTop->next;
        delete queueTop;
        queueTop = next;
    }
    bindings.clear();
    idleHook = nullptr;
    idleHookOn = 0;
    bindingDepth = 0;
    lastChar = lastScan = pending = 0;
    clickReported = false;
    leftButton = middleButton = extraButton = keyWaiting = 0;
    mouseX = mouseY = mouseColumn = mouseRow = 0;
    mousePresent = 0;
}
