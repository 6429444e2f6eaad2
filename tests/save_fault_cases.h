// The ways a changed file is saved, for the tests that make every step of its save
// fail in turn: renamed into place, or written in place when the file has a second
// name; with a backup or with backups off; and written in place with a file where the
// state folder must be, so that the old text has nowhere to be kept. The document's
// own save and the save at the end of the program are tried the same ways.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

namespace faults {

struct SaveCase {
    const char* what;
    bool backups = true;         // backups on: noBackups clear, the program started without /N
    bool hardLink = false;       // a second name: written in place
    bool noStateFolder = false;  // a file where the state folder must be
};

// A failing case names itself.
inline void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.what;
}

inline constexpr SaveCase kSaveCases[] = {
    {.what = "renamed into place, with a backup"},
    {.what = "renamed into place, backups off", .backups = false},
    {.what = "in place, with a backup", .hardLink = true},
    {.what = "in place, backups off", .backups = false, .hardLink = true},
    {.what = "in place without a state folder, with a backup",
     .hardLink = true,
     .noStateFolder = true},
};

}  // namespace faults
