// The undo history, on a document without a screen: a step of several changes taken
// back last first and made again first first, the marked text found again, a new
// change dropping what could be redone, and a step the store refuses.
#include "doc/undo_history.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "doc/document.h"
#include "large_blocks_refused.h"
#include "platform/dos_text_mode.h"

namespace doc {

namespace {

using Lines = std::vector<std::string>;

Lines linesOf(const Document& document) {
    const auto all = document.lines().all();
    return Lines(all.begin(), all.end());
}

// A document holding lines as if read from a file: nothing to undo.
void fill(Document& document, const Lines& lines) {
    std::string bytes;
    for (size_t i = 0; i < lines.size(); ++i) bytes += (i ? "\r\n" : "") + lines[i];
    platform::TextReader reader;
    reader.openBytes(bytes);
    ASSERT_TRUE(document.read(reader));
}

const Lines kLoaded = {"Port 1", "Speed 57600", "; a note", "Fifo 14"};

TEST(UndoHistoryTest, AStepOfSeveralOperationsGoesBackWholeAndComesAgainInOrder) {
    Document doc;
    fill(doc, kLoaded);
    // One command: a line replaced, one erased, one moved and one inserted.
    doc.replace(0, ";Port 1");
    doc.erase(2);
    doc.move(0, 1, 2);
    doc.insert(1, "Fifo 16");
    doc.commandDone();
    const Lines changed = linesOf(doc);
    ASSERT_EQ(changed, (Lines{"Speed 57600", "Fifo 16", "Fifo 14", ";Port 1"}));
    ASSERT_EQ(doc.history().stepsDone(), 1U);

    EXPECT_GE(doc.undo(), 0);
    EXPECT_EQ(linesOf(doc), kLoaded);
    EXPECT_TRUE(doc.history().atMarkedText());
    EXPECT_FALSE(doc.history().canUndo());
    EXPECT_EQ(doc.modified, 0);

    EXPECT_GE(doc.redo(), 0);
    EXPECT_EQ(linesOf(doc), changed);
    EXPECT_FALSE(doc.history().atMarkedText());
    EXPECT_FALSE(doc.history().canRedo());
    EXPECT_EQ(doc.modified, 1);
    // The history keeps each change once: undoing and redoing recorded nothing.
    EXPECT_EQ(doc.history().stepsKept(), 1U);
    EXPECT_GE(doc.undo(), 0);
    EXPECT_EQ(linesOf(doc), kLoaded);
}

// The history as a plain record, without a store.
TEST(UndoHistoryTest, ANewChangeAfterAnUndoDropsTheRedoAndTheMarkBeyondIt) {
    UndoHistory history;
    history.record(erasure(0, 1));
    history.closeStep();
    history.markText();  // as a save would
    history.stepUndone();
    EXPECT_TRUE(history.canRedo());
    history.record(replacement(1, "Speed 38400"));
    history.closeStep();
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.stepsKept(), 1U);
    EXPECT_EQ(history.stepToUndo().front().kind, LineChangeKind::kReplace);
    // The saved text (first line erased) can no longer be reached.
    history.stepUndone();
    EXPECT_FALSE(history.atMarkedText());
}

// A step the store cannot apply (memory runs out for a line it puts back) leaves a
// text the history does not know: the history is dropped and tells so, rather than
// undoing into the wrong lines.
TEST(UndoHistoryTest, AStepTheStoreRefusesEmptiesTheHistory) {
    const std::string big(2 * LargeBlocksRefused::kLarge, 'z');
    struct Case {
        const char* name;
        bool undoFirst;  // refuse a redo rather than an undo
    };
    for (const Case c : {Case{"undo", false}, Case{"redo", true}}) {
        SCOPED_TRACE(c.name);
        Document doc;
        fill(doc, c.undoFirst ? kLoaded : Lines{"Port 1", big, "Fifo 14"});
        // Undone, the erase of the big line puts it back after the other change is
        // taken back; redone, its insert puts it in after the other change is made.
        if (c.undoFirst) {
            ASSERT_TRUE(doc.erase(0));
            ASSERT_TRUE(doc.insert(0, big));
        } else {
            ASSERT_TRUE(doc.erase(1));
            ASSERT_TRUE(doc.erase(0));
        }
        doc.commandDone();
        if (c.undoFirst) {
            ASSERT_GE(doc.undo(), 0);
        }
        const Lines before = linesOf(doc);
        int32_t line = 0;
        {
            LargeBlocksRefused refused;
            line = c.undoFirst ? doc.redo() : doc.undo();
        }
        EXPECT_EQ(line, -1);
        EXPECT_FALSE(doc.history().canUndo());
        EXPECT_FALSE(doc.history().canRedo());
        EXPECT_FALSE(doc.history().atMarkedText());
        // The change before the refused one was made: the text is neither.
        EXPECT_NE(linesOf(doc), before);
    }
}

}  // namespace

}  // namespace doc
