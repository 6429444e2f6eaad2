#include "editor/block_commands.h"

#include <cstring>
#include <span>
#include <string_view>
#include <utility>

#include "doc/edit_file.h"
#include "doc/line_text.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "screen/text_writers.h"
#include "widgets/menu_list.h"

namespace editor {

using doc::freeLineText;
using doc::newLineText;

using widgets::kListMoved;

using screen::halfColumns;
using screen::showMessageBox;

namespace {

void endMarking(EditorView& view) {
    view.blockEnd = view.current();
    if (view.blockStart > view.blockEnd) std::swap(view.blockStart, view.blockEnd);
    view.blockState = BlockState::kMarked;
}

// A line of the document in storage of its own.
char* copyOf(const char* line) {
    return newLineText(line, std::strlen(line));
}

}  // namespace

void clearClipboard() {
    Clipboard& clipboard = editorSession().clipboard;
    for (int16_t i = 0; i < clipboard.count; ++i) {
        freeLineText(clipboard.lines[i]);
        clipboard.lines[i] = nullptr;
    }
    clipboard.count = -1;
}

int16_t markBlock(EditorView& view, int16_t) {
    if (view.blockState == BlockState::kMarking) {
        endMarking(view);
    } else {
        // A block marked before is dropped: marking starts afresh at the bar.
        view.blockStart = view.blockEnd = view.current();
        view.blockState = BlockState::kMarking;
    }
    return kListMoved;
}

int16_t copyBlock(EditorView& view, int16_t key) {
    if (view.blockState == BlockState::kMarking) endMarking(view);
    clearClipboard();
    if (view.blockState == BlockState::kNone) return key;
    if (view.blockEnd - view.blockStart >= kClipboardSize) {
        showMessageBox("  Block is long (max 500 str)", halfColumns - 15, halfColumns + 15);
        return key;
    }
    // Lines deleted since the block was marked leave its marks behind: only lines
    // that still exist are copied.
    const int32_t first = view.blockStart > 0 ? view.blockStart : 0;
    const int32_t last = view.blockEnd < view.count() ? view.blockEnd : view.count() - 1;
    Clipboard& clipboard = editorSession().clipboard;
    int16_t copied = 0;
    for (int32_t i = first; i <= last; ++i) {
        char* line = copyOf(view.lines()[i]);
        if (!line) {
            clipboard.count = copied;
            clearClipboard();
            showMessageBox("  Not enough memory", halfColumns - 15, halfColumns + 15);
            return key;
        }
        clipboard.lines[copied++] = line;
    }
    if (copied > 0) clipboard.count = copied;
    return key;
}

int16_t pasteBlock(EditorView& view, int16_t key) {
    const Clipboard& clipboard = editorSession().clipboard;
    if (clipboard.count <= 0) return key;
    std::string_view texts[kClipboardSize];
    for (int16_t k = 0; k < clipboard.count; ++k) texts[k] = clipboard.lines[k];
    const std::span<const std::string_view> copies(texts, static_cast<size_t>(clipboard.count));
    // The store makes every copy before the document changes, so running out of
    // memory leaves it as it was.
    if (!view.insert(view.current(), copies)) return key;
    view.blockState = BlockState::kNone;
    view.blockStart = view.blockEnd = -1;
    view.drawAll();
    return kListMoved;
}

}  // namespace editor
