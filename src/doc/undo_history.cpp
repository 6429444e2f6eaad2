#include "doc/undo_history.h"

#include <new>
#include <utility>

namespace doc {

const LineChange* UndoHistory::record(LineChange&& change) {
    try {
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
        // Room first: the move that follows cannot fail, so change is either kept
        // whole or left as it was.
        Step& step = steps_.back();
        if (step.size() == step.capacity()) step.reserve(2 * step.size() + 1);
        step.push_back(std::move(change));
        return &step.back();
    } catch (const std::bad_alloc&) {
        lose();
        return nullptr;
    }
}

void UndoHistory::stepUndone() {
    --done_;
    open_ = false;
}

void UndoHistory::stepRedone() {
    ++done_;
    open_ = false;
}

void UndoHistory::clear() {
    steps_.clear();
    done_ = 0;
    mark_ = 0;
    open_ = false;
}

void UndoHistory::lose() {
    clear();
    mark_ = kUnreachable;
}

}  // namespace doc
