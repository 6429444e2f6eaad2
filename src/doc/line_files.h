// Loading and saving a line store: the file's bytes into lines and the lines into a
// DOS text file. Functions beside the store rather than its members: the store
// holds lines, these know files.
#pragma once

#include <cstdint>
#include <string>

#include "doc/line_store.h"
#include "platform/file_stamp.h"
#include "platform/safe_save.h"

namespace platform {
class TextReader;
}

namespace doc {

// What a load gives back.
struct LoadResult {
    enum class Status : uint8_t {
        kLoaded,
        kCannotOpen,   // error says why
        kOutOfMemory,  // nothing is held
    };
    Status status = Status::kLoaded;
    int error = 0;  // kCannotOpen: an errno value or platform::kNotRegularFile
    // The file holds bytes the lines cannot (see TextReader::hasHiddenBytes).
    bool hiddenBytes = false;
    // kLoaded from a file: what was read, for the check before a save.
    platform::FileStamp stamp = {};
    explicit operator bool() const { return status == Status::kLoaded; }
};

// Replaces store's lines with those of the file (opened as DOS opens "r+t", so a file
// that cannot be written does not load). On failure nothing is held. The array
// starts with firstCapacity slots.
LoadResult loadFile(LineStore& store, const std::string& dosName,
                    int32_t firstCapacity = LineStore::kGrowthStep);
// The half of loadFile after the file is open: every line the reader gives, whole
// whatever its length (a line ends at a NUL; a tab becomes 8 blanks). A text that
// ends in a line end, or an empty one, reads one more, empty, line: saving writes no
// line end after the last, so the bytes come back alike. kLoaded or kOutOfMemory.
LoadResult readText(LineStore& store, platform::TextReader& reader,
                    int32_t firstCapacity = LineStore::kGrowthStep);
// The lines as a DOS text file, safely (platform::saveTextFile).
platform::SaveResult saveFile(const LineStore& store, const std::string& dosName,
                              const std::string& backupDosName = {},
                              platform::WithoutOldCopy without = platform::WithoutOldCopy::kRefuse);
// The lines to a file that did not exist (platform::saveNewTextFile).
platform::SaveResult saveNewFile(const LineStore& store, const std::string& dosName,
                                 std::string& writtenDosName);

}  // namespace doc
