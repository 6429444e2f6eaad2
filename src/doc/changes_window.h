// The window that shows what a question about a file is about: the changes since
// the file was read before " Save file NAME ? (Y or N) ", what Y would bring back
// before the recovery question. Removed lines "-", added "+", each with its number,
// three unchanged lines around each change; it scrolls; Esc goes back.
#pragma once

#include <span>
#include <string>

namespace doc {

// Shows the changes that take before to after under title, until Esc (or Enter).
void showChanges(const std::string& title, std::span<const char* const> before,
                 std::span<const char* const> after);

}  // namespace doc
