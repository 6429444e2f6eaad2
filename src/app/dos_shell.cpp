#include "app/dos_shell.h"

#include <cstdlib>

#include "app/settings_file.h"
#include "platform/dos_files.h"
#include "screen/screen_model.h"
#include "screen/user_screen.h"

namespace app {

using screen::getTextInfo;
using screen::gotoXY;
using screen::presentScreen;
using screen::runChildProgram;
using screen::setTextAttribute;
using screen::setWindow;
using screen::TextInfo;

std::string shellCommand() {
    // The program's path is taken whole, never split into words: a name with
    // spaces is one program, and nothing in it is read as a shell command.
    if (shellProgramSet && platform::fileExists(shellProgram))
        return platform::hostPath(shellProgram);
    const char* shell = std::getenv("SHELL");
    if (shell && *shell) return shell;
    return "/bin/sh";
}

void dosShell() {
    // The video buffer is not touched while the child runs, so it is the copy of
    // the program's screen; only the text state must come back as it was.
    const TextInfo programState = getTextInfo();
    writeSettings();
    presentScreen();
    // The terminal is handed over (normal screen, normal modes, cursor shown) and
    // taken back with a full repaint from the video buffer.
    runChildProgram(shellCommand());
    setWindow(programState.windowLeft, programState.windowTop, programState.windowRight,
              programState.windowBottom);
    setTextAttribute(programState.attribute);
    gotoXY(programState.cursorX, programState.cursorY);
    // The cursor keeps the shape it had: hidden over a list, shown in a field that
    // F10 interrupted, where the user goes on typing.
    presentScreen();
}

}  // namespace app
