// The program's own folder for what must outlive a run: copies of files being
// written in place (and the journals of changed files). Never the mailer's folder.
#pragma once

#include <string>

namespace platform {

// $XDG_STATE_HOME/morvante when that variable holds an absolute path, otherwise
// ~/.local/state/morvante ($HOME, or the home folder of the user's account). Only
// the name: nothing is made or checked. "" when there is no home folder at all.
std::string stateFolderPath();

// stateFolderPath, made when missing: its parents as ordinary folders, the folder
// itself with mode 0700 and never through a symbolic link. The folder is refused
// (ENOTDIR, ELOOP, EPERM) when a file or a link stands at its name or when another
// user owns it: the copies kept there hold the user's files. The host path, or ""
// with errno set.
std::string stateFolder();

}  // namespace platform
