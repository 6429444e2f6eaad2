/*
 * Tests the status part of the title row and the key-help line on the bottom row by reading the
 * headless fixture's video buffer. Each test sets memory, clock, help context or colours on the
 * fixture, calls refreshStatus, refreshKeyHelp or forceStatusRedraw, and reads characters and
 * attributes back. Several tests plant a '#' in a cell and check whether a refresh rewrote it,
 * which shows when a redraw happens. Idle-hook tests queue steps and keys, then drain them with
 * readUntilEsc.
 */
#include "widgets/status_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "headless_fixture.h"
#include "platform/cp437.h"
#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "test_case.h"
#include "widget_test_support.h"
#include "widgets/desktop.h"
#include "widgets/help_context.h"
#include "widgets/key_help_line.h"

namespace widgets {

using screen::colourScheme;
using screen::kSlotBottomString;
using screen::kSlotDesktop;
using screen::readKey;
using screen::setIdleHook;
using screen::videoBuffer;

class StatusLineTest : public HeadlessTest {
  protected:
    // Each test starts from a freshly reset status line, with the help context back at the main
    // menu.
    StatusLineTest() { resetStatusLine(); }
    static std::string statusShown() { return screenText(kStatusColumn, 0, 79, 0); }
    // The status part as the code-page-437 bytes in the video buffer.
    static std::string statusBytes() {
        std::string out;
        // One byte per column, unlike screenText, so offsets into the result are column offsets
        // within the 35-character part.
        for (int c = kStatusColumn; c < 80; ++c) out += static_cast<char>(charAt(c, 0));
        return out;
    }
    static std::string keyHelpShown() { return screenText(0, 24, 79, 24); }
    // Reads keys with the idle hook on until Esc, as any list or field does.
    void readUntilEsc() {
        // The status idle hook is installed before reading so the status part is updated while
        // readKey waits; the Esc queued last ends the loop.
        setIdleHook(statusIdleHook);
        while (readKey() != keys::kCharEsc) {
        }
    }
};

TEST_F(StatusLineTest, StatusPartAndKeyHelpLineForTwoContexts) {
    m().freeMemoryBytes = 600 * 1024;
    m().startTime = {2026, 3, 7, 9, 5, 41};
    helpContext = kHelpMainMenu;
    refreshStatus();
    // 07.03.26 is day.month.year from {2026, 3, 7, ...}; the time shows hours and minutes only.
    EXPECT_EQ(statusShown(), "600k Free │ Ovr │ 07.03.26 │ 09:05 \n");
    EXPECT_EQ(keyHelpShown(),
              " F1-Help                                                             "
              "Alt-X-Exit \n");
    // The whole key-help row and the status part are drawn in 70h, the Bottom String default.
    for (int c = 0; c < 80; ++c) EXPECT_EQ(attrAt(c, 24), 0x70) << "column " << c;
    for (int c = kStatusColumn; c < 80; ++c) EXPECT_EQ(attrAt(c, 0), 0x70) << "column " << c;

    // refreshStatus also redraws the key-help line once the context has changed.
    helpContext = kHelpEditor;
    refreshStatus();
    EXPECT_EQ(keyHelpShown(),
              " F1-Help F3-New F4-Block F5-Goto F6-Scan Code F7-Search F8-Cynchronize Two "
              "Files\n");
    helpContext = kHelpFileList;
    refreshKeyHelp();
    EXPECT_EQ(keyHelpShown(),
              " F1-Help  F3-New File  F4-Check Set-up Enter-Edit File Esc-Main Menu Alt-X-Exit "
              "\n");
}

TEST_F(StatusLineTest, TheStatusPartIsAlways35CharactersWide) {
    // Below 1000k memory shows in k, then in M, then in G; 1023 bytes still show 0k, the step to G
    // comes at 999M + 512k, one k after a value still shown as 999M, and anything past 999G shows
    // 999G.
    const TestCase<uint64_t, std::string> memory[] = {
        {0, "  0k"},
        {1023, "  0k"},
        {5 * 1024, "  5k"},
        {999 * 1024, "999k"},
        {1000 * 1024, "  1M"},
        {512ull << 20, "512M"},
        {(999ull << 20) + (511 << 10), "999M"},
        {(999ull << 20) + (512 << 10), "  1G"},
        {3ull << 30, "  3G"},
        {24ull << 30, " 24G"},
        {999ull << 30, "999G"},
        {1ull << 50, "999G"},
    };
    const platform::LocalTime t{2026, 12, 31, 23, 59, 59};
    for (const auto& c : memory) {
        for (bool insert : {false, true}) {
            char out[64];
            // Filling with X first makes strlen prove the terminator is written at exactly 35.
            std::memset(out, 'X', sizeof out);
            formatStatusPart(out, c.in, insert, t);
            EXPECT_EQ(std::strlen(out), 35u) << c.out;
            EXPECT_EQ(std::string(out, 4), c.out) << c.in;
            EXPECT_EQ(std::string(out + 4), std::string(" Free \xB3 ") + (insert ? "Ins" : "Ovr") +
                                                " \xB3 31.12.26 \xB3 23:59 ");
        }
    }
}

TEST_F(StatusLineTest, AFourDigitYearShowsTwoDigits) {
    const TestCase<int, std::string> years[] = {
        {1999, "01.02.99"}, {2000, "01.02.00"}, {2026, "01.02.26"}, {2105, "01.02.05"}};
    for (const auto& c : years) {
        char out[36];
        formatStatusPart(out, 1 << 20, false, {c.in, 2, 1, 8, 0, 0});
        EXPECT_EQ(std::string(out + 18, 8), c.out) << c.in;
        EXPECT_EQ(std::strlen(out), 35u);
    }
}

TEST_F(StatusLineTest, InsFlipsTheIndicatorWithinOneIdlePoll) {
    m().freeMemoryBytes = 300 * 1024;
    std::vector<std::string> seen;
    // Offset 12 is the Ins/Ovr field: four memory characters, " Free ", a separator and a blank
    // come first.
    auto look = [&] { seen.push_back(statusBytes().substr(12, 3)); };
    // Queued in order: look, Ins, look, Ins, look, Esc; readUntilEsc runs them, so each look sees
    // the indicator after the key before it.
    m().step(look);
    m().key(keys::kIns);
    m().step(look);
    m().key(keys::kIns);
    m().step(look);
    m().key(keys::kEsc);
    readUntilEsc();
    EXPECT_EQ(seen, (std::vector<std::string>{"Ovr", "Ins", "Ovr"}));
}

TEST_F(StatusLineTest, ClockRunsWhileWaitingAndSecondsDrawNothing) {
    m().startTime = {2026, 12, 13, 14, 30, 0};
    std::string first, afterSeconds, afterMinute;
    m().step([&] {
        first = statusBytes();
        // Cell (79, 0) holds the status part's trailing blank; a '#' there survives only if
        // nothing redraws.
        videoBuffer[(0 * 80 + 79) * 2] = '#';  // a redraw would overwrite this
        // 59 seconds from 14:30:00 is still 14:30, so the minute shown does not change.
        m().advanceClock(59 * 1000);
    });
    m().step([&] {
        afterSeconds = statusBytes();
        // One more second reaches 14:31:00, and the redraw puts the trailing blank back.
        m().advanceClock(1000);
    });
    m().step([&] { afterMinute = statusBytes(); });
    m().key(keys::kEsc);
    readUntilEsc();
    EXPECT_EQ(first.substr(29, 5), "14:30");
    EXPECT_EQ(afterSeconds.substr(34, 1), "#") << "no redraw within the minute";
    EXPECT_EQ(afterMinute.substr(29, 6), "14:31 ");
}

TEST_F(StatusLineTest, MemoryRedrawsOnlyWhenTheShownValueChanges) {
    m().freeMemoryBytes = 512ull << 20;
    refreshStatus();
    videoBuffer[(0 * 80 + 79) * 2] = '#';
    // 512M plus 100k still shows as 512M, so the refresh draws nothing and the '#' stays.
    m().freeMemoryBytes += 100 * 1024;  // still "512M"
    refreshStatus();
    EXPECT_EQ(charAt(79, 0), '#');
    m().freeMemoryBytes = 700 * 1024;
    refreshStatus();
    EXPECT_EQ(statusBytes().substr(0, 4), "700k");
    EXPECT_EQ(charAt(79, 0), ' ');
}

TEST_F(StatusLineTest, ForcedRedrawUsesTheNewColours) {
    refreshStatus();
    // A new colour alone does not make refreshStatus draw; forceStatusRedraw does, repainting from
    // kStatusColumn to column 79 in it.
    colourScheme[kSlotBottomString] = 0x4F;
    refreshStatus();
    EXPECT_EQ(attrAt(kStatusColumn, 0), 0x70) << "nothing changed, nothing drawn";
    forceStatusRedraw();
    EXPECT_EQ(attrAt(kStatusColumn, 0), 0x4F);
    EXPECT_EQ(attrAt(79, 0), 0x4F);
}

TEST_F(StatusLineTest, KeyHelpLineIsDrawnOnlyWhenTheContextChanges) {
    helpContext = kHelpSectionMenu;
    refreshKeyHelp();
    EXPECT_EQ(keyHelpShown(),
              " F1-Help   Enter-Edit Section                       Esc-Main Menu    Alt-X-Exit "
              "\n");
    // Refreshing with the same context leaves the planted '#' in place.
    videoBuffer[(24 * 80 + 40) * 2] = '#';
    refreshKeyHelp();
    EXPECT_EQ(charAt(40, 24), '#');
    // Reset puts the context back to the main menu, whose line differs from the section menu's, so
    // the next refresh rewrites column 40.
    resetStatusLine();
    EXPECT_EQ(helpContext, kHelpMainMenu);
    refreshKeyHelp();
    EXPECT_EQ(charAt(40, 24), ' ') << "after a reset the first refresh draws";
}

// Every screen's bottom row, drawn over a row that held something else: the whole
// 80 columns are its own, and the screens without keys of their own share the plain
// line.
TEST_F(StatusLineTest, EveryContextDrawsItsKeyHelpLineAcrossTheRow) {
    const std::string plain =
        " F1-Help                                                             Alt-X-Exit ";
    const std::string pickList =
        " F1-Help  F3-New File  F4-Check Set-up Enter-Edit File Esc-Main Menu Alt-X-Exit ";
    const std::string findings =
        " F1-Help          Enter-Go to the Line         Esc-File List         Alt-X-Exit ";
    const std::string question =
        " F1-Help    Y-Yes    N-No    D-Show the Changes                                 ";
    const std::string changes =
        " F1-Help          \u2191\u2193 PgUp PgDn Home End-Scroll         Esc-Back to the "
        "Question ";
    const std::string editor =
        " F1-Help F3-New F4-Block F5-Goto F6-Scan Code F7-Search F8-Cynchronize Two Files";
    const std::string sectionMenu =
        " F1-Help   Enter-Edit Section                       Esc-Main Menu    Alt-X-Exit ";
    const TestCase<HelpContext, std::string> cases[] = {
        {kHelpMainMenu, plain},    {kHelpMinSection, plain},      {kHelpFileList, pickList},
        {kHelpAbout, plain},       {kHelpColourSlots, plain},     {kHelpColourSamples, plain},
        {kHelpGoldEdPath, plain},  {kHelpEditor, editor},         {kHelpSectionMenu, sectionMenu},
        {kHelpLineEdit, plain},    {kHelpShellChooser, plain},    {kHelpFileChooser, plain},
        {kHelpFindings, findings}, {kHelpFileQuestion, question}, {kHelpChanges, changes},
    };
    // Fails when a context is added without a case here.
    ASSERT_EQ(std::size(cases), static_cast<size_t>(kHelpContexts)) << "a context left out";
    for (const auto& c : cases) {
        // From a context with another line, so that this one is drawn.
        helpContext = c.in == kHelpEditor ? kHelpFileList : kHelpEditor;
        refreshKeyHelp();
        // Overwriting all 80 columns checks that the line writes every column, not only its words.
        for (int column = 0; column < 80; ++column) videoBuffer[(24 * 80 + column) * 2] = '#';
        helpContext = c.in;
        refreshKeyHelp();
        EXPECT_EQ(keyHelpShown(), c.out + "\n") << "context " << int{c.in};
    }
}

TEST_F(StatusLineTest, TitleLineAndDesktop) {
    colourScheme[kSlotDesktop] = 0x13;
    fillDesktop();
    // fillDesktop covers all 25 rows, title and bottom row included, with the desktop character in
    // the desktop colour.
    for (int cell = 0; cell < 80 * 25; ++cell) {
        ASSERT_EQ(videoBuffer[cell * 2], 0xB0) << cell;
        ASSERT_EQ(videoBuffer[cell * 2 + 1], 0x13) << cell;
    }
    drawTitleLine();
    m().freeMemoryBytes = 640 * 1024;
    refreshStatus();
    EXPECT_EQ(screenText(0, 0, 79, 0),
              " MORVANTE Version 2.0                      │ 640k Free │ Ovr │ 13.12.26 │ 14:30 \n");
    EXPECT_EQ(attrAt(0, 0), 0x70);
    EXPECT_EQ(attrAt(44, 0), 0x70);
    // Column 43 holds the separator between the title and the status part, which starts after it.
    EXPECT_EQ(charAt(43, 0), 0xB3);
    EXPECT_EQ(charAt(0, 1), 0xB0) << "the rest of the desktop stays";
}

}  // namespace widgets
