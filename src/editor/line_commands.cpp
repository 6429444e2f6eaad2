#include "editor/line_commands.h"

#include <cstdlib>
#include <cstring>

#include "doc/line_text.h"
#include "editor/editor_view.h"
#include "platform/backend.h"
#include "platform/key_words.h"
#include "screen/key_reader.h"
#include "widgets/menu_list.h"

namespace {

constexpr int32_t kGrowthStep = 500;

}  // namespace

int makeRoomForLines(EditFile& file, int32_t more) {
    if (file.count + more < file.capacity) return 1;
    const int32_t capacity = file.count + more + kGrowthStep;
    auto* grown = static_cast<char**>(std::realloc(file.lines, sizeof(char*) * capacity));
    if (!grown) return 0;
    file.lines = grown;
    file.capacity = capacity;
    return 1;
}

int16_t switchComment(EditorView& view, int16_t) {
    char* line = view.lines[view.current];
    const size_t length = std::strlen(line);
    view.modified = 1;
    if (isCommented(line)) {
        std::memmove(line, line + 1, length);
    } else {
        // Every line has storage for one more character than its text.
        std::memmove(line + 1, line, length + 1);
        line[0] = ';';
    }
    view.drawAll();
    return kListHandled;
}

int16_t insertLine(EditorView& view, int16_t key) {
    // The keyboard flipped its Insert state for this key, but here Ins inserts a
    // line: flip it back so the Ins/Ovr state stays. A typed character with the
    // same number (R) never flipped it, so it is left alone.
    if (lastChar == keys::kCharExtended) keyboardFlags() ^= platform::kInsertActive;
    if (!makeRoomForLines(view, 1)) return key;
    const bool empty = (keyboardFlags() & platform::kCtrlDown) != 0;
    const char* source = view.lines[view.current];
    char* line = empty ? newLineText("", 0) : newLineText(source, std::strlen(source));
    if (!line) return key;
    std::memmove(view.lines + view.current + 1, view.lines + view.current,
                 sizeof(char*) * (view.count - view.current));
    view.lines[view.current] = line;
    ++view.count;
    view.modified = 1;
    view.drawAll();
    return kListMoved;
}

int16_t deleteLine(EditorView& view, int16_t key) {
    if (view.count <= 1) return key;
    freeLineText(view.lines[view.current]);
    std::memmove(view.lines + view.current, view.lines + view.current + 1,
                 sizeof(char*) * (view.count - view.current - 1));
    --view.count;
    view.modified = 1;
    view.drawAll();
    return kListMoved;
}
