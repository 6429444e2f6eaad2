/*
 * Tests Ctrl-Enter on T-MAIL.CTL: when the bar's line starts with one of the include keywords and
 * names a file that exists, that file opens in a nested editor over the panes, and Esc brings back
 * the outer view with its screen restored exactly. The fixture builds a file table of EditorViews
 * holding T-MAIL.CTL and MODEM.CTL, writes the files into the scratch directory and opens the
 * full-height pane on entry 0. barTo and leave drive the outer view through its section menu
 * around each test's keys. Checks cover the screen, the help context, the file table's count and
 * the lines, modified flag and layout of the opened file. A derived fixture builds a split screen
 * to check that a file already shown in the lower pane is edited at full height and redrawn in its
 * own pane afterwards.
 */
#include "editor/include_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/other_pane.h"
#include "editor_test_support.h"
#include "screen/text_writers.h"
#include "widgets/help_context.h"

namespace editor {

using doc::addFile;
using doc::createFileTable;
using doc::EditFile;
using doc::fileCount;
using doc::fileTable;

using widgets::helpContext;
using widgets::kHelpEditor;
using widgets::kHelpSectionMenu;

using screen::closeWindow;
using screen::doubleFrame;
using screen::halfRows;
using screen::kSlotEditBorder;
using screen::openWindow;
using screen::putText;
using screen::screenColumns;
using screen::screenRows;
using screen::selectWindowInterior;
using screen::slotBackground;
using screen::slotForeground;

namespace {

using Lines = std::vector<std::string>;

// CR LF goes between lines only, never after the last, as the support fixture's open writes them.
std::string joined(const Lines& lines) {
    std::string bytes;
    for (size_t i = 0; i < lines.size(); ++i) bytes += (i ? "\r\n" : "") + lines[i];
    return bytes;
}

// Four sections, so that T-MAIL.CTL opens with its section menu and shows the section
// of the bar on its frame; ROUTE.CTL, with one, opens without.
const Lines kMailer = {
    ";=== System ===",              // 0
    "Address 2:5020/1",             // 1
    ";=== Files ===",               // 2
    "include route.ctl ; routing",  // 3
    "modem   modem.ctl",            // 4
    "Include missing.ctl",          // 5
    "ModemAnswer Auto",             // 6
    ";include route.ctl",           // 7
    "include t-mail.ctl",           // 8
    "",                             // 9
    "include",                      // 10
    ";=== Other ===",               // 11
    "Port 1",                       // 12
    ";=== Last ===",                // 13
    "Speed 1",                      // 14
};
// Index of "include route.ctl ; routing", where the text after ';' must not become part of the
// name.
constexpr int32_t kIncludeRoute = 3;

}  // namespace

// T-MAIL.CTL as entry 0 of the fileTable, in the full-height pane.
class IncludeCommandTest : public EditorTest {
  protected:
    IncludeCommandTest() {
        // The factory passed here decides what addFile creates, and mailer and other casts to
        // EditorView depend on it.
        createFileTable(makeEditorView);
        writeBytes(dir / "T-MAIL.CTL", joined(kMailer));
        writeBytes(dir / "ROUTE.CTL",
                   joined({";=== Routing ===", "Route 2:5020/1 2:*", "Direct 2:*"}));
        writeBytes(dir / "MODEM.CTL", joined({";=== Init ===", "Init ATZ", ";=== Dial ===",
                                              "Dial ATDP", ";=== Answer ===", ";=== Hangup ==="}));
        // AUTO exists so that the ModemAnswer line fails on its keyword alone, not because its
        // file is missing.
        writeBytes(dir / "AUTO", "not a set-up file");
        // T-MAIL.CTL becomes entry 0 and MODEM.CTL entry 1. ROUTE.CTL stays out, so opening it
        // must append entry 2.
        addName("T-MAIL.CTL");
        addName("MODEM.CTL");
        editorSession().panes.file[0] = fileTable[0];
        editorSession().panes.window[0] = openWindow(
            1, 2, screenColumns, static_cast<int16_t>(screenRows - 1),
            slotForeground(kSlotEditBorder), slotBackground(kSlotEditBorder), doubleFrame, 0);
        selectWindowInterior(editorSession().panes.window[0]);
    }

    static void addName(const char* name) {
        char buffer[64];
        // addFile takes a writable char buffer, so the name is first copied out of the string
        // literal.
        std::snprintf(buffer, sizeof buffer, "%s", name);
        ASSERT_EQ(addFile(buffer), 1) << name;
    }
    static EditorView& mailer() { return static_cast<EditorView&>(*fileTable[0]); }
    static EditFile* entry(const char* name) {
        // Linear search for an exact, case-sensitive name; nullptr when no entry has it.
        for (int i = 0; i < fileCount; ++i)
            if (std::strcmp(fileTable[i]->fileName, name) == 0) return fileTable[i];
        return nullptr;
    }

