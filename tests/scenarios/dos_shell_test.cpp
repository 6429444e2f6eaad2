// The DOS shell: F10 anywhere and the main menu's item, the settings written
// first, the program's screen exactly back, the interrupted key read going on.
#include "app/dos_shell.h"

#include <cstdlib>

#include "scenario.h"

using editor::editorSession;

using doc::fileTable;

using widgets::helpContext;
using widgets::kHelpLineEdit;

namespace {

using namespace keys;

std::string userShell() {
    const char* shell = std::getenv("SHELL");
    return shell && *shell ? shell : "/bin/sh";
}

TEST_F(Scenario, F10InTheEditorComesBackToTheSamePaneWithTheEditsUnsaved) {
    std::string before;
    keys({kEnter, kDown, kSpace});  // a change in T-MAIL.CTL
    check([&] { before = snapshot(); });
    key(kF10);
    check([&] {
        ASSERT_EQ(m().children.size(), 1u);
        EXPECT_EQ(m().children[0].program, userShell());
        EXPECT_TRUE(m().children[0].arguments.empty());
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(fileTable[0]->modified, 1);
        EXPECT_EQ(m().cursorType, 0);
    });
    key(kDown);  // the editor still has the keyboard
    check([] { EXPECT_EQ(editorSession().panes.file[0]->current(), 2); });
    keys({kEsc, kEsc, kEsc});
    type("N");
    EXPECT_EQ(run(), 0);
}

TEST_F(Scenario, F10InALineEditLeavesTheCursorInTheField) {
    keys({kEnter, kEnter});  // the first line in the field
    check([this] { EXPECT_EQ(m().cursorType, 2); });
    key(kF10);
    check([this] {
        EXPECT_EQ(m().children.size(), 1u);
        EXPECT_EQ(m().cursorType, 2);
        EXPECT_EQ(helpContext, kHelpLineEdit);
    });
    type("Port 7");
    key(kEnter);
    check([this] { EXPECT_EQ(m().cursorType, 0); });
    keys({kEsc, kEsc});
    type("N");
    EXPECT_EQ(run(), 0);
}

TEST_F(Scenario, TheSettingsAreWrittenBeforeTheShellRuns) {
    key(kF10);
    check([this] { EXPECT_TRUE(exists("MORVANTE.CFG")); });
    // The key read F10 interrupted goes on: the pick list takes Enter.
    key(kEnter);
    check([] { EXPECT_EQ(row(1, 4, 12), " T-MAIL.CTL "); });
    keys({kEsc, kEsc, kEsc});
    EXPECT_EQ(run({"/N"}), 0);
}

TEST_F(Scenario, TheConfiguredShellProgramRunsItselfFromTheMenuItem) {
    writeFile("MY SHELL", "#!/bin/sh\n");  // a space in the name stays part of it
    keys({kEsc, kEnd, kUp, kEnter});       // " DosShell     F10 "
    check([this] {
        ASSERT_EQ(m().children.size(), 1u);
        EXPECT_EQ(m().children[0].program, (dir() / "MY SHELL").string());
        EXPECT_TRUE(m().children[0].arguments.empty());
    });
    key(kEsc);
    EXPECT_EQ(run({"MY SHELL"}), 0);
}

}  // namespace
