// The name under which saving keeps a file's previous version.
#pragma once

#include <string>

namespace doc {

// The file's own name (the part after the last "\", "/" or drive colon) with the
// character after its first "." turned into "~": TNC.CTL gives TNC.~TL. The folder
// part is left alone, so a dot in a folder's name never moves the backup elsewhere.
// Where that rule would give no new name (no ".", a "." at the end, or "~" already
// after it) a "~" is appended: README gives README~, FOO. gives FOO.~ and
// T-MAIL.~TL gives T-MAIL.~TL~. The backup is never the file itself.
std::string backupName(const std::string& fileName);

}  // namespace doc
