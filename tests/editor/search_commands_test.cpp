/*
 * Exercises the editor's search commands with scripted keys: F7 opens a Search field and looks for
 * its text below the bar, Shift-F7 repeats the saved text, F5 moves the bar to a typed line number
 * and F6 shows a key's scan code. Pos pairs the pane's top line with the bar's line. closePane
 * closes pane 0's window and empties its slot between cases, so each open() starts on a fresh
 * pane.
 */
#include "editor/search_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/goto_line_command.h"
#include "editor_test_support.h"
#include "screen/key_reader.h"
#include "test_case.h"

namespace editor {

using screen::addKeyBinding;
using screen::closeWindow;

namespace {

using Lines = std::vector<std::string>;

// 40 lines; the pane shows 21 of them.
Lines document() {
    Lines text;
    for (int i = 1; i <= 40; ++i) text.push_back("line " + std::to_string(i));
    text[5] = "Modem ATZ";
    text[12] = ";modem init";
    text[20] = "Port 1";
    text[39] = "SoundOf 440 100";
    return text;
}

struct Pos {
    int32_t top, current;
    bool operator==(const Pos&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Pos& p) {
    return os << "{top " << p.top << ", current " << p.current << "}";
}

}  // namespace

class SearchCommandsTest : public EditorTest {
  protected:
    // Types text into the F7 field and accepts it with Enter.
    void find(const std::string& text) {
        key(keys::kF7);
        m().text(text);
        key(keys::kEnter);
    }
    static Pos at(const EditorView& v) { return {v.topItem(), v.current()}; }
    void closePane() {
        closeWindow(editorSession().panes.window[0]);
        editorSession().panes.window[0] = nullptr;
    }
};

TEST_F(SearchCommandsTest, FindsTheNextLineInEitherLetterCase) {
    EditorView& v = open(document());
    find("modem");
    check([&] { EXPECT_EQ(v.current(), 5); });
    key(keys::kShiftF7);
    check([&] { EXPECT_EQ(at(v), (Pos{12, 12})); });
    // The field offers the last text, in upper case now.
    key(keys::kF7);
    check([&] {
        EXPECT_EQ(row(11, 4, 6), "MODEM ");
        EXPECT_NE(row(9).find(" Search "), std::string::npos);
    });
    key(keys::kEsc);
    key(keys::kEsc);
    v.run(0);
    EXPECT_STREQ(editorSession().searchText, "MODEM");
    EXPECT_EQ(at(v), (Pos{12, 12}));
}

TEST_F(SearchCommandsTest, HitsAndMisses) {
    struct Case {
        const char* name;
        const char* text;
        int downs;  // bar moves before the search
        Pos to;
        bool message;
    };
    const Case kCases[] = {
        {"one letter", "p", 0, {19, 20}, false},
        {"the last line is searched too", "soundof", 0, {19, 39}, false},
        {"a hit on the last line from the line above it", "440", 38, {19, 39}, false},
        {"no wrap to the beginning", "modem", 13, {13, 13}, true},
        {"a miss shows the bar's line on the first row", "nowhere", 3, {3, 3}, true},
        {"a miss in the last page keeps it full", "nowhere", 30, {19, 30}, true},
    };
    for (const Case& c : kCases) {
        EditorView& v = open(document());
        for (int i = 0; i < c.downs; ++i) key(keys::kDown);
        find(c.text);
        if (c.message) {
            check([&] {
                EXPECT_NE(row(10).find("   Search string not found   "), std::string::npos)
                    << c.name;
            });
            key(keys::kEsc);
        }
        key(keys::kEsc);
        v.run(0);
        EXPECT_EQ(at(v), c.to) << c.name;
        closePane();
    }
}

TEST_F(SearchCommandsTest, OnlyLatinLettersFoldTheirCase) {
    // Code page 866: small em is ACh, capital em 8Ch; they stay different.
    EditorView& v = open({"a", "\xAC\xAE\xA4\xA5\xAC", "\x8C\x8E\x84\x85\x8C"});
    // Writing searchText directly lets Shift-F7 search without opening the field.
    std::strcpy(editorSession().searchText, "\x8C\x8E\x84\x85\x8C");
    keys({keys::kShiftF7, keys::kEsc});
    v.run(0);
    EXPECT_EQ(v.current(), 2);
}

TEST_F(SearchCommandsTest, FindsTextBeyondTheFirst255CharactersOfALongLine) {
    // The needle starts at offset 300 of a 306-character line.
    EditorView& v = open({"a", std::string(300, 'x') + "needle", "b"});
    find("needle");
    key(keys::kEsc);
    v.run(0);
    EXPECT_EQ(v.current(), 1);
}

TEST_F(SearchCommandsTest, EscInTheFieldMovesNothing) {
    EditorView& v = open(document());
    key(keys::kF7);
    m().text("port");
    keys({keys::kEsc, keys::kEsc});
    v.run(0);
    EXPECT_EQ(at(v), (Pos{0, 0}));
}

TEST_F(SearchCommandsTest, GoToLineBringsTheNumberIntoTheFile) {
    const TestCase<std::string, Pos> kCases[] = {
        {"50", {49, 49}}, {"1", {0, 0}},     {"0", {0, 0}},
        {"-7", {0, 0}},   {"500", {79, 99}}, {"90", {79, 89}},
    };
    for (const auto& c : kCases) {
        EditorView& v = open(numbered(100));
        key(keys::kF5);
        check([&] { EXPECT_NE(row(9).find(" GoTo Line"), std::string::npos) << c.in; });
        m().text(c.in);
        keys({keys::kEnter, keys::kEsc});
        v.run(0);
        EXPECT_EQ(at(v), c.out) << c.in;
        // gotoLineNumber keeps the typed number, such as 500 or -7, not the line the bar reached.
        EXPECT_EQ(editorSession().gotoLineNumber, std::stoi(c.in)) << c.in;
        closePane();
    }
}

TEST_F(SearchCommandsTest, GoToLineCancelledMovesNothing) {
    EditorView& v = open(numbered(100));
    keys({keys::kDown, keys::kF5});
    m().text("70");
    keys({keys::kEsc, keys::kEsc});
    v.run(0);
    EXPECT_EQ(at(v), (Pos{0, 1}));
}

TEST_F(SearchCommandsTest, ScanCodeViewerShowsTheNextKeyWordWithoutBindings) {
    int helpRuns = 0;
    static int* counter = nullptr;
    // The lambda captures nothing, so it reaches helpRuns through this static pointer.
    counter = &helpRuns;
    addKeyBinding(0, platform::kScanF1, [] { ++*counter; });
    EditorView& v = open(numbered(3));
    const TestCase<uint16_t, std::string> kCases[] = {
        {keys::kCtrlA, "Scan Code is 1E01"},
        {keys::kF1, "Scan Code is 3B00"},
    };
    for (const auto& c : kCases) {
        key(keys::kF6);
        check([&] { EXPECT_NE(row(10).find("  Press a key ..."), std::string::npos); });
        // Ctrl-A is sent with the Ctrl-down flag; F1 goes with none, though F1 carries the binding
        // added above.
        key(c.in, c.in == keys::kCtrlA ? platform::kCtrlDown : 0);
        check([&] { EXPECT_EQ(row(10, 25, 17), c.out); });
        key(keys::kEsc);  // closes the window
    }
    key(keys::kEsc);
    v.run(0);
    // The viewer takes F1 itself, so the bound counter never runs, and neither key changes the
    // file.
    EXPECT_EQ(helpRuns, 0);
    EXPECT_EQ(v.modified, 0);
}

}  // namespace editor
