#include "editor/block_commands.h"

#include <cstring>
#include <utility>

#include "doc/line_text.h"
#include "editor/editor_view.h"
#include "editor/line_commands.h"
#include "screen/text_writers.h"
#include "widgets/menu_list.h"

char* clipboard[kClipboardSize] = {};
int16_t clipboardCount = -1;

namespace {

constexpr int16_t kMessageLeft = 25, kMessageRight = 55;

void endMarking(EditorView& view) {
    view.blockEnd = view.current;
    if (view.blockStart > view.blockEnd) std::swap(view.blockStart, view.blockEnd);
    view.blockState = 1;
}

// A line of the document in storage of its own.
char* copyOf(const char* line) {
    return newLineText(line, std::strlen(line));
}

}  // namespace

void clearClipboard() {
    for (int16_t i = 0; i < clipboardCount; ++i) {
        freeLineText(clipboard[i]);
        clipboard[i] = nullptr;
    }
    clipboardCount = -1;
}

int16_t markBlock(EditorView& view, int16_t) {
    if (view.blockState == 2) {
        endMarking(view);
    } else {
        // A block marked before is dropped: marking starts afresh at the bar.
        view.blockStart = view.blockEnd = view.current;
        view.blockState = 2;
    }
    return kListMoved;
}

int16_t copyBlock(EditorView& view, int16_t key) {
    if (view.blockState == 2) endMarking(view);
    clearClipboard();
    if (view.blockState == 0) return key;
    if (view.blockEnd - view.blockStart >= kClipboardSize) {
        showMessageBox("  Block is long (max 500 str)", kMessageLeft, kMessageRight);
        return key;
    }
    // Lines deleted since the block was marked leave its marks behind: only lines
    // that still exist are copied.
    const int32_t first = view.blockStart > 0 ? view.blockStart : 0;
    const int32_t last = view.blockEnd < view.count ? view.blockEnd : view.count - 1;
    int16_t copied = 0;
    for (int32_t i = first; i <= last; ++i) {
        char* line = copyOf(view.lines[i]);
        if (!line) {
            clipboardCount = copied;
            clearClipboard();
            showMessageBox("  Not enough memory", kMessageLeft, kMessageRight);
            return key;
        }
        clipboard[copied++] = line;
    }
    if (copied > 0) clipboardCount = copied;
    return key;
}

int16_t pasteBlock(EditorView& view, int16_t key) {
    if (clipboardCount <= 0) return key;
    const int32_t n = clipboardCount;
    if (!makeRoomForLines(view, n)) return key;
    // Every copy is made before the document changes, so running out of memory
    // leaves it as it was.
    char* copies[kClipboardSize];
    for (int32_t k = 0; k < n; ++k) {
        copies[k] = copyOf(clipboard[k]);
        if (!copies[k]) {
            while (k > 0) freeLineText(copies[--k]);
            return key;
        }
    }
    std::memmove(view.lines + view.current + n, view.lines + view.current,
                 sizeof(char*) * (view.count - view.current));
    std::memcpy(view.lines + view.current, copies, sizeof(char*) * n);
    view.count += n;
    view.modified = 1;
    view.blockState = 0;
    view.blockStart = view.blockEnd = -1;
    view.drawAll();
    return kListMoved;
}
