// The changes made to one document, kept so that they can be taken back and made
// again: a plain record. A step is what one command did, one or more changes of the
// lines, each kept with the texts it put in and took out. The history changes no
// lines: the document takes a step back by making the inverse of each of its
// changes, last first, and makes it again by making them once more, first first,
// through its one mutator, then tells the history where it stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "doc/line_change.h"

namespace doc {

class UndoHistory {
  public:
    using Step = std::vector<LineChange>;

    // Keeps a change the user just made (not an undo or a redo): it drops the steps
    // that could still be redone, and joins the open step or begins one. The change is
    // moved in; the kept one is returned. Null when memory ran out: the history is
    // then lost (nothing can be undone, but the document is as the user made it) and
    // change is untouched.
    const LineChange* record(LineChange&& change);
    // Ends the step being recorded: the next change begins a new one.
    void closeStep() { open_ = false; }

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    // The step an undo takes back, and the one a redo makes again. Pre: canUndo(),
    // canRedo(). The document may move the texts out while it makes a change and
    // must put them back.
    Step& stepToUndo() { return steps_[done_ - 1]; }
    Step& stepToRedo() { return steps_[done_]; }
    // The document took the step back, or made it again.
    void stepUndone();
    void stepRedone();

    // The document holds the text it held when the history began (or was last
    // marked), whatever was undone and redone on the way.
    bool atMarkedText() const { return done_ == mark_; }
    // The text as it is now is the one atMarkedText compares with.
    void markText() { mark_ = done_; }
    // Forgets every step; the text as it is becomes the marked one.
    void clear();
    // Forgets every step, and the marked text can no longer be reached: a step that
    // could not be applied whole (or memory that ran out) left a text the history
    // does not know.
    void lose();

    size_t stepsDone() const { return done_; }
    size_t stepsKept() const { return steps_.size(); }

  private:
    static constexpr size_t kUnreachable = static_cast<size_t>(-1);

    std::vector<Step> steps_;  // [0, done_) done, the rest undone and redoable
    size_t done_ = 0;
    size_t mark_ = 0;
    bool open_ = false;  // the next change joins the last step
};

}  // namespace doc
