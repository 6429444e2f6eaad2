#include "editor/line_commands.h"

#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "doc/edit_file.h"
#include "doc/line_text.h"
#include "editor/editor_view.h"
#include "platform/backend.h"
#include "platform/key_words.h"
#include "screen/key_reader.h"
#include "widgets/menu_list.h"

namespace editor {

using doc::isCommented;

using widgets::kListHandled;
using widgets::kListMoved;

using screen::keyboardFlags;
using screen::undoInsertToggle;

int16_t switchComment(EditorView& view, int16_t) {
    const std::string_view line = view.lines()[view.current()];
    bool switched = false;
    if (isCommented(view.lines()[view.current()])) {
        switched = view.replace(view.current(), line.substr(1));
    } else if (const std::unique_ptr<char[]> commented(new (std::nothrow) char[line.size() + 1]);
               commented) {
        commented[0] = ';';
        std::memcpy(commented.get() + 1, line.data(), line.size());
        switched = view.replace(view.current(), {commented.get(), line.size() + 1});
    }
    if (switched) view.drawAll();
    return kListHandled;
}

int16_t insertLine(EditorView& view, CommandKey key) {
    // The keyboard flipped its Insert state for this key, but here Ins inserts a
    // line: flip it back so the Ins/Ovr state stays. A typed character with the
    // same number (R) never flipped it, so it is left alone.
    if (key.extended) undoInsertToggle();
    const bool empty = (keyboardFlags() & platform::kCtrlDown) != 0;
    if (!view.insert(view.current(), empty ? "" : view.lines()[view.current()])) return key.number;
    view.drawAll();
    return kListMoved;
}

int16_t deleteLine(EditorView& view, int16_t key) {
    if (view.lines().count() <= 1 || !view.erase(view.current())) return key;
    view.drawAll();
    return kListMoved;
}

}  // namespace editor
