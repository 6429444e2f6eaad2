// The mouse wheel in the whole program: the terminal's wheel reports, decoded as the
// terminal backend decodes them, move the bar three lines in every list and in the
// editor, and never act as a click.
#include "platform/key_decoder.h"
#include "scenario.h"

using app::chooser;
using app::filePickList;
using app::mainMenu;

using editor::editorSession;

using widgets::helpContext;
using widgets::kHelpColourSamples;
using widgets::kHelpColourSlots;
using widgets::kHelpEditor;
using widgets::kHelpFileChooser;
using widgets::kHelpSectionMenu;

using screen::Attribute;
using screen::colourScheme;
using screen::mouseButtonDown;

namespace {

using namespace keys;

class MouseWheel : public Scenario {
  protected:
    // One notch of the wheel with the pointer at the 0-based cell, as an xterm in SGR
    // mouse mode reports it, put into the BIOS buffer the way the terminal backend
    // puts what it decodes.
    void wheel(bool down, int column = 40, int row = 10) {
        const std::string report = "\x1b[<" + std::to_string(down ? 65 : 64) + ";" +
                                   std::to_string(column + 1) + ";" + std::to_string(row + 1) + "M";
        check([this, report] {
            platform::KeyDecoder decoder;
            for (const platform::DecodedInput& in : decoder.feed(report, 0)) {
                ASSERT_EQ(in.kind, platform::DecodedInput::Kind::kKey) << "the wheel made a click";
                m().acceptKey(in.key);
            }
        });
    }
    void wheelDown(int column = 40, int row = 10) { wheel(true, column, row); }
    void wheelUp(int column = 40, int row = 10) { wheel(false, column, row); }

    // No button reads as held: the wheel left the mouse as it was.
    void expectNoButton() {
        check([] { EXPECT_FALSE(mouseButtonDown()); });
    }
};

TEST_F(MouseWheel, ThePickListAndTheMainMenu) {
    wheelDown();
    check([] { EXPECT_EQ(filePickList().current(), 3); });  // ROUTE.CTL, the fourth of four
    wheelUp();
    check([] { EXPECT_EQ(filePickList().current(), 0); });
    key(kEsc);  // the main menu, on " Edit Files "
    wheelDown();
    check([] { EXPECT_EQ(mainMenu().list.current(), 3); });  // " Min Section "
    wheelUp();
    check([] { EXPECT_EQ(mainMenu().list.current(), 0); });
    expectNoButton();
    key(kEsc);
    EXPECT_EQ(run(), 0);
}

TEST_F(MouseWheel, TheSectionMenuAndTheEditor) {
    std::vector<std::string> lines = {"Address 2:5020/9999"};
    for (int s = 1; s <= 5; ++s) {
        lines.push_back(";=== Section " + std::to_string(s) + " ===");
        for (int i = 1; i <= 6; ++i) lines.push_back("Line" + std::to_string(s * 10 + i));
    }
    writeLines("T-MAIL.CTL", lines);
    key(kEnter);  // the section menu: Begin of File, then the five sections
    check([] { EXPECT_EQ(helpContext, kHelpSectionMenu); });
    wheelDown();
    key(kEnter);  // the third section, line 16
    check([] {
        EXPECT_EQ(helpContext, kHelpEditor);
        EXPECT_EQ(editorSession().panes.file[0]->current(), 15);
    });
    wheelDown(20, 5);  // over a line of the pane: still no click, so no line edit
    check([] {
        EXPECT_EQ(editorSession().panes.file[0]->current(), 18);
        EXPECT_EQ(helpContext, kHelpEditor);
    });
    wheelUp();
    wheelUp();
    check([] { EXPECT_EQ(editorSession().panes.file[0]->current(), 12); });
    expectNoButton();
    keys({kEsc, kEsc, kEsc, kEsc});  // the pane, the section menu, the pick list, the menu
    EXPECT_EQ(run(), 0);
}

TEST_F(MouseWheel, TheFileChooser) {
    keys({kDown, kF3});  // over MODEM.CTL, which has no sections
    check([] {
        EXPECT_EQ(helpContext, kHelpFileChooser);
        EXPECT_GT(chooser().list.count(), 4);
    });
    wheelDown();
    check([] { EXPECT_EQ(chooser().list.current(), 3); });
    wheelUp();
    check([] { EXPECT_EQ(chooser().list.current(), 0); });
    keys({kEsc, kEsc, kEsc, kEsc});  // the chooser (MODEM.CTL opens), the pane, the list, the menu
    EXPECT_EQ(run(), 0);
}

TEST_F(MouseWheel, TheColourLists) {
    const Attribute before = colourScheme[3];
    keys({kEsc, kEnd, kUp, kUp, kUp, kUp, kEnter});  // " Colors "
    check([] { EXPECT_EQ(helpContext, kHelpColourSlots); });
    wheelDown();
    key(kEnter);  // the fourth element; its colour list starts on its colour
    check([] { EXPECT_EQ(helpContext, kHelpColourSamples); });
    wheelDown();
    key(kEnter);
    check([before] { EXPECT_EQ(colourScheme[3], before + 3); });
    keys({kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

}  // namespace
