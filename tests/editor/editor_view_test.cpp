#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cp437_text.h"
#include "editor_test_support.h"
#include "widgets/help_context.h"

namespace editor {

using widgets::helpContext;
using widgets::kHelpEditor;
using widgets::kHelpSectionMenu;

using screen::colourScheme;
using screen::kSlotEditNormalActive;
using screen::kSlotEditNormalComment;
using screen::kSlotEditSelectedActive;
using screen::kSlotEditSelectedComment;

namespace {

using keys::kDown;
using keys::kEnter;
using keys::kEsc;

// Three headers after a first line that is not one: four sections.
const std::vector<std::string> kSectioned = {
    "; T-Mail set-up",                  // 0
    "Address 2:5020/1",                 // 1
    ";=== Modem ====================",  // 2
    "Modem ATZ",                        // 3
    ";Speed 19200",                     // 4
    ";=== Paths ====",                  // 5
    "Inbound C:\\IN",                   // 6
    ";=== Events",                      // 7
    "Event 1",                          // 8
};

// The section menu for four sections: a window of five rows around the middle row;
// its list starts at column 12 of row 9.
constexpr int kMenuLeft = 12, kMenuTop = 9;

std::string menuRow(const std::string& name, unsigned line) {
    char text[64];
    std::snprintf(text, sizeof text, " %-40s\xB3 %4u  ", name.c_str(), line);
    return cp437Text(text);
}

}  // namespace

class EditorViewTest : public EditorTest {};

TEST_F(EditorViewTest, SectionMenuOffersBeginOfFileAndJumpsToTheChosenHeader) {
    EditorView& v = open(kSectioned);
    check([&] {
        EXPECT_EQ(helpContext, kHelpSectionMenu);
        EXPECT_EQ(row(kMenuTop, kMenuLeft, 49), menuRow("Begin of File", 0));
        EXPECT_EQ(row(kMenuTop + 1, kMenuLeft, 49), menuRow("Modem", 3));
        EXPECT_EQ(row(kMenuTop + 2, kMenuLeft, 49), menuRow("Paths", 6));
        EXPECT_EQ(row(kMenuTop + 3, kMenuLeft, 49), menuRow("Events", 8));
    });
    keys({kDown, kDown, kEnter});
    check([&] {
        EXPECT_EQ(helpContext, kHelpEditor);
        EXPECT_EQ(v.current(), 5);
        // The frame names the section of the bar's line.
        EXPECT_EQ(row(1, 35, 8), cp437Text(" Paths \xCD"));
    });
    // Esc in the lines: the menu again; Esc there ends the run.
    key(kEsc);
    check([&] { EXPECT_EQ(row(kMenuTop + 2, kMenuLeft, 49), menuRow("Paths", 6)); });
    key(kEsc);
    EXPECT_EQ(v.run(0), 1);
    EXPECT_TRUE(v.sections().empty());
}

TEST_F(EditorViewTest, ANewViewHasNoBlockAndNoSections) {
    const EditorView fresh;
    EXPECT_EQ(fresh.blockStart, -1);
    EXPECT_EQ(fresh.blockEnd, -1);
    EXPECT_EQ(fresh.blockState, BlockState::kNone);
    EXPECT_TRUE(fresh.sections().empty());
}

TEST_F(EditorViewTest, HeaderOnTheFirstLineHasNoBeginOfFile) {
    std::vector<std::string> text = {";=== One ===",  "a", ";=== Two ===", "b",
                                     ";=== Three ==", "c", ";=== Four ==", "d"};
    EditorView& v = open(text);
    check([&] { EXPECT_EQ(row(kMenuTop, kMenuLeft, 49), menuRow("One", 1)); });
    key(kEnter);
    check([&] {
        EXPECT_EQ(v.current(), 0);
        EXPECT_EQ(v.barRow(), 1);
    });
    keys({kEsc, kEsc});
    EXPECT_EQ(v.run(0), 1);
}

TEST_F(EditorViewTest, FewSectionsOpenTheLinesWithoutMenuOrSectionName) {
    EditorView& v = open({"a", ";=== Modem ===", "b"});
    check([&] {
        EXPECT_EQ(helpContext, kHelpEditor);
        EXPECT_EQ(editorSession().sectionDisplayOff, 1);
        EXPECT_EQ(row(2, 1, 5), "a    ");
        // The top frame keeps its rule: no section name is written there.
        EXPECT_EQ(row(1, 35, 10), cp437Text("\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"));
    });
    key(kEsc);
    EXPECT_EQ(v.run(0), 1);
}

TEST_F(EditorViewTest, FrameShowsCounterModifiedMarkAndSection) {
    minSection = 1;
    EditorView& v = open(kSectioned);
    key(kEnter);  // Begin of File
    check([&] {
        EXPECT_EQ(row(23, 4, 18), " Line -    1/   9 ");
        EXPECT_EQ(row(23, 74, 3), "[ ]");
        EXPECT_EQ(row(1, 36, 14), "Begin of File ");
    });
    keys({kDown, kDown, kDown});
    check([&] {
        EXPECT_EQ(row(23, 4, 18), " Line -    4/   9 ");
        // The old name is blanked by the rule before the new one is written.
        EXPECT_EQ(row(1, 35, 16), cp437Text(" Modem \xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"));
    });
    key(keys::kSpace);
    check([&] {
        EXPECT_EQ(row(23, 74, 3), "[*]");
        EXPECT_EQ(v.lines()[3], std::string(";Modem ATZ"));
    });
    keys({kEsc, kEsc});
    v.run(0);
}

TEST_F(EditorViewTest, LowerPaneWritesItsSectionOnItsBottomFrameAndCounterOnTheSeparator) {
    minSection = 1;
    EditorView& v = open(kSectioned);
    moveToLowerPane();
    keys({kDown, kEnter});  // Modem
    check([&] {
        EXPECT_EQ(row(23, 36, 6), "Modem ");
        EXPECT_EQ(row(12, 4, 18), " Line -    3/   9 ");
        EXPECT_EQ(row(1, 36, 6), "      ");
    });
    keys({kEsc, kEsc});
    v.run(0);
}

TEST_F(EditorViewTest, LinesAreColouredByKindAndTheBarByItsLine) {
    minSection = 10;
    colourScheme[kSlotEditNormalActive] = 0x17;
    colourScheme[kSlotEditNormalComment] = 0x13;
    colourScheme[kSlotEditSelectedActive] = 0x4F;
    colourScheme[kSlotEditSelectedComment] = 0x4B;
    EditorView& v = open({"active", ";commented", ";=== Header ==="});
    auto rowColours = [&](int32_t index) { return attrAt(1, screenRowOfLine(index)); };
    check([&] {
        EXPECT_EQ(rowColours(0), 0x4F);  // the bar on an active line
        EXPECT_EQ(rowColours(1), 0x13);
        EXPECT_EQ(rowColours(2), 0x13);              // a header is a commented line
        EXPECT_EQ(attrAt(1, screenRowOf(5)), 0x17);  // rows past the last line
        EXPECT_EQ(attrAt(78, screenRowOfLine(1)), 0x13);
    });
    key(kDown);
    check([&] {
        EXPECT_EQ(rowColours(0), 0x17);
        EXPECT_EQ(rowColours(1), 0x4B);  // the bar on a commented line
    });
    key(kEsc);
    v.run(0);
}

TEST_F(EditorViewTest, ALongLineShowsItsFirst78Characters) {
    const std::string longLine = std::string(78, 'x') + std::string(22, 'y');
    EditorView& v = open({longLine, "b"});
    check([&] {
        EXPECT_EQ(row(2, 1, 78), std::string(78, 'x'));
        EXPECT_EQ(charAt(79, 2), 0xBA);  // the frame is untouched
    });
    key(kEsc);
    v.run(0);
}

TEST_F(EditorViewTest, AFileThatCannotBeLoadedGivesTheErrorBoxAndZero) {
    EditorView& v = open({"a"});
    std::snprintf(v.fileName, sizeof v.fileName, "MISSING.CTL");
    key(kEsc);  // "Error Open" of the loader
    check([&] { EXPECT_NE(row(10).find("Error Open File"), std::string::npos); });
    key(kEsc);
    EXPECT_EQ(v.run(0), 0);
    EXPECT_EQ(v.notLoaded, 1);
    key(kEsc);
    key(kEsc);
    EXPECT_EQ(v.resume(), 0);
}

TEST_F(EditorViewTest, ResumeKeepsThePositionAndShowsNoMenu) {
    EditorView& v = open(kSectioned);
    keys({kDown, kEnter, kDown, keys::kF3});
    EXPECT_EQ(v.run(0), 2);
    EXPECT_EQ(v.current(), 3);
    check([&] { EXPECT_EQ(v.current(), 3); });
    key(keys::kF3);
    editorSession().panes.twoPaneMode = 1;
    EXPECT_EQ(v.resume(), 3);
}

// Everything follows from the screen's rows: a terminal of 60.
class TallEditorViewTest : public EditorTest {
  protected:
    TallEditorViewTest() : EditorTest(60) {}
};

TEST_F(TallEditorViewTest, MenuAndPaneFillTheTallScreen) {
    std::vector<std::string> text = {"first"};
    for (int i = 1; i <= 70; ++i) {
        text.push_back(";=== S" + std::to_string(i) + " ===");
        text.push_back("line");
    }
    EditorView& v = open(text);
    check([&] {
        // 71 sections in a menu of 54 rows, centred on row 30.
        EXPECT_EQ(row(2, 12, 49), menuRow("Begin of File", 0));
        EXPECT_EQ(row(55, 12, 49), menuRow("S53", 106));
        EXPECT_EQ(charAt(11, 57), 0xC8);  // the menu's lower left corner
    });
    key(keys::kEnd);
    key(kEnter);
    check([&] {
        EXPECT_EQ(v.pageRows(), 56);
        EXPECT_EQ(v.current(), 139);
        EXPECT_EQ(row(57, 1, 4), "line");  // the pane's last row of lines
        EXPECT_EQ(row(58, 4, 18), " Line -  140/ 141 ");
        EXPECT_EQ(row(1, 36, 4), "S70 ");
    });
    keys({kEsc, kEsc});
    EXPECT_EQ(v.run(0), 1);
}

// 24 rows, the smallest terminal: the halves no longer meet where they do on 25.
class ShortEditorViewTest : public EditorTest {
  protected:
    ShortEditorViewTest() : EditorTest(24) {}
};

TEST_F(ShortEditorViewTest, LowerPaneCounterStaysOnTheSeparatorAndOffItsLines) {
    EditorView& v = open({"first", "second"});
    moveToLowerPane();
    check([&] {
        EXPECT_EQ(row(11, 4, 18), " Line -    1/   2 ");
        EXPECT_EQ(row(12, 1, 6), "first ");
        EXPECT_EQ(row(22, 74, 3), "\u2550\u2550\u2550");  // the bottom frame keeps its rule
    });
    key(kEsc);
    v.run(0);
}

}  // namespace editor
