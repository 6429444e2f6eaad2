// A watch on every call that creates, changes or removes a file: while it is armed,
// one that names a path outside the allowed folder ends the process with a report.
// The whole-program fuzz target arms it around each run, so that a run that writes
// anywhere but its scratch folder is caught at the call, whichever file service
// made it.
#pragma once

#include <set>
#include <string>

namespace write_guard {

// The folder (absolute, symbolic links resolved) inside which writes are allowed;
// it holds no symbolic link then (any made later is seen: see below).
void allow(const std::string& folder);
// Arming forgets what was touched.
void arm();
void disarm();
// Whether a call while armed created, changed or removed anything inside the allowed
// folder: when not, the folder is as the run found it.
bool touched();
// The paths inside the allowed folder that calls while armed named (both names of a
// rename), absolute and normalised: nothing else in the folder can differ from what
// it was when the guard was armed, but what lies under a folder among them.
const std::set<std::string>& touchedPaths();

}  // namespace write_guard
