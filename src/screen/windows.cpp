#include "screen/windows.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/backend.h"
#include "screen/screen_model.h"

namespace screen {

const uint8_t doubleFrame[9] = {0xC9, 0xCD, 0xBB, 0xBA, 0xBC, 0xCD, 0xC8, 0xBA, 0x20};

namespace {
// Scratch space for the frame and the shadow strips of the one screen: room for
// the largest screen.
constexpr int kBoxCells = platform::kMaxColumns * platform::kMaxRows;
ScreenCell boxBuffer[kBoxCells];
// Dark grey on black: the shadow keeps the characters under it.
constexpr Attribute kShadow = makeAttribute(8, 0);

// Where each part of a frame sits in a FrameStyle.
enum FramePart {
    kTopLeft = 0,
    kTop = 1,
    kTopRight = 2,
    kRight = 3,
    kBottomRight = 4,
    kBottom = 5,
    kBottomLeft = 6,
    kLeft = 7,
    kFill = 8,
};

void shade(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (!saveRect(left, top, right, bottom, boxBuffer)) return;
    const int cells = (right - left + 1) * (bottom - top + 1);
    for (int i = 0; i < cells; ++i) boxBuffer[i].attribute = kShadow;
    restoreRect(left, top, right, bottom, boxBuffer);
}

// The frame character of row i, column j of an h x w box. In a box of one row the
// bottom edge wins over the top, in one of one column the right corners win over
// the left and the left side over the right, as they always have.
uint8_t frameCharacter(FrameStyle frame, int i, int j, int h, int w) {
    const bool first = j == 0, last = j == w - 1;
    if (i == h - 1) return frame[last ? kBottomRight : first ? kBottomLeft : kBottom];
    if (i == 0) return frame[last ? kTopRight : first ? kTopLeft : kTop];
    if (first) return frame[kLeft];
    if (last) return frame[kRight];
    return frame[kFill];
}

// The frame and its fill into boxBuffer, laid out as saveRect lays out a rectangle.
void buildBox(FrameStyle frame, int h, int w, Attribute attribute) {
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j)
            boxBuffer[i * w + j] = {frameCharacter(frame, i, j, h, w), attribute};
}
}  // namespace

Placement placedAt(Rect rect) {
    return [rect] { return rect; };
}

Placement aroundHalves(int left, int top, int right, int bottom) {
    return [=] {
        return Rect{static_cast<int16_t>(halfColumns + left), static_cast<int16_t>(halfRows + top),
                    static_cast<int16_t>(halfColumns + right),
                    static_cast<int16_t>(halfRows + bottom)};
    };
}

