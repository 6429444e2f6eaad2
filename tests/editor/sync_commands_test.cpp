#include "editor/sync_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_settings.h"
#include "editor_test_support.h"
#include "screen/text_writers.h"

namespace editor {

using doc::EditFile;

using screen::closeWindow;
using screen::colourScheme;
using screen::doubleFrame;
using screen::getTextInfo;
using screen::halfRows;
using screen::kSlotEditBorder;
using screen::kSlotEditSelectedActive;
using screen::kSlotEditSelectedComment;
using screen::openWindow;
using screen::SavedWindow;
using screen::screenColumns;
using screen::screenRows;
using screen::selectWindowInterior;
using screen::slotBackground;
using screen::slotForeground;

namespace {

using Lines = std::vector<std::string>;

using Pos = BarPosition;
Pos at(const EditFile& f) {
    return barPosition(f);
}

// The upper file: the other pane in these tests. 40 lines; its pane shows 10.
Lines upperLines() {
    Lines text = {";  the node's set-up",
                  "Address 2:5020/1",
                  ";Modem OLD.CTL",
                  "modem   MODEM.CTL",
                  "",
                  "Port 1",
                  "Speed 57600"};
    while (text.size() < 39) text.push_back("Filler " + std::to_string(text.size()));
    text.push_back("Last 1");
    return text;
}

// Where the upper file's bar stands before each case: matched by no line below.
constexpr Pos kUpperStart{20, 22, 3};

}  // namespace

// Two files split as the editing screen splits them; the lower one has the keyboard.
class SyncTest : public EditorTest {
  protected:
    explicit SyncTest(int rows = 25) : EditorTest(rows) { syncCommented = 1; }
    ~SyncTest() override { syncCommented = 1; }

    std::unique_ptr<EditorView> load(const Lines& text, const std::string& name) {
        std::string bytes;
        for (size_t i = 0; i < text.size(); ++i) bytes += (i ? "\r\n" : "") + text[i];
        writeBytes(dir / name, bytes);
        auto file = std::make_unique<EditorView>();
        std::snprintf(file->fileName, sizeof file->fileName, "%s", name.c_str());
        EXPECT_EQ(file->loadLines(), 1);
        return file;
    }

    // The editing screen's split: the upper pane down to the separator, the lower
    // pane from it to the last row but one.
    void split(const Lines& upperText, const Lines& lowerText) {
        for (int i = 1; i >= 0; --i) closeWindow(editorSession().panes.window[i]);
        upper = load(upperText, "UPPER.CTL");
        lower = load(lowerText, "LOWER.CTL");
        const int16_t hr = halfRows;
        editorSession().panes.twoPaneMode = 1;
        editorSession().panes.file[0] = upper.get();
        editorSession().panes.file[1] = lower.get();
        upper->setBottom(static_cast<int16_t>(screenRows - 4 - (hr - 1)));
        upper->showAtTop(kUpperStart.top);
        upper->setCurrent(kUpperStart.current);
        EXPECT_EQ(upper->barRow(), kUpperStart.bar);
        editorSession().panes.window[0] = paneWindowAt(2, static_cast<int16_t>(screenRows - hr));
        upper->drawAll();
        lower->setBottom(static_cast<int16_t>(screenRows - upper->y2() - 5));
        editorSession().panes.window[1] = paneWindowAt(static_cast<int16_t>(screenRows - hr),
                                                       static_cast<int16_t>(screenRows - 1));
        editorSession().panes.active = 1;
    }

    static SavedWindow paneWindowAt(int16_t top, int16_t bottom) {
        SavedWindow window =
            openWindow(1, top, screenColumns, bottom, slotForeground(kSlotEditBorder),
                       slotBackground(kSlotEditBorder), doubleFrame, 0);
        selectWindowInterior(window);
        return window;
    }

    // The lower file's line `line` (0-based) under the bar, then the strokes.
    void barTo(int32_t line) {
        key(keys::kCtrlHome);
        for (int32_t i = 0; i < line; ++i) key(keys::kDown);
    }

