#include "doc/backup_name.h"

#include <gtest/gtest.h>

#include "test_case.h"

namespace doc {

namespace {

const TestCase<std::string, std::string> kBackupNames[] = {
    {"T-MAIL.CTL", "T-MAIL.~TL"},
    {"GOLDED.CFG", "GOLDED.~FG"},
    {"TNC.CTL", "TNC.~TL"},
    {"ROUTE.C", "ROUTE.~"},
    // Only the file's own name counts, never a dot in a folder's name.
    {"C:\\T_MAIL.V2\\GOLDED\\GOLDED.CFG", "C:\\T_MAIL.V2\\GOLDED\\GOLDED.~FG"},
    {"..\\FIDO\\TNC.CTL", "..\\FIDO\\TNC.~TL"},
    {"../fido/tnc.ctl", "../fido/tnc.~tl"},
    {"C:TNC.CTL", "C:TNC.~TL"},
    // Where the rule gives no new name, "~" is appended.
    {"README", "README~"},
    {"C:\\FIDO.D\\README", "C:\\FIDO.D\\README~"},
    {"FOO.", "FOO.~"},
    {"T-MAIL.~TL", "T-MAIL.~TL~"},
    {"TNC.CTL.SAVE", "TNC.~TL.SAVE"},
};

TEST(BackupName, ExtensionStartsWithTildeAndNeverNamesTheFileItself) {
    for (const auto& c : kBackupNames) {
        EXPECT_EQ(backupName(c.in), c.out) << c.in;
        EXPECT_NE(backupName(c.in), c.in) << c.in;
    }
}

}  // namespace

}  // namespace doc
