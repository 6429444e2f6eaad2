/*
 * Runs the set-up check without a terminal. It enters the folder given, reads the start directory
 * and settings from there, and hands goldEdPath to checkSetUp. A set-up that cannot be read goes
 * to err with kExitFatal, and each finding goes to out. shownPath turns each finding's host path
 * into one that works from where the command was typed.
 */
#include "app/check_command.h"

#include <cstring>

#include "app/program_end.h"
#include "app/settings_file.h"
#include "app/start_directory.h"
#include "platform/dos_drives.h"

namespace app {

namespace {

// The file's host path as seen from the folder checked: relative when inside it.
std::string shownPath(const std::string& dosName, const std::string& folder) {
    std::string host = platform::hostPath(dosName);
    const std::string here = platform::hostWorkingDirectory();
    // A name with no host mapping is shown as its DOS name.
    if (host.empty()) host = dosName;
    // Inside the working folder the path becomes relative: with here /srv/cfg, /srv/cfg/T-MAIL.CTL
    // gives T-MAIL.CTL, while /srv/cfgx/A stays whole because the next character must be '/'.
    if (host.compare(0, here.size(), here) == 0 && host.size() > here.size() &&
        host[here.size()] == '/')
        host.erase(0, here.size() + 1);
    else if (here == "/" && host.size() > 1 && host[0] == '/')
        host.erase(0, 1);
    if (folder.empty() || (!host.empty() && host[0] == '/')) return host;
    // Trailing slashes of the folder are dropped first: folder work/ and T-MAIL.CTL give
    // work/T-MAIL.CTL.
    std::string prefix = folder;
    while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    return prefix == "/" ? "/" + host : prefix + "/" + host;
}

}  // namespace

bool isCheckCommand(int count, const char* const* arguments) {
    return count >= 1 && count <= 2 && std::strcmp(arguments[0], "--check") == 0;
}

std::string findingLine(const doc::Finding& finding, const std::string& folder) {
    std::string line = shownPath(finding.file, folder) + ":";
    if (finding.line > 0) line += std::to_string(finding.line) + ":";
    return line + " " + finding.text + "\n";
}

int runCheckCommand(int count, const char* const* arguments, std::FILE* out, std::FILE* err) {
    const std::string folder = count > 1 ? arguments[1] : "";
    // The folder is entered first, so the start directory and settings below are read from it.
    if (!folder.empty() && !platform::changeHostDirectory(folder)) {
        std::fprintf(err, "morvante --check: %s is no folder that can be entered\n",
                     folder.c_str());
        return kExitFatal;
    }
    initStartDirectory();
    readSettings();
    const doc::SetUpCheck check = doc::checkSetUp(goldEdPath);
    const std::string where = folder.empty() ? "this folder" : folder;
    switch (check.status) {
        case doc::SetUpCheck::Status::kNoMainFile:
            std::fprintf(err, "morvante --check: File T-MAIL.CTL not found in %s\n", where.c_str());
            return kExitFatal;
        case doc::SetUpCheck::Status::kMainFileUnreadable:
            std::fprintf(err, "morvante --check: Error Read File T-MAIL.CTL in %s\n",
                         where.c_str());
            return kExitFatal;
        case doc::SetUpCheck::Status::kChecked:
            break;
    }
    for (const doc::Finding& f : check.findings) std::fputs(findingLine(f, folder).c_str(), out);
    // A failed flush may have lost findings, so it ends as could-not-start rather than 0 or 1.
    if (std::fflush(out) != 0) return kExitFatal;
    return check.findings.empty() ? 0 : 1;  // clean, or findings printed
}

}  // namespace app
