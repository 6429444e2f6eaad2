/*
 * Turns two lists of lines into the rows a changes window shows. diffLines trims the lines alike
 * at both ends, hashes the rest with hashes, and asks shortestEdits for a Myers edit script over
 * those hashes. When that search gives up, the middle becomes all removals followed by all
 * additions. The full op list is then filtered down to the changes and their context, with a gap
 * row between shown runs, and diffRowText formats each row with its mark and number.
 */
#include "doc/line_diff.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>

namespace doc {

namespace {

// Past this many lines removed and added, the middle is shown removed and added whole.
constexpr int kMostEdits = 2000;

// One edit step: kSame advances in both texts, kRemove only in the old one, kAdd only in the new
// one.
enum class Op : uint8_t { kSame, kRemove, kAdd };

// An index worked out in int (diagonals go below zero before an offset is added).
size_t slot(int i) {
    return static_cast<size_t>(i);
}

// The shortest edit script of a into b (Myers), as ops in order; false when it
// takes more than kMostEdits.
bool shortestEdits(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b,
                   std::vector<Op>& ops) {
    const int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
    // Below the cap the search cannot fail, since n + m edits (every line removed, every line
    // added) always reach the end.
    const int most = std::min(n + m, kMostEdits);
    // trace[d][k + d]: the furthest x on diagonal k after d edits.
    std::vector<std::vector<int>> trace;
    // v holds the previous step's furthest x for each diagonal, indexed by diagonal plus d, so
    // at(k) reads diagonal k. Entries of the wrong parity stay 0.
    std::vector<int> v(3, 0);  // diagonals -1 .. 1 before the first step
    int found = -1;
    for (int d = 0; d <= most && found < 0; ++d) {
        std::vector<int> next((2 * static_cast<size_t>(d)) + 1);
        const auto at = [&](int k) { return v[slot(k + d - 1 + 1)]; };
        for (int k = -d; k <= d; k += 2) {
            int x;
            // Step down from diagonal k + 1 (a line added) at the left edge or when that diagonal
            // reached further; otherwise step right from k - 1 (a line removed).
            if (d == 0)
                x = 0;
            else if (k == -d || (k != d && at(k - 1) < at(k + 1)))
                x = at(k + 1);
            else
                x = at(k - 1) + 1;
            int y = x - k;
            while (x < n && y < m && a[static_cast<size_t>(x)] == b[static_cast<size_t>(y)])
                ++x, ++y;
            next[slot(k + d)] = x;
            // Example: a = {A, B}, b = {B}. At d = 1, k = 1 steps right to x = 1, and the snake
            // takes B to x = 2, y = 1, so found = 1.
            if (x >= n && y >= m) found = d;
        }
        // Every step's row is kept for the walk back, so memory grows with the square of the
        // edits, which kMostEdits bounds.
        trace.push_back(next);
        // The widened row's two outermost entries stay 0 and are never read, because k == -d and k
        // == d each take their only neighbour.
        v.assign((2 * static_cast<size_t>(d)) + 3, 0);
        for (int k = -d; k <= d; ++k) v[slot(k + d + 1)] = next[slot(k + d)];
    }
    if (found < 0) return false;
    std::vector<Op> reversed;
    int x = n, y = m;
    // Walk back from (n, m): each step repeats the forward choice on trace[d - 1], emits the snake
    // as kSame in reverse, then the single add or remove. In the example, from (2, 1) on k = 1,
    // prevX = 0, giving one kSame and one kRemove, so ops is {kRemove, kSame} once reversed.
    for (int d = found; d > 0; --d) {
        const std::vector<int>& before = trace[slot(d - 1)];
        const auto at = [&](int k) { return before[slot(k + d - 1)]; };
        const int k = x - y;
        const bool down = k == -d || (k != d && at(k - 1) < at(k + 1));
        const int prevK = down ? k + 1 : k - 1;
        const int prevX = at(prevK), prevY = prevX - prevK;
        // The snake ends at the point just after the move: (prevX, prevY + 1) going down, (prevX +
        // 1, prevY) going right.
        while (x > prevX + (down ? 0 : 1) && y > prevY + (down ? 1 : 0)) {
            reversed.push_back(Op::kSame);
            --x, --y;
        }
        reversed.push_back(down ? Op::kAdd : Op::kRemove);
        x = prevX, y = prevY;
    }
    // What remains is the snake from (0, 0) taken at d = 0.
    while (x > 0 && y > 0) {
        reversed.push_back(Op::kSame);
        --x, --y;
    }
    ops.assign(reversed.rbegin(), reversed.rend());
    return true;
}

// Lines from .. to - 1 as hashes of their text, so the search compares numbers rather than
// strings.
std::vector<uint64_t> hashes(std::span<const char* const> lines, size_t from, size_t to) {
    std::vector<uint64_t> out;
    out.reserve(to - from);
    for (size_t i = from; i < to; ++i) out.push_back(std::hash<std::string_view>{}(lines[i]));
    return out;
}

}  // namespace

std::vector<DiffRow> diffLines(std::span<const char* const> before,
                               std::span<const char* const> after, int context) {
    // The lines alike at both ends are left out of the search.
    size_t head = 0;
    // Example: {A, B, C} to {A, X, C} gives head = 1 and tail = 1, so only {B} and {X} are
    // searched.
    while (head < before.size() && head < after.size() &&
           std::strcmp(before[head], after[head]) == 0)
        ++head;
    size_t tail = 0;
    // tail counts only lines left after head, so no line is counted at both ends.
    while (tail < before.size() - head && tail < after.size() - head &&
           std::strcmp(before[before.size() - 1 - tail], after[after.size() - 1 - tail]) == 0)
        ++tail;
    const std::vector<uint64_t> a = hashes(before, head, before.size() - tail);
    const std::vector<uint64_t> b = hashes(after, head, after.size() - tail);
    // ops covers every line of both texts: head kSame ops, then the middle, then tail kSame ops.
    std::vector<Op> ops(head, Op::kSame);
    std::vector<Op> middle;
    if (!shortestEdits(a, b, middle)) {
        middle.assign(a.size(), Op::kRemove);
        middle.insert(middle.end(), b.size(), Op::kAdd);
    }
    ops.insert(ops.end(), middle.begin(), middle.end());
    ops.insert(ops.end(), tail, Op::kSame);

    // Which ops are shown: every change, and the unchanged ones within context of one.
    std::vector<bool> shown(ops.size(), false);
    for (size_t i = 0; i < ops.size(); ++i) {
        if (ops[i] == Op::kSame) continue;
        // Example: with context 3, a change at i = 10 shows ops 7 through 13. from stops at 0 near
        // the start and to at ops.size() near the end.
        const size_t from = i > static_cast<size_t>(context) ? i - static_cast<size_t>(context) : 0;
        const size_t to = std::min(ops.size(), i + static_cast<size_t>(context) + 1);
        for (size_t j = from; j < to; ++j) shown[j] = true;
    }
    std::vector<DiffRow> rows;
    // x and y count the lines of before and after passed so far, giving each row its 1-based
    // number in its own text. A gap row goes only between two shown rows, never first or last.
    size_t x = 0, y = 0;
    bool gap = false;
    for (size_t i = 0; i < ops.size(); ++i) {
        if (!shown[i]) {
            gap = true;
        } else {
            if (gap && !rows.empty()) rows.push_back({DiffRow::Kind::kGap, 0, ""});
            gap = false;
            if (ops[i] == Op::kSame)
                rows.push_back({DiffRow::Kind::kSame, static_cast<int32_t>(x + 1), before[x]});
            else if (ops[i] == Op::kRemove)
                rows.push_back({DiffRow::Kind::kRemoved, static_cast<int32_t>(x + 1), before[x]});
            else
                rows.push_back({DiffRow::Kind::kAdded, static_cast<int32_t>(y + 1), after[y]});
        }
        // Every op advances the counters, shown or not.
        if (ops[i] != Op::kAdd) ++x;
        if (ops[i] != Op::kRemove) ++y;
    }
    return rows;
}

std::string diffRowText(const DiffRow& row) {
    if (row.kind == DiffRow::Kind::kGap) return "  ...";
    const char mark = row.kind == DiffRow::Kind::kRemoved ? '-'
                      : row.kind == DiffRow::Kind::kAdded ? '+'
                                                          : ' ';
    char number[24];
    std::snprintf(number, sizeof number, "%c%6d ", mark, static_cast<int>(row.line));
    return number + row.text;
}

}  // namespace doc
