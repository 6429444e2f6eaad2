// An editor view over a file of a scratch directory, in a full-height pane as the
// editing screen opens it, driven by scripted keys.
#pragma once

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "doc/doc_test_support.h"
#include "editor/editor_settings.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "platform/backend.h"
#include "platform/key_words.h"
#include "scoped_env.h"
#include "screen/colour_scheme.h"
#include "screen/windows.h"

namespace editor {

// Where the bar stands: the first line shown, the bar's line, its row.
struct BarPosition {
    int32_t top, current, bar;
    bool operator==(const BarPosition&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const BarPosition& p) {
    return os << "{top " << p.top << ", current " << p.current << ", bar row " << p.bar << "}";
}
inline BarPosition barPosition(const doc::EditFile& f) {
    return {f.topItem(), f.current(), f.barRow()};
}

class EditorTest : public HeadlessTest {
  protected:
    explicit EditorTest(int rows = 25) : HeadlessTest(rows), dir(scratch.path()) {
        fs::current_path(dir);
        platform::setDriveMap({{'C', "/"}});
        resetEditorState();
        minSection = 4;
    }
    ~EditorTest() override {
        for (int i = 1; i >= 0; --i) screen::closeWindow(editorSession().panes.window[i]);
        doc::releaseFileTable();
        resetEditorState();
        minSection = 4;
        platform::resetDriveMap();
    }

    // The lines joined with CR LF (no line end after the last) in NAME, and a view
    // of it, not loaded yet, in the full-height pane.
    EditorView& open(const std::vector<std::string>& lines, const std::string& name = "TEST.CTL") {
        std::string bytes;
        for (size_t i = 0; i < lines.size(); ++i) bytes += (i ? "\r\n" : "") + lines[i];
        writeBytes(dir / name, bytes);
        view = std::make_unique<EditorView>();
        dropJournals();
        std::snprintf(view->fileName, sizeof view->fileName, "%s", name.c_str());
        editorSession().panes.file[0] = view.get();
        editorSession().panes.window[0] = screen::openWindow(
            1, 2, screen::screenColumns, screen::screenRows - 1,
            screen::slotForeground(screen::kSlotEditBorder),
            screen::slotBackground(screen::kSlotEditBorder), screen::doubleFrame, 0);
        screen::selectWindowInterior(editorSession().panes.window[0]);
        return *view;
    }

    // "line 1" .. "line n".
    static std::vector<std::string> numbered(int n) {
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i) out.push_back("line " + std::to_string(i));
        return out;
    }

    std::vector<std::string> lines() const {
        const auto all = view->lines().all();
        return std::vector<std::string>(all.begin(), all.end());
    }

    // The screen row (0-based) of the pane's list row r (1 = first).
    int screenRowOf(int listRow) const { return screen::getTextInfo().windowTop + listRow - 2; }
    // The screen row of the line at index, as the pane shows it now.
    int screenRowOfLine(int32_t index) const {
        return screenRowOf(static_cast<int>(index - view->topItem() + 1));
    }

    // Makes the view the lower pane of a split screen, as the editing screen lays
    // it out: its window from row screenRows - halfRows to the last row but one.
    void moveToLowerPane() {
        screen::closeWindow(editorSession().panes.window[0]);
        editorSession().panes.window[0] = nullptr;
        editorSession().panes.twoPaneMode = 1;
        editorSession().panes.active = 1;
        editorSession().panes.file[0] = nullptr;
        editorSession().panes.file[1] = view.get();
        editorSession().panes.window[1] = screen::openWindow(
            1, static_cast<int16_t>(screen::screenRows - screen::halfRows), screen::screenColumns,
            static_cast<int16_t>(screen::screenRows - 1),
            screen::slotForeground(screen::kSlotEditBorder),
            screen::slotBackground(screen::kSlotEditBorder), screen::doubleFrame, 0);
        screen::selectWindowInterior(editorSession().panes.window[1]);
        view->setBottom(static_cast<int16_t>(screen::screenRows - screen::halfRows - 2));
    }

    // A view replaced goes with its changes, as no run of the program drops a changed
    // file: their journals go too, or the next view of the name would be asked to
    // restore them.
    void dropJournals() { fs::remove_all(stateHome.path() / "morvante"); }

    void key(uint16_t word, uint8_t modifiers = 0) { m().key(word, modifiers); }
    void keys(std::initializer_list<uint16_t> words) { m().keys(words); }
    void check(std::function<void()> action) { m().step(std::move(action)); }

    ScratchDirectory scratch{"morvante-editor"};
    // The state folder's parent: the journals of the files changed.
    ScratchDirectory stateHome{"morvante-editor-state"};
    ScopedEnv stateVariable{"XDG_STATE_HOME", stateHome.path().string()};
    fs::path dir;
    std::unique_ptr<EditorView> view;
};

}  // namespace editor
