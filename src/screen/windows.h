// Framed windows: opened over the screen with an optional shadow, closed in the
// reverse order of opening, each putting back the cells and the text window it covered.
// Each open window remembers how it was placed and what draws its inside, so that
// when the screen changes size the backdrop and every window are laid out again
// for the new size, from that state.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "screen/screen_model.h"

namespace screen {

// Top-left, top, top-right, right, bottom-right, bottom, bottom-left, left, fill.
using FrameStyle = const uint8_t*;
extern const uint8_t doubleFrame[9];

struct SavedWindowBlock;
// Null only when memory ran out; every operation accepts null and does nothing.
using SavedWindow = SavedWindowBlock*;

// Where a window stands for the screen's geometry as it is when asked.
using Placement = std::function<Rect()>;
// What draws a window's inside (and anything it owns on the screen, such as a title
// on its frame); run with the window's interior as the text window, in the window's
// colours, when the window opens and after each change of the screen's size.
using Painter = std::function<void(SavedWindow)>;

// The same rectangle whatever the geometry (kept on the screen when it shrinks).
Placement placedAt(Rect rect);
// A rectangle given as offsets from the middle of the screen (halfColumns,
// halfRows): centred on the halves at every size.
Placement aroundHalves(int left, int top, int right, int bottom);

// How a window looks.
struct WindowLook {
    int16_t foreground = 7;
    int16_t background = 0;
    FrameStyle frame = doubleFrame;
    int16_t shadow = 1;  // dark-grey strips to the right and below
};

struct SavedWindowBlock {
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
    int16_t savedRight;          // includes a right shadow
    int16_t savedBottom;         // includes a bottom shadow
    Rect previous;               // the text window current before it opened
    std::vector<uint8_t> cells;  // the covered rectangle, as saveRect lays it out
    Placement placement;
    WindowLook look;
    Painter painter;  // may be empty: an inside of blanks
    bool framed = true;
};

SavedWindow openWindow(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t foreground,
                       int16_t background, FrameStyle frame, int16_t shadow);
// A framed window where placement puts it; the painter, if any, draws its inside
// at once. The interior is the text window afterwards.
SavedWindow openWindow(const Placement& placement, const WindowLook& look, Painter painter = {});
// A layer without frame or shadow over what the program draws (a field being
// edited): the rectangle itself is the text window. The painter is not run at the
// opening, only after a change of size. It saves nothing: closing it
// leaves the cells as they are and makes the text window before it current again.
SavedWindow openLayer(const Placement& placement, Painter painter);
// Where the current text window is: the interior of the window it belongs to,
// wherever that window is placed, or the text window as it is now.
Placement followTextWindow();
void closeWindow(SavedWindow window);
// Takes the window off the stack and leaves the screen and the text window as they
// are: for a window that an ending passes by (Alt-X unwinding to the end), whose
// questions show over the screen as the key left it.
void forgetWindow(SavedWindow window);
void selectWindowInterior(SavedWindow window);
void drawWindowTitle(SavedWindow window, const char* title, int16_t foreground, int16_t background);

// Closes its window when it goes out of scope; when an exception (an ending) leaves
// the scope, the window is only forgotten, so that the screen stays as it was.
class WindowGuard {
  public:
    WindowGuard() = default;
    explicit WindowGuard(SavedWindow window) : window_(window) {}
    WindowGuard(const Placement& placement, const WindowLook& look, Painter painter = {})
        : window_(openWindow(placement, look, std::move(painter))) {}
    ~WindowGuard() {
        if (std::uncaught_exceptions() > uncaught_)
            forgetWindow(window_);
        else
            closeWindow(window_);
    }
    WindowGuard(const WindowGuard&) = delete;
    WindowGuard& operator=(const WindowGuard&) = delete;
    WindowGuard(WindowGuard&& other) noexcept : window_(other.release()) {}
    WindowGuard& operator=(WindowGuard&& other) noexcept;

    SavedWindow get() const { return window_; }
    // Closes the window now.
    void close();
    // Hands the window over: the guard no longer closes it.
    SavedWindow release();

  private:
    SavedWindow window_ = nullptr;
    int uncaught_ = std::uncaught_exceptions();  // those under way when it was made
};

// What lies under every window: the desktop, the title and status row and the
// key-help line. Drawn whole by a change of the screen's size.
void setBackdropPainter(std::function<void()> painter);

// The screen at the size the platform now reports: the backdrop and then every open
// window, bottom to top, placed and drawn again; the text window and the cursor are
// those of the same window as before, and the whole is shown in one frame.
void relayoutScreen();

// The windows open now, bottom to top.
const std::vector<SavedWindow>& openWindows();

// Forgets every open window and the backdrop painter (tests start from here).
void resetWindows();

}  // namespace screen
