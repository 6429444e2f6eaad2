/*
 * Builds the four kinds of line change, inverts them and makes them in a LineStore. A command's
 * change comes from one of the four makers and is made by makeChange, which copies the texts it
 * will take out into removed before it touches the store. inverseOf then swaps inserted and
 * removed, so the undo carries every text it needs and makeChange does not copy again.
 */
#include "doc/line_change.h"

#include <algorithm>
#include <new>
#include <utility>

#include "doc/line_store.h"

namespace doc {

LineChange insertion(int32_t at, std::span<const std::string_view> texts) {
    return {LineChangeKind::kInsert,
            at,
            static_cast<int32_t>(texts.size()),
            at,
            std::vector<std::string>(texts.begin(), texts.end()),
            {}};
}

LineChange erasure(int32_t at, int32_t n) {
    return {LineChangeKind::kErase, at, n, at, {}, {}};
}

LineChange replacement(int32_t at, std::string_view text) {
    return {LineChangeKind::kReplace, at, 1, at, {std::string(text)}, {}};
}

LineChange movement(int32_t from, int32_t n, int32_t to) {
    return {LineChangeKind::kMove, from, n, to, {}, {}};
}

// Example: a move of 1 line from 0 to 2 inverts to a move from 2 to 0. Afterwards change keeps its
// kind and indexes, but its text vectors have been moved out.
LineChange inverseOf(LineChange&& change) {
    LineChange inverse{change.kind,
                       change.at,
                       change.lines,
                       change.to,
                       std::move(change.removed),
                       std::move(change.inserted)};
    switch (change.kind) {
        case LineChangeKind::kInsert:
            inverse.kind = LineChangeKind::kErase;
            break;
        case LineChangeKind::kErase:
            inverse.kind = LineChangeKind::kInsert;
            break;
        case LineChangeKind::kReplace:
            break;
        case LineChangeKind::kMove:
            std::swap(inverse.at, inverse.to);
            break;
    }
    return inverse;
}

namespace {

// The texts of lines at .. at + n - 1, when they are all there.
bool copyLines(const LineStore& store, int32_t at, int32_t n, std::vector<std::string>& out) {
    // Comparing n with count - at, rather than at + n with count, keeps the sum from overflowing.
    if (at < 0 || n < 1 || n > store.count() - at) return false;
    out.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) out.emplace_back(store[at + i]);
    return true;
}

// The views point into texts, which must outlive them.
std::vector<std::string_view> viewsOf(const std::vector<std::string>& texts) {
    return {texts.begin(), texts.end()};
}

}  // namespace

bool makeChange(LineStore& store, LineChange& change) {
    try {
        const bool taking =
            change.kind == LineChangeKind::kErase || change.kind == LineChangeKind::kReplace;
        // When removed already holds texts, as after inverseOf, they are kept and not copied
        // again.
        if (taking && change.removed.empty() &&
            !copyLines(store, change.at, change.kind == LineChangeKind::kErase ? change.lines : 1,
                       change.removed))
            return false;
        switch (change.kind) {
            case LineChangeKind::kInsert:
                return store.insert(change.at, viewsOf(change.inserted));
            case LineChangeKind::kErase:
                return store.erase(change.at, change.lines);
            case LineChangeKind::kReplace:
                // A replace without a new text is refused.
                return !change.inserted.empty() && store.replace(change.at, change.inserted[0]);
            case LineChangeKind::kMove:
                return store.move(change.at, change.lines, change.to);
        }
    } catch (const std::bad_alloc&) {
        // The copies are made before the store is touched: it is as it was.
    }
    return false;
}

int32_t lineAfter(const LineChange& change, int32_t count) {
    const int32_t line = change.kind == LineChangeKind::kMove ? change.to : change.at;
    return std::max(0, std::min(line, count - 1));
}

}  // namespace doc
