// The changes made to one document, kept so that they can be taken back and made
// again. A step is what one command did: one or more operations of the line store,
// each kept with the texts it put in and took out. Undoing a step reverses its
// operations through the store, last first; redoing makes them again. The texts are
// copies: the store frees its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "doc/line_store.h"

namespace doc {

class UndoHistory {
  public:
    // Called by the store's observer for every change, after it is made. A change the
    // history makes itself (an undo or a redo) is not recorded; any other drops the
    // steps that could still be redone. When memory runs out the history is emptied:
    // nothing can be undone, but the document is as the user made it.
    void record(const LineStore& store, const LineChange& change);
    // Ends the step being recorded: the next change begins a new one.
    void closeStep() { open_ = false; }

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    // Reverses the last step done. The line that changed (where the bar belongs), or
    // -1 when there was nothing to undo or the store refused (memory ran out: the
    // history is then emptied).
    int32_t undo(LineStore& store);
    // Makes the last step undone again; as undo.
    int32_t redo(LineStore& store);

    // The document holds the text it held when the history began (or was last
    // marked), whatever was undone and redone on the way.
    bool atMarkedText() const { return done_ == mark_; }
    // The text as it is now is the one atMarkedText compares with.
    void markText() { mark_ = done_; }
    // Forgets every step; the text as it is becomes the marked one.
    void clear();

    size_t stepsDone() const { return done_; }
    size_t stepsKept() const { return steps_.size(); }

  private:
    struct Operation {
        LineChangeKind kind;
        int32_t at;
        int32_t lines;
        int32_t to;
        std::vector<std::string> removed;   // kErase, kReplace: the texts taken out
        std::vector<std::string> inserted;  // kInsert, kReplace: the texts put in
    };
    using Step = std::vector<Operation>;

    static constexpr size_t kUnreachable = static_cast<size_t>(-1);

    std::vector<Step> steps_;  // [0, done_) done, the rest undone and redoable
    size_t done_ = 0;
    size_t mark_ = 0;
    bool open_ = false;      // the next change joins the last step
    bool applying_ = false;  // the changes seen are the history's own

    // The operation or its reverse through the store; false when the store refused.
    static bool apply(LineStore& store, const Operation& op, bool forward, int32_t& line);
    bool applyStep(LineStore& store, const Step& step, bool forward, int32_t& line);
};

}  // namespace doc
