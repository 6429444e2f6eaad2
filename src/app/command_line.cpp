/*
 * Turns the program's arguments into settings and answers --help and --version. readCommandLine
 * takes an optional /N, then at most one shell program path, then an optional /N. It sets
 * noBackups, shellProgram and the settingsChanged flag shared with the settings file code.
 * linuxOptionText only returns text for its caller to print.
 */
#include "app/command_line.h"

#include <cstdio>
#include <cstring>

#include "app/settings_file.h"
#include "doc/doc_globals.h"
#include "platform/ascii_case.h"
#include "platform/dos_files.h"

namespace app {

using doc::noBackups;

const char kVersionText[] = "MORVANTE 2.0\n";

// A plain literal returned whole for --help. Nothing in it is built from the code, so a key,
// setting or exit status changed elsewhere must be changed here as well.
const char kHelpText[] =
    "Usage: morvante [SHELL-PROGRAM] [/N]\n"
    "       morvante --check [FOLDER]\n"
    "       morvante --help | --version\n"
    "\n"
    "A full-screen editor for the configuration files of the T-Mail mailer and the\n"
    "GoldEd message editor. Start it in the folder that holds T-MAIL.CTL (any letter\n"
    "case): it lists T-MAIL.CTL and every file the set-up names, and you edit them\n"
    "line by line. Changed files are written only when the program ends, after a\n"
    "question per file; the old file is kept as a backup whose extension starts\n"
    "with \"~\" (T-MAIL.~TL).\n"
    "\n"
    "Arguments (either order; both are kept in MORVANTE.CFG for later runs):\n"
    "  SHELL-PROGRAM  an existing program that F10 runs instead of your shell\n"
    "  /N             no backup copies when files are saved\n"
    "\n"
    "--check [FOLDER] reads the set-up in FOLDER (or here) as the start does, without\n"
    "a terminal, and prints one finding a line as FILE:LINE: text: a keyword or\n"
    "include line or the GoldEd path naming a missing file or folder, an include\n"
    "loop, a line over 254 characters, a NUL byte, text after Ctrl-Z, more files\n"
    "than the list holds, one file under two names, a drive without a mapping.\n"
    "Status 0 when clean (no output), 1 with findings, 2 when it cannot start.\n"
    "\n"
    "Keys that matter:\n"
    "  everywhere     F1 help, F10 shell (\"exit\" comes back), Alt-X save and end\n"
    "  file list      Enter edit, F3 add a file from disk, F4 check the set-up\n"
    "                 (the findings: Enter opens the line), Esc main menu\n"
    "  editor         Up/Down/PgUp/PgDn move the bar, Enter edit the line,\n"
    "                 Space comment the line in or out, Ins copy it, Ctrl-Ins insert\n"
    "                 an empty line, Del delete it, Shift-Up/Down skip commented\n"
    "                 lines, Ctrl-PgUp/PgDn previous/next section, F3 second file\n"
    "                 (or the other pane), F4 mark a block, Alt-F4 copy it,\n"
    "                 Shift-F4 paste, F5 go to line, F7 search, Ctrl-Z or\n"
    "                 Alt-Backspace undo a change, Ctrl-Y redo it, F2 save the\n"
    "                 file now, Esc leave\n"
    "  save question  Y save, N leave as on disk, D show the changes (Esc back)\n"
    "  main menu      Enter choose, Esc or Alt-X end the program\n"
    "\n"
    "Settings file: MORVANTE.CFG in the current folder (read from the program's own\n"
    "folder when there is none here): the shell program, the GoldEd path, backups,\n"
    "the 17 colours, the section-menu threshold. It is written when a setting\n"
    "changed, at the end or before the shell runs.\n"
    "\n"
    "Environment:\n"
    "  MORVANTE_DRIVES    DOS drive letters for the paths in the files (C: is /\n"
    "                     unless it says otherwise), e.g. 'D=/srv/fido;E=/mnt/floppy'\n"
    "  MORVANTE_CODEPAGE  866 to show and type code page 866 (Russian set-ups);\n"
    "                     437 is the default. Files are never converted.\n"
    "  MORVANTE_PALETTE   'terminal' keeps the terminal's own 16 colours where it\n"
    "                     shows 24-bit colour (there the PC's own are sent)\n"
    "  SHELL              the shell F10 runs when no shell program is set\n"
    "\n"
    "Exit status:\n"
    "  0  ended normally, no file written\n"
    "  1  ended normally, at least one file written\n"
    "  2  could not start (no T-MAIL.CTL, it cannot be read, no memory, the\n"
    "     terminal is smaller than 80 x 24, cannot place the cursor (TERM=dumb)\n"
    "     or is not a terminal)\n"
    "  3  a changed file could not be written at the end (its lines were put in\n"
    "     NAME.save beside it, as the screen said)\n"
    "  128 + N  ended by signal N: SIGHUP (129), SIGTERM (143), SIGINT, SIGQUIT,\n"
    "     SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU; each changed\n"
    "     file's lines were put in NAME.save beside it, the files themselves\n"
    "     untouched. A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) writes the\n"
    "     same copies before the program ends as the signal would.\n";

namespace {

// "/N" or "/n" alone. Anything longer is a path: a shell program may well live
// under /nix or /net.
bool isNoBackupSwitch(const char* argument) {
    // The tests stop at the first mismatch, so "/" alone never reads past its NUL: "/n" matches,
    // while "/N2" and "/nix" do not.
    return argument[0] == '/' && platform::asciiUpper(argument[1]) == 'N' && argument[2] == '\0';
}

void useShellProgram(const char* argument) {
    // A path that does not exist leaves the shell setting and both flags as they were.
    if (!platform::fileExists(argument)) return;
    // snprintf cuts a path longer than shellProgram to fit, still ending it with a NUL.
    std::snprintf(shellProgram, sizeof shellProgram, "%s", argument);
    settingsChanged = 1;
    // Unlike /N, a shell path also raises shellProgramSet.
    shellProgramSet = 1;
}

}  // namespace

void readCommandLine(int count, const char* const* arguments) {
    // No arguments leaves every setting as it was.
    if (count <= 0) return;
    int p = 0;
    // A leading /N moves the shell path to the second argument.
    if (isNoBackupSwitch(arguments[0])) {
        noBackups = 1;
        settingsChanged = 1;
        p = 1;
    }
    // The argument at p is tried as a shell path whether or not it exists, and p moves past it
    // either way, so only the one argument after it may still be /N. [/usr/bin/mc, /n] sets both;
    // [/N, /N] tries "/N" as a path and sets noBackups once; a third argument is never read.
    if (p < count) useShellProgram(arguments[p]);
    ++p;
    if (p < count && isNoBackupSwitch(arguments[p])) {
        noBackups = 1;
        settingsChanged = 1;
    }
}

std::string linuxOptionText(int count, const char* const* arguments) {
    // Only a lone argument counts; --help followed by anything gets empty text, the same as an
    // unknown argument.
    if (count != 1) return {};
    if (std::strcmp(arguments[0], "--help") == 0) return kHelpText;
    if (std::strcmp(arguments[0], "--version") == 0) return kVersionText;
    return {};
}

}  // namespace app