    // Runs the lower pane over the script so far, then Esc.
    void runLower() {
        key(keys::kEsc);
        EXPECT_EQ(lower->run(0), 1);
    }

    int separator() const { return screenRows - halfRows - 1; }
    std::string note() const { return row(separator(), 55, 16); }

    std::unique_ptr<EditorView> upper, lower;
};

TEST_F(SyncTest, F8MovesTheOtherPaneToTheFirstLineWithTheSameWord) {
    const Lines lowerText = {"Port 2", ";Modem NEW.CTL", "MODEM   X.CTL", "",
                             ";",      "Unknown 1",      "Last 2",        "   Address   2:5020/2",
                             ";  ",    ";  Address old"};
    struct Case {
        const char* name;
        int32_t line;  // the lower pane's bar
        uint8_t allLines;
        std::optional<int32_t> match;  // the upper file's line, or nothing moves
    };
    const Case kCases[] = {
        {"an active Modem line, all lines: the commented one first", 2, 1, 2},
        {"an active Modem line, active lines only: in any letter case", 2, 0, 3},
        {"a commented Modem line, active lines only: only the note", 1, 0, std::nullopt},
        {"a commented Modem line, all lines: the word after the semicolon", 1, 1, 2},
        {"an active line with its first word", 0, 0, 5},
        {"an empty line sets no word", 3, 1, std::nullopt},
        {"an empty line sets no word, active lines only", 3, 0, std::nullopt},
        {"a lone semicolon sets no word", 4, 1, std::nullopt},
        {"a semicolon and blanks set no word", 8, 1, std::nullopt},
        {"a word the other file does not have", 5, 1, std::nullopt},
        {"leading blanks are skipped", 7, 0, 1},
        {"blanks after the semicolon are skipped", 9, 1, 1},
    };
    for (const Case& c : kCases) {
        split(upperLines(), lowerText);
        syncCommented = c.allLines;
        barTo(c.line);
        key(keys::kF8);
        check([&] {
            EXPECT_EQ(note(), c.allLines ? "  All Lines Comp" : "Only Active Comp") << c.name;
            EXPECT_EQ(getTextInfo().windowTop, screenRows - halfRows + 1)
                << c.name << ": the lower pane's window is current again";
            if (c.match) {
                // The match on the upper pane's first row, with the bar on it.
                EXPECT_EQ(row(2, 1, 20),
                          upper->lines()[*c.match] +
                              std::string(20 - std::strlen(upper->lines()[*c.match]), ' '))
                    << c.name;
                const bool commented = upper->lines()[*c.match][0] == ';';
                EXPECT_EQ(
                    attrAt(1, 2),
                    colourScheme[commented ? kSlotEditSelectedComment : kSlotEditSelectedActive])
                    << c.name;
            }
        });
        runLower();
        const Pos expected = c.match ? Pos{*c.match, *c.match, 1} : kUpperStart;
        EXPECT_EQ(at(*upper), expected) << c.name;
        EXPECT_EQ(at(*lower).current, c.line) << c.name << ": the active pane stays";
        EXPECT_EQ(upper->modified + lower->modified, 0) << c.name;
    }
}

TEST_F(SyncTest, AMatchNearTheEndKeepsTheLastPageFull) {
    split(upperLines(), {"Last 2"});
    keys({keys::kF8});
    runLower();
    // 40 lines, 10 rows: line 39 is shown on the last row of the last page.
    EXPECT_EQ(at(*upper), (Pos{30, 39, 10}));
    EXPECT_EQ(row(11, 1, 6), "Last 1");
}

TEST_F(SyncTest, AShortOtherFileIsShownFromItsFirstLine) {
    // The editing screen gives the upper pane 10 rows whatever its length.
    split({"Speed 1", "Port 1", "Address 1"}, {"Address 2"});
    upper->showAtTop(0);
    keys({keys::kF8});
    runLower();
    EXPECT_EQ(at(*upper), (Pos{0, 2, 3}));
}

TEST_F(SyncTest, CtrlF8SwitchesTheComparisonSilentlyAndTheNextF8ShowsIt) {
    split(upperLines(), {";Modem NEW.CTL", "Modem X"});
    std::string before;
    check([&] { before = snapshot(); });
    key(keys::kCtrlF8);
    check([&] {
        EXPECT_EQ(syncCommented, 0);
        EXPECT_EQ(snapshot(), before);
    });
    key(keys::kF8);
    check([&] { EXPECT_EQ(note(), "Only Active Comp"); });
    key(keys::kCtrlF8);
    key(keys::kF8);
    check([&] { EXPECT_EQ(note(), "  All Lines Comp"); });
    runLower();
    EXPECT_EQ(at(*upper).current, 2);
}

TEST_F(SyncTest, AutoSyncFollowsTheBarLineByLine) {
    split(upperLines(),
          {"Port 2", ";Modem NEW.CTL", "MODEM   X.CTL", "", "Unknown 1", "Address 2", "Speed 1"});
    std::vector<int32_t> followed;
    auto record = [&] { check([&] { followed.push_back(upper->current()); }); };
    key(keys::kAltF8);
    record();
    for (int i = 0; i < 5; ++i) {
        key(keys::kDown);
        record();
    }
    key(keys::kAltF8);  // off, and one last synchronisation
    key(keys::kDown);   // Speed: no longer followed
    record();
    runLower();
    EXPECT_EQ(editorSession().autoSync, 0);
    // Port, ;Modem, MODEM, an empty line and an unknown word (the pane stays),
    // Address; then off.
    EXPECT_EQ(followed, (std::vector<int32_t>{5, 2, 2, 2, 2, 1, 1}));
}

TEST_F(SyncTest, AutoSyncFollowsCommandsThatOpenWindows) {
    split(upperLines(), {"Port 2", "Unknown", "Speed 1", "Address 2"});
    key(keys::kAltF8);
    // The go-to-line field: the bar on line 3, and the other pane follows.
    key(keys::kF5);
    m().text("3");
    key(keys::kEnter);
    check([&] { EXPECT_EQ(upper->current(), 6); });
    // The search field.
    key(keys::kF7);
    m().text("address");
    key(keys::kEnter);
    check([&] { EXPECT_EQ(upper->current(), 1); });
    // The scan-code viewer keeps its answer until a key is pressed.
    key(keys::kF6);
    key(keys::kCtrlA);
    check([&] { EXPECT_NE(row(10).find("Scan Code is 1E01"), std::string::npos); });
    key(keys::kEsc);
    check([&] { EXPECT_EQ(row(10).find("Scan Code"), std::string::npos); });
    runLower();
    EXPECT_EQ(at(*lower).current, 3);
}

TEST_F(SyncTest, F8InAPaneOfItsOwnDoesNothing) {
    EditorView& v = open({"Port 1", "Port 2"});
    keys({keys::kDown});
    std::string before;
    check([&] { before = snapshot(); });
    keys({keys::kF8, keys::kAltF8});
    check([&] { EXPECT_EQ(snapshot(), before); });
    // Automatic synchronising switched on in one pane queues nothing.
    keys({keys::kUp, keys::kEsc});
    EXPECT_EQ(v.run(0), 1);
    EXPECT_EQ(editorSession().autoSync, 1);
}

// 24 rows: the separator is row 11, one above halfRows.
class ShortSyncTest : public SyncTest {
  protected:
    ShortSyncTest() : SyncTest(24) {}
};

TEST_F(ShortSyncTest, TheNoteStandsOnTheSeparator) {
    split(upperLines(), {"Port 2"});
    keys({keys::kF8});
    check([&] {
        EXPECT_EQ(row(11, 55, 16), "  All Lines Comp");
        EXPECT_EQ(row(12, 55, 16), std::string(16, ' '));  // the lower pane's first row
    });
    runLower();
    EXPECT_EQ(upper->current(), 5);
}

}  // namespace editor