namespace {

// The text window a window's opening makes current: inside the frame, or the one row
// of a window one row high.
Rect openedInterior(const SavedWindowBlock& window) {
    if (!window.framed) return {window.left, window.top, window.right, window.bottom};
    if (window.top == window.bottom)
        return {static_cast<int16_t>(window.left + 1), window.top,
                static_cast<int16_t>(window.right - 1), window.bottom};
    return {static_cast<int16_t>(window.left + 1), static_cast<int16_t>(window.top + 1),
            static_cast<int16_t>(window.right - 1), static_cast<int16_t>(window.bottom - 1)};
}

// Global because the process has one screen: its windows, bottom to top, and what
// lies under them.
std::vector<SavedWindow> windowStack;
std::function<void()> backdropPainter;

// No window stands outside the screen: a frame asked for beyond an edge stands on
// that edge, so that it is drawn, and closing it puts back what it covered.
Rect onTheScreen(Rect rect) {
    rect.left = std::max<int16_t>(rect.left, 1);
    rect.top = std::max<int16_t>(rect.top, 1);
    rect.right = std::min<int16_t>(rect.right, screenColumns);
    rect.bottom = std::min<int16_t>(rect.bottom, screenRows);
    return rect;
}

// The window at its placement now: the covered cells saved, the shadow, the frame
// and its fill drawn, its interior the text window in its colours. The text window
// it replaces is the one current now.
void placeWindow(SavedWindowBlock& window) {
    const Rect previous = textWindow();
    const Rect r = onTheScreen(window.placement());
    const WindowLook& look = window.look;
    if (!window.framed) {
        // A layer covers what the program drew and leaves it: nothing is saved.
        window.left = r.left;
        window.top = r.top;
        window.right = window.savedRight = r.right;
        window.bottom = window.savedBottom = r.bottom;
        window.previous = previous;
        setWindow(r);
        return;
    }
    int16_t savedRight = r.right;
    int16_t savedBottom = r.bottom;
    if (look.shadow) {
        // Short of the last column: a window that ends in the last but one column
        // has no shadow on the right, as it always had on the 80-column screen.
        if (r.right < screenColumns - 1) savedRight = static_cast<int16_t>(r.right + 2);
        if (r.bottom < screenRows) savedBottom = static_cast<int16_t>(r.bottom + 1);
    }
    const int savedCells =
        std::max(0, savedRight - r.left + 1) * std::max(0, savedBottom - r.top + 1);
    window.cells.resize(static_cast<size_t>(savedCells) * sizeof(ScreenCell));
    saveRect(r.left, r.top, savedRight, savedBottom, window.cells.data());
    window.left = r.left;
    window.top = r.top;
    window.right = r.right;
    window.bottom = r.bottom;
    window.savedRight = savedRight;
    window.savedBottom = savedBottom;
    window.previous = previous;
    if (savedRight != r.right) shade(r.right + 1, r.top + 1, savedRight, savedBottom);
    if (savedBottom != r.bottom) shade(r.left + 2, savedBottom, r.right, savedBottom);

    const int h = r.bottom - r.top + 1;
    const int w = r.right - r.left + 1;
    const bool fits = h > 0 && w > 0 && h * w <= kBoxCells;
    if (fits) buildBox(look.frame, h, w, makeAttribute(look.foreground, look.background));
    setWindow(openedInterior(window));
    setTextColour(look.foreground);
    setTextBackground(look.background);
    // A frame larger than the scratch space is refused like one off the screen.
    if (fits) restoreRect(r.left, r.top, r.right, r.bottom, boxBuffer);
}

// Places the window, draws its inside and puts it on the stack.
SavedWindow openBlock(SavedWindowBlock* window) {
    if (!window) return nullptr;
    placeWindow(*window);
    windowStack.push_back(window);
    // A layer's inside is drawn by its owner now; the painter serves a change of size.
    if (window->painter && window->framed) {
        window->painter(window);
        // The inside may have moved the text window; the cursor stays where it drew.
        if (textWindow() != openedInterior(*window)) setWindow(openedInterior(*window));
    }
    return window;
}

}  // namespace

SavedWindow openWindow(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t foreground,
                       int16_t background, FrameStyle frame, int16_t shadow) {
    return openWindow(
        placedAt({left, top, right, bottom}),
        {.foreground = foreground, .background = background, .frame = frame, .shadow = shadow});
}

SavedWindow openWindow(const Placement& placement, const WindowLook& look, Painter painter) {
    auto* window = new (std::nothrow) SavedWindowBlock;
    if (!window) return nullptr;
    window->placement = placement;
    window->look = look;
    window->painter = std::move(painter);
    return openBlock(window);
}

SavedWindow openLayer(const Placement& placement, Painter painter) {
    auto* window = new (std::nothrow) SavedWindowBlock;
    if (!window) return nullptr;
    window->placement = placement;
    window->painter = std::move(painter);
    window->framed = false;
    return openBlock(window);
}

void closeWindow(SavedWindow window) {
    if (!window) return;
    setWindow(window->previous);
    if (window->framed)
        restoreRect(window->left, window->top, window->savedRight, window->savedBottom,
                    window->cells.data());
    std::erase(windowStack, window);
    delete window;
}

void forgetWindow(SavedWindow window) {
    if (!window) return;
    std::erase(windowStack, window);
    delete window;
}

void selectWindowInterior(SavedWindow window) {
    if (!window) return;
    if (!window->framed) {
        setWindow(openedInterior(*window));
        return;
    }
    const int d = window->top != window->savedBottom ? 1 : 0;
    setWindow(window->left + 1, window->top + d, window->savedRight - 1, window->savedBottom - d);
}

void drawWindowTitle(SavedWindow window, const char* title, int16_t foreground,
                     int16_t background) {
    if (!window) return;
    const TextInfo previous = getTextInfo();
    const int room = window->savedRight - window->left - 4;
    char buffer[platform::kMaxColumns + 1];
    std::strncpy(buffer, title, sizeof buffer - 1);
    buffer[sizeof buffer - 1] = '\0';
    const int length = static_cast<int>(std::strlen(title));
    if (length > room && room >= 0) buffer[room] = '\0';
    const int position = (room - length) / 2 + 2;
    setWindow(window->left + 1, window->top, window->savedRight, window->top);
    setTextColour(foreground);
    setTextBackground(background);
    gotoXY(static_cast<int16_t>(position), 1);
    writeFormatted("%s", buffer);
    setWindow(previous.windowLeft, previous.windowTop, previous.windowRight, previous.windowBottom);
}