    // From the section menu's first entry, Begin of the file, down to a line.
    void barTo(int32_t line) {
        key(keys::kEnter);
        for (int32_t i = 0; i < line; ++i) key(keys::kDown);
    }
    // Esc to the section menu, Esc out of it: run ends with 1.
    void leave() {
        // The first Esc goes from the lines back to the section menu, and the second one ends the
        // run.
        keys({keys::kEsc, keys::kEsc});
        EXPECT_EQ(mailer().run(0), 1);
    }
};

TEST_F(IncludeCommandTest, CtrlEnterOpensTheNamedFileOverThePanesAndEscComesBack) {
    barTo(kIncludeRoute);
    std::string before;
    check([&] {
        // The screen is captured before Ctrl-Enter so that the screen after Esc can be compared
        // with it byte for byte.
        before = snapshot();
        EXPECT_EQ(row(1, 36, 6), "Files ");
    });
    key(keys::kCtrlEnter);
    check([&] {
        EXPECT_EQ(row(1, 0, 16), "╔═══ ROUTE.CTL ═");
        EXPECT_EQ(row(3, 1, 18), "Route 2:5020/1 2:*");
        EXPECT_EQ(row(screenRows - 2, 4, 17), " Line -    1/   3");
        EXPECT_EQ(helpContext, kHelpEditor);
        EXPECT_TRUE(includeWindowOpen());
    });
    keys({keys::kDown, keys::kSpace});
    check([&] { EXPECT_EQ(row(3, 1, 19), ";Route 2:5020/1 2:*"); });
    key(keys::kEsc);
    check([&] {
        EXPECT_EQ(snapshot(), before);
        EXPECT_FALSE(includeWindowOpen());
    });
    // The outer editor has its section display back: the frame follows the bar.
    for (int i = kIncludeRoute; i < 12; ++i) key(keys::kDown);
    check([&] {
        EXPECT_EQ(row(1, 36, 6), "Other ");
        EXPECT_EQ(helpContext, kHelpEditor);
    });
    leave();

    EditFile* route = entry("ROUTE.CTL");
    ASSERT_NE(route, nullptr);
    // ROUTE.CTL was not in the table; opening it appended it after entries 0 and 1.
    EXPECT_EQ(fileCount, 3);  // added at the end of the list
    EXPECT_EQ(fileTable[2], route);
    EXPECT_EQ(route->modified, 1);
    EXPECT_EQ(std::string(route->lines()[1]), ";Route 2:5020/1 2:*");
    // The nested file was laid out for the full-height pane, whose bottom is screenRows - 4.
    EXPECT_EQ(route->y2(), screenRows - 4);
    EXPECT_EQ(mailer().modified, 0);
    EXPECT_EQ(mailer().current(), 12);
}

TEST_F(IncludeCommandTest, AKeywordInAnyLetterCaseOpensAListedFile) {
    barTo(4);
    key(keys::kCtrlEnter);
    // MODEM.CTL's own section menu first; Esc there ends the nested editor.
    check([&] {
        EXPECT_EQ(row(1, 0, 16), "╔═══ MODEM.CTL ═");
        EXPECT_EQ(helpContext, kHelpSectionMenu);
    });
    key(keys::kEsc);
    check([&] { EXPECT_EQ(helpContext, kHelpEditor); });
    leave();
    EXPECT_EQ(fileCount, 2);
}

TEST_F(IncludeCommandTest, LinesThatNameNoFileToOpenDoNothing) {
    struct Case {
        const char* name;
        int32_t line;
    };
    const Case kCases[] = {
        {"a file that does not exist", 5},
        {"a longer keyword that begins like one (a file AUTO exists)", 6},
        {"a commented include line", 7},
        {"T-MAIL.CTL itself, open already", 8},
        {"an empty line", 9},
        {"an include without a name", 10},
        {"a line that is not a file keyword", 12},
    };
    // Every case is a new run of the same view: leave ends each run with 1, and the next barTo
    // starts from the section menu again.
    for (const Case& c : kCases) {
        barTo(c.line);
        std::string before;
        check([&] { before = snapshot(); });
        key(keys::kCtrlEnter);
        check([&] { EXPECT_EQ(snapshot(), before) << c.name; });
        leave();
        EXPECT_EQ(fileCount, 2) << c.name;
        EXPECT_EQ(mailer().current(), c.line) << c.name;
    }
}

TEST_F(IncludeCommandTest, OtherFilesDoNotOpenWhatTheyName) {
    // The same include line in EVENTS.CTL.
    writeBytes(dir / "EVENTS.CTL", joined({"include route.ctl"}));
    addName("EVENTS.CTL");
    EditorView& events = static_cast<EditorView&>(*fileTable[2]);
    editorSession().panes.file[0] = &events;
    std::string before;
    check([&] { before = snapshot(); });
    key(keys::kCtrlEnter);
    check([&] { EXPECT_EQ(snapshot(), before); });
    key(keys::kEsc);
    EXPECT_EQ(events.run(0), 1);
    EXPECT_EQ(fileCount, 3);
    EXPECT_EQ(entry("ROUTE.CTL"), nullptr);
}

TEST_F(IncludeCommandTest, NamesIncludeFileTakesTheSevenWordsWhole) {
    // The keyword must be the first word of the line in any letter case, followed by a space or
    // the end of the line. A tab, a leading space, a ';' or a longer word all fail.
    for (const char* line : {"include a", "INCLUDE a", "Modem a", "MODEM a", "Freq_Dir a",
                             "freq_ndx a", "Freq_Policy a", "Security a", "SubstList a", "include"})
        EXPECT_TRUE(namesIncludeFile(line)) << line;
    for (const char* line : {"includes a", "ModemAnswer a", "Freq_DirX a", " include a",
                             ";include a", "Include\ta", "Freq_Limit 5", ""})
        EXPECT_FALSE(namesIncludeFile(line)) << line;
}

// T-MAIL.CTL in the upper pane with the keyboard, ROUTE.CTL (longer than a pane) in
// the lower one; automatic synchronising on.
class IncludeOverTwoPanesTest : public IncludeCommandTest {
  protected:
    // With 25 rows, halfRows is 12 and the separator is on row 25 - 12 - 1 = 12. The upper file's
    // bottom is set to 25 - 4 - 11 = 10 and the lower one's to 25 - 10 - 5 = 10. Upper window rows
    // run 2 to 13 and lower window rows 13 to 24.
    IncludeOverTwoPanesTest() {
        Lines route;
        for (int i = 1; i <= 30; ++i) route.push_back("Route " + std::to_string(i));
        writeBytes(dir / "ROUTE.CTL", joined(route));
        addName("ROUTE.CTL");
        closeWindow(editorSession().panes.window[0]);
        const int16_t hr = halfRows;
        editorSession().panes.twoPaneMode = 1;
        EditFile& upper = *fileTable[0];
        EditFile& lower = *fileTable[2];
        // The lower file's lines must be loaded before drawAll can show them in its pane.
        EXPECT_EQ(lower.loadLines(), 1);
        editorSession().panes.file[1] = &lower;
        upper.setBottom(static_cast<int16_t>(screenRows - 4 - (hr - 1)));
        lower.setBottom(static_cast<int16_t>(screenRows - upper.y2() - 5));
        editorSession().panes.window[0] = openWindow(
            1, 2, screenColumns, static_cast<int16_t>(screenRows - hr),
            slotForeground(kSlotEditBorder), slotBackground(kSlotEditBorder), doubleFrame, 0);
        editorSession().panes.window[1] =
            openWindow(1, static_cast<int16_t>(screenRows - hr), screenColumns,
                       static_cast<int16_t>(screenRows - 1), slotForeground(kSlotEditBorder),
                       slotBackground(kSlotEditBorder), doubleFrame, 0);
        std::string separator(1, '\xCC');
        separator.append(static_cast<size_t>(screenColumns - 2), '\xCD');
        separator.push_back('\xB9');
        putText(0, static_cast<int16_t>(screenRows - hr - 1), separator.c_str(),
                slotForeground(kSlotEditBorder), slotBackground(kSlotEditBorder));
        // The lower pane is drawn with its interior selected, and then the upper interior is
        // selected again because its view is the one that receives the keys.
        selectWindowInterior(editorSession().panes.window[1]);
        lower.drawAll();
        selectWindowInterior(editorSession().panes.window[0]);
        editorSession().autoSync = 1;
    }
};

TEST_F(IncludeOverTwoPanesTest, TheFileOfTheOtherPaneIsEditedFullHeightAndRedrawnAfter) {
    EditFile& route = *fileTable[2];
    barTo(kIncludeRoute);
    key(keys::kCtrlEnter);
    check([&] {
        // The whole height: 21 rows, over the separator.
        EXPECT_EQ(row(22, 1, 8), "Route 21");
        EXPECT_EQ(row(12, 1, 8), "Route 11");
    });
    // F8 and the keys that queue it leave the covered panes alone.
    keys({keys::kF8, keys::kCtrlEnd, keys::kF8});
    check([&] {
        // After Ctrl-End on 30 lines, the top is 30 - 21 = 9, so Route 20 is on row 12 and the
        // last line is on row 21.
        EXPECT_EQ(row(12, 1, 8), "Route 20");
        EXPECT_EQ(row(12, 55, 16).find("Comp"), std::string::npos);
        EXPECT_EQ(route.barRow(), 21);
    });
    keys({keys::kDel, keys::kEsc});
    check([&] {
        // The lower pane again, 10 rows, its bar on the new last line, on its last row.
        EXPECT_EQ(route.y2(), screenRows - 4 - halfRows + 1);
        EXPECT_EQ(route.pageRows(), 10);
        EXPECT_EQ(route.current(), 28);
        EXPECT_EQ(route.topItem(), 19);
        EXPECT_EQ(row(13, 1, 8), "Route 20");
        EXPECT_EQ(row(22, 1, 8), "Route 29");
        EXPECT_EQ(row(12, 0, 22), "╠═══ Line -    4/  15 ");  // T-MAIL.CTL's counter
    });
    leave();
    EXPECT_EQ(route.count(), 29);
    EXPECT_EQ(fileCount, 3);
}

}  // namespace editor
