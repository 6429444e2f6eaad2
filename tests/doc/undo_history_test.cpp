// The undo history alone, on a line store without a screen: a step of several
// operations taken back last first and made again first first, the marked text found
// again, a new change dropping what could be redone, and a step the store refuses.
#include "doc/undo_history.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "doc/line_store.h"

namespace doc {

namespace {

using Lines = std::vector<std::string>;

// A store whose every change is recorded into its history.
class Recorded : public LineObserver {
  public:
    explicit Recorded(const Lines& lines) {
        for (const std::string& line : lines) store.insert(store.count(), line);
        store.setObserver(this);
    }
    void linesChanged(const LineChange& change) override { history.record(store, change); }

    Lines lines() const {
        Lines out;
        for (const char* line : store.all()) out.emplace_back(line);
        return out;
    }

    LineStore store;
    UndoHistory history;
};

const Lines kLoaded = {"Port 1", "Speed 57600", "; a note", "Fifo 14"};

TEST(UndoHistoryTest, AStepOfSeveralOperationsGoesBackWholeAndComesAgainInOrder) {
    Recorded doc(kLoaded);
    // One command: a line replaced, one erased, one moved and one inserted.
    doc.store.replace(0, ";Port 1");
    doc.store.erase(2);
    doc.store.move(0, 1, 2);
    doc.store.insert(1, "Fifo 16");
    doc.history.closeStep();
    const Lines changed = doc.lines();
    ASSERT_EQ(changed, (Lines{"Speed 57600", "Fifo 16", "Fifo 14", ";Port 1"}));
    ASSERT_EQ(doc.history.stepsDone(), 1U);

    EXPECT_GE(doc.history.undo(doc.store), 0);
    EXPECT_EQ(doc.lines(), kLoaded);
    EXPECT_TRUE(doc.history.atMarkedText());
    EXPECT_FALSE(doc.history.canUndo());

    EXPECT_GE(doc.history.redo(doc.store), 0);
    EXPECT_EQ(doc.lines(), changed);
    EXPECT_FALSE(doc.history.atMarkedText());
    EXPECT_FALSE(doc.history.canRedo());
}

TEST(UndoHistoryTest, ANewChangeAfterAnUndoDropsTheRedoAndTheMarkBeyondIt) {
    Recorded doc(kLoaded);
    doc.store.erase(0);
    doc.history.closeStep();
    doc.history.markText();  // as a save would
    doc.history.undo(doc.store);
    doc.store.replace(1, "Speed 38400");
    doc.history.closeStep();
    EXPECT_FALSE(doc.history.canRedo());
    EXPECT_EQ(doc.history.stepsKept(), 1U);
    // The saved text (first line erased) can no longer be reached.
    doc.history.undo(doc.store);
    EXPECT_EQ(doc.lines(), kLoaded);
    EXPECT_FALSE(doc.history.atMarkedText());
}

// A step the store cannot apply (here the lines it names are no longer there, as
// when memory runs out half-way) leaves a text the history does not know: the
// history is dropped and tells so, rather than undoing into the wrong lines.
TEST(UndoHistoryTest, AStepTheStoreRefusesEmptiesTheHistory) {
    struct Case {
        const char* name;
        bool undoFirst;  // refuse a redo rather than an undo
    };
    for (const Case c : {Case{"undo", false}, Case{"redo", true}}) {
        SCOPED_TRACE(c.name);
        Recorded doc(kLoaded);
        doc.store.insert(4, "Fifo 16");
        doc.store.erase(1, 2);
        doc.history.closeStep();
        if (c.undoFirst) {
            ASSERT_GE(doc.history.undo(doc.store), 0);
        }
        // Take every line away behind the history's back.
        doc.store.setObserver(nullptr);
        doc.store.erase(0, doc.store.count());
        const int32_t line =
            c.undoFirst ? doc.history.redo(doc.store) : doc.history.undo(doc.store);
        EXPECT_EQ(line, -1);
        EXPECT_FALSE(doc.history.canUndo());
        EXPECT_FALSE(doc.history.canRedo());
        EXPECT_FALSE(doc.history.atMarkedText());
    }
}

}  // namespace

}  // namespace doc