WindowGuard& WindowGuard::operator=(WindowGuard&& other) noexcept {
    if (this != &other) {
        close();
        window_ = other.release();
    }
    return *this;
}

void WindowGuard::close() {
    closeWindow(window_);
    window_ = nullptr;
}

SavedWindow WindowGuard::release() {
    SavedWindow window = window_;
    window_ = nullptr;
    return window;
}

void setBackdropPainter(std::function<void()> painter) {
    backdropPainter = std::move(painter);
}

const std::vector<SavedWindow>& openWindows() {
    return windowStack;
}

namespace {

// Which window's interior (or layer) is the text window, -1 for none, as its opening
// made it or as selectWindowInterior makes it, and where the cursor stands in it.
struct TextWindowOwner {
    int index = -1;
    bool selected = false;  // as selectWindowInterior makes it
    int cursorColumn = 0;
    int cursorRow = 0;
};

// The interior selectWindowInterior makes current; the text window and the cursor
// stay as they are.
Rect selectedInterior(SavedWindow window) {
    const Rect saved = textWindow();
    int column = 0, row = 0;
    cursorCell(column, row);
    selectWindowInterior(window);
    const Rect interior = textWindow();
    setWindow(saved);
    setCursorCell(column, row);
    return interior;
}

TextWindowOwner findTextWindowOwner() {
    TextWindowOwner owner;
    const Rect current = textWindow();
    int column = 0, row = 0;
    cursorCell(column, row);
    for (int i = static_cast<int>(windowStack.size()) - 1; i >= 0; --i) {
        SavedWindow window = windowStack[static_cast<size_t>(i)];
        if (openedInterior(*window) == current || selectedInterior(window) == current) {
            owner.index = i;
            owner.selected = openedInterior(*window) != current;
            break;
        }
    }
    owner.cursorColumn = column - (current.left - 1);
    owner.cursorRow = row - (current.top - 1);
    return owner;
}

void selectOwner(const TextWindowOwner& owner) {
    if (owner.index >= 0 && owner.index < static_cast<int>(windowStack.size())) {
        SavedWindow window = windowStack[static_cast<size_t>(owner.index)];
        if (owner.selected)
            selectWindowInterior(window);
        else
            setWindow(openedInterior(*window));
    }
    const Rect r = textWindow();
    setCursorCell(std::clamp(r.left - 1 + owner.cursorColumn, r.left - 1, r.right - 1),
                  std::clamp(r.top - 1 + owner.cursorRow, r.top - 1, r.bottom - 1));
}

}  // namespace

Placement followTextWindow() {
    const TextWindowOwner owner = findTextWindowOwner();
    if (owner.index < 0) {
        const Rect current = textWindow();
        const bool whole = current == Rect{1, 1, screenColumns, screenRows};
        if (!whole) return placedAt(current);
        return [] { return Rect{1, 1, screenColumns, screenRows}; };
    }
    SavedWindow window = windowStack[static_cast<size_t>(owner.index)];
    const bool selected = owner.selected;
    return [window, selected] {
        return selected ? selectedInterior(window) : openedInterior(*window);
    };
}

void relayoutScreen() {
    TextWindowOwner owner = findTextWindowOwner();
    const Attribute attribute = getTextInfo().attribute;
    platform::backend().adoptWindowSize();
    resizeScreen();
    if (backdropPainter) backdropPainter();
    setWindow({1, 1, screenColumns, screenRows});
    bool cursorPainted = false;
    int cursorColumn = 0, cursorRow = 0;
    for (size_t i = 0; i < windowStack.size(); ++i) {
        SavedWindow window = windowStack[i];
        placeWindow(*window);
        if (window->painter) {
            window->painter(window);
            // The window that had the text window puts the cursor where it belongs.
            if (static_cast<int>(i) == owner.index) {
                cursorPainted = true;
                cursorCell(cursorColumn, cursorRow);
            }
        }
        setWindow(openedInterior(*window));
    }
    selectOwner(owner);
    if (cursorPainted) setCursorCell(cursorColumn, cursorRow);
    setTextAttribute(attribute);
    presentScreen();
}

void resetWindows() {
    for (SavedWindow window : windowStack) delete window;
    windowStack.clear();
    backdropPainter = nullptr;
}

}  // namespace screen
