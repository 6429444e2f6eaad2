// One change to a document's lines, as data: an insert, an erase, a replace or a
// move, with the texts it puts in and, once made, the texts it took out. A change
// made and its inverse made after it leave the lines as they were: that is how undo
// and redo work, and how a journal's records are replayed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace doc {

class LineStore;

enum class LineChangeKind : uint8_t { kInsert, kErase, kReplace, kMove };

struct LineChange {
    LineChangeKind kind;
    int32_t at;     // the first line inserted, erased or replaced; for kMove, where the
                    // moved lines were
    int32_t lines;  // how many lines
    int32_t to;     // kMove: the index of the first moved line afterwards; else at
    // kInsert: the lines put in; kReplace: the new text (one).
    std::vector<std::string> inserted;
    // kErase, kReplace: the texts taken out, in order; filled when the change is made.
    std::vector<std::string> removed;
};

// The changes a command asks for (texts copied; none taken out yet).
LineChange insertion(int32_t at, std::span<const std::string_view> texts);
LineChange erasure(int32_t at, int32_t n);
LineChange replacement(int32_t at, std::string_view text);
LineChange movement(int32_t from, int32_t n, int32_t to);

// The change that takes change back, its texts moved over from change: an insert
// becomes the erase of the same lines, a replace swaps its texts, a move goes back.
LineChange inverseOf(LineChange&& change);

// A move of lines to where they are: it changes nothing, and nothing hears of it.
inline bool changesNothing(const LineChange& change) {
    return change.kind == LineChangeKind::kMove && change.at == change.to;
}

// Makes change in store, made whole or not at all. The texts taken out are copied
// into change.removed first, unless it holds them already (an undo knows them).
// False, with the store as it was, when the lines named are not all there or memory
// ran out.
bool makeChange(LineStore& store, LineChange& change);

// The line the bar belongs on after change, in a store of count lines: after an
// erase, the line that took the place of the first one.
int32_t lineAfter(const LineChange& change, int32_t count);

}  // namespace doc
