// The check of a set-up: what would keep the mailer, or this program, from reading
// it as its writer meant. The set-up is read as the start reads it (T-MAIL.CTL, then
// the gathering of its files), on a table of its own, so that the files being edited
// are not touched; then every file reached, through include lines too, is read as
// bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace doc {

// One thing found: the file (its DOS name, as the list shows it) and the line
// (1 for the first; 0 for the file as a whole), and what is wrong there.
struct Finding {
    std::string file;
    int32_t line;
    std::string text;
};

// The longest line the set-up's readers take, in characters.
constexpr size_t kLongestSetUpLine = 254;

struct SetUpCheck {
    enum class Status : uint8_t {
        kChecked,
        kNoMainFile,          // no T-MAIL.CTL in the current folder
        kMainFileUnreadable,  // it cannot be read (as the start opens it)
    };
    Status status = Status::kChecked;
    std::vector<Finding> findings;  // in the order of the files, then of their lines
};

// Checks the set-up in the current folder with GoldEd's files under goldEdPath (as
// gatherFiles takes it). The table of the files being edited is left as it was.
SetUpCheck checkSetUp(const char* goldEdPath);

// The findings of bytes of one file (named file in them): lines longer than
// kLongestSetUpLine, NUL bytes, text after a Ctrl-Z.
void checkFileBytes(const std::string& file, const std::string& bytes,
                    std::vector<Finding>& findings);

}  // namespace doc
