// The one reset: every layer's state back to how it is before the program first
// starts, whatever a run left in it.
#include "app/program_state.h"

#include <gtest/gtest.h>

#include <cstring>

#include "doc/doc_globals.h"
#include "editor/editor_settings.h"
#include "editor/editor_state.h"
#include "headless_fixture.h"
#include "widgets/help_context.h"
#include "widgets/widgets_state.h"

namespace app {
namespace {

class ProgramStateTest : public HeadlessTest {};

// What a run leaves behind in each layer's state object.
void leaveARunsState() {
    widgets::helpContext = widgets::kHelpEditor;
    widgets::widgetsState.keyHelpShown = widgets::kHelpEditor;
    widgets::widgetsState.statusShown.minute = 59;
    doc::noBackups = 1;
    doc::anyFileSaved = 1;
    doc::noJournalSaid = 1;
    editor::minSection = 9;
    editor::syncCommented = 0;
    editor::editorSession().autoSync = 1;
    editor::editorSession().includeDepth = 2;
    std::strcpy(shellProgram, "/bin/mc");
    std::strcpy(goldEdPath, "C:\\GOLDED\\");
    settingsChanged = 1;
    shellProgramSet = 1;
    programState.end.shuttingDown = true;
    programState.end.fileLeftUnwritten = true;
}

TEST_F(ProgramStateTest, OneResetPutsBackEveryLayersState) {
    leaveARunsState();
    resetProgramState();

    EXPECT_EQ(widgets::helpContext, widgets::kHelpMainMenu);
    EXPECT_EQ(widgets::widgetsState.keyHelpShown, 65535);
    EXPECT_EQ(widgets::widgetsState.statusShown.minute, 0);
    EXPECT_EQ(doc::noBackups, 0);
    EXPECT_EQ(doc::anyFileSaved, 0);
    EXPECT_EQ(doc::noJournalSaid, 0);
    EXPECT_EQ(editor::minSection, 4);
    EXPECT_EQ(editor::syncCommented, 1);
    EXPECT_EQ(editor::editorSession().autoSync, 0);
    EXPECT_EQ(editor::editorSession().includeDepth, 0);
    EXPECT_STREQ(shellProgram, "");
    EXPECT_STREQ(goldEdPath, "");
    EXPECT_EQ(settingsChanged, 0);
    EXPECT_EQ(shellProgramSet, 0);
    EXPECT_FALSE(programState.end.shuttingDown);
    EXPECT_FALSE(programState.end.fileLeftUnwritten);
}

// The names the program uses are the state objects' members, not copies.
TEST_F(ProgramStateTest, TheNamesAreTheStateObjectsMembers) {
    EXPECT_EQ(&widgets::helpContext, &widgets::widgetsState.helpContext);
    EXPECT_EQ(&doc::noBackups, &doc::documentFlags.noBackups);
    EXPECT_EQ(&editor::minSection, &editor::editorSession().settings.minSection);
    EXPECT_EQ(&settingsChanged, &programState.settings.settingsChanged);
    EXPECT_EQ(&shellProgram, &programState.settings.shellProgram);
}

}  // namespace
}  // namespace app
