#include "doc/undo_history.h"

#include <algorithm>
#include <new>
#include <string_view>

namespace doc {

void UndoHistory::record(const LineStore& store, const LineChange& change) {
    if (applying_) return;
    try {
        Operation op{change.kind, change.at, change.lines, change.to, {}, {}};
        op.removed.assign(change.removed.begin(), change.removed.end());
        if (change.kind == LineChangeKind::kInsert || change.kind == LineChangeKind::kReplace)
            for (int32_t i = 0; i < change.lines; ++i)
                op.inserted.emplace_back(store[change.at + i]);
        // A new change: what was undone can no longer be made again.
        if (done_ < steps_.size()) {
            steps_.resize(done_);
            if (mark_ > done_) mark_ = kUnreachable;
            open_ = false;
        }
        if (!open_ || steps_.empty()) {
            steps_.emplace_back();
            ++done_;
            open_ = true;
        }
        steps_.back().push_back(std::move(op));
    } catch (const std::bad_alloc&) {
        clear();
        mark_ = kUnreachable;
    }
}

bool UndoHistory::apply(LineStore& store, const Operation& op, bool forward, int32_t& line) {
    auto texts = [](const std::vector<std::string>& from) {
        return std::vector<std::string_view>(from.begin(), from.end());
    };
    bool made = false;
    switch (op.kind) {
        case LineChangeKind::kInsert:
            made = forward ? store.insert(op.at, texts(op.inserted)) : store.erase(op.at, op.lines);
            break;
        case LineChangeKind::kErase:
            made = forward ? store.erase(op.at, op.lines) : store.insert(op.at, texts(op.removed));
            break;
        case LineChangeKind::kReplace:
            made = store.replace(op.at, forward ? op.inserted[0] : op.removed[0]);
            break;
        case LineChangeKind::kMove:
            made =
                forward ? store.move(op.at, op.lines, op.to) : store.move(op.to, op.lines, op.at);
            break;
    }
    if (op.kind == LineChangeKind::kMove)
        line = forward ? op.to : op.at;
    else
        line = op.at;
    // After an erase the bar stays on the line that took the place of the first one.
    line = std::max(0, std::min(line, store.count() - 1));
    return made;
}

int32_t UndoHistory::undo(LineStore& store) {
    if (!canUndo()) return -1;
    int32_t line = -1;
    if (!applyStep(store, steps_[done_ - 1], false, line)) return -1;
    --done_;
    return line;
}

int32_t UndoHistory::redo(LineStore& store) {
    if (!canRedo()) return -1;
    int32_t line = -1;
    if (!applyStep(store, steps_[done_], true, line)) return -1;
    ++done_;
    return line;
}

// A step is taken back last operation first and made again first operation first.
// A step that cannot be applied whole (no memory) leaves a text the history no
// longer knows: it is dropped, and the text as loaded can no longer be reached.
bool UndoHistory::applyStep(LineStore& store, const Step& step, bool forward, int32_t& line) {
    applying_ = true;
    bool made = true;
    try {
        if (forward) {
            for (auto op = step.begin(); made && op != step.end(); ++op)
                made = apply(store, *op, true, line);
        } else {
            for (auto op = step.rbegin(); made && op != step.rend(); ++op)
                made = apply(store, *op, false, line);
        }
    } catch (const std::bad_alloc&) {
        made = false;
    }
    applying_ = false;
    open_ = false;
    if (!made) {
        clear();
        mark_ = kUnreachable;
    }
    return made;
}

void UndoHistory::clear() {
    steps_.clear();
    done_ = 0;
    mark_ = 0;
    open_ = false;
}

}  // namespace doc
