// The line store alone, without a screen: its changes at the first, last and middle
// line and on an empty store, refused when the lines named are not there; the same
// changes through a document's one mutator, each told once to its observer and taken
// back by undo; load and save; memory running out.
#include "doc/line_store.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "doc/document.h"
#include "doc/line_files.h"
#include "file_bytes.h"
#include "large_blocks_refused.h"
#include "platform/dos_files.h"
#include "platform/dos_text_mode.h"
#include "scratch_directory.h"
#include "test_case.h"

namespace doc {

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// Copies each line into an owned string, so the result can be compared with EXPECT_EQ and kept
// after the store changes.
Lines linesOf(const LineStore& store) {
    const auto all = store.all();
    return Lines(all.begin(), all.end());
}

// Returns before inserting when there are no lines, because the store refuses an insert of nothing
// (the "insert nothing" case), which would fail the assertion.
void fill(LineStore& store, const Lines& lines) {
    store.clear();
    if (lines.empty()) return;
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    ASSERT_TRUE(store.insert(0, views));
}

// A change as the observer saw it, with copies of the texts taken out.
struct Seen {
    LineChangeKind kind;
    int32_t at, lines, to;
    Lines removed;
    // The document's count, read inside the observer call; the expected value is the size after
    // the change, so the change is already made when it is told.
    int32_t countDuringCall;
    // The defaulted comparison checks every field, the removed texts included.
    bool operator==(const Seen&) const = default;
};

// Lets gtest print a Seen in failure messages. kKinds is indexed by the kind's value, so the names
// follow the order of the LineChangeKind values.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    static const char* const kKinds[] = {"insert", "erase", "replace", "move"};
    os << "{" << kKinds[static_cast<int>(s.kind)] << " at " << s.at << ", " << s.lines
       << " lines, to " << s.to << ", removed";
    for (const auto& text : s.removed) os << " \"" << text << "\"";
    return os << ", count " << s.countDuringCall << "}";
}

// Watches the document from construction to destruction. Copying is deleted because the
// registration belongs to this object.
class Recorder : public DocumentObserver {
  public:
    explicit Recorder(Document& document) : document_(document) { document.watch(this); }
    ~Recorder() { document_.unwatch(this); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    void linesChanged(const LineChange& c) override {
        seen.push_back({c.kind, c.at, c.lines, c.to, Lines(c.removed.begin(), c.removed.end()),
                        document_.lines().count()});
    }
    std::vector<Seen> seen;

  private:
    Document& document_;
};

// A document holding lines as if read from a file (no history, no journal).
void fill(Document& document, const Lines& lines) {
    // Returns without reading, leaving the document as constructed. An empty byte string would
    // read as one empty line (see "" in kRoundTrips).
    if (lines.empty()) return;
    std::string bytes;
    // Joins with CRLF but adds none after the last line: a trailing CRLF would read as an extra
    // empty line, as "A\r\nB\r\n" gives A, B and "".
    for (size_t i = 0; i < lines.size(); ++i) bytes += (i ? "\r\n" : "") + lines[i];
    platform::TextReader reader;
    reader.openBytes(bytes);
    ASSERT_TRUE(document.read(reader));
    // Confirms the read gave back exactly these lines; a tab, for example, would have come back as
    // spaces.
    ASSERT_EQ(linesOf(document.lines()), lines);
}

// One operation on the store, as data.
struct Op {
    LineChangeKind kind;
    int32_t at;   // move: the first line moved
    int32_t n;    // erase, move: how many lines
    int32_t to;   // move: where the first of them goes
    Lines texts;  // insert: the new lines; replace: the new text
};

// Mirrors the LineStore overload, so each table case runs both on the bare store and through the
// document. For replace, texts.at(0) throws if the case holds no text.
bool apply(Document& document, const Op& op) {
    switch (op.kind) {
        case LineChangeKind::kInsert: {
            const std::vector<std::string_view> views(op.texts.begin(), op.texts.end());
            return document.insert(op.at, views);
        }
        case LineChangeKind::kErase:
            return document.erase(op.at, op.n);
        case LineChangeKind::kReplace:
            return document.replace(op.at, op.texts.at(0));
        case LineChangeKind::kMove:
            return document.move(op.at, op.n, op.to);
    }
    // Reached only for a kind outside the four enumerators, which counts as refused.
    return false;
}

// The same dispatch on a bare store, with no observer, history or modified count involved.
bool apply(LineStore& store, const Op& op) {
    switch (op.kind) {
        case LineChangeKind::kInsert: {
            const std::vector<std::string_view> views(op.texts.begin(), op.texts.end());
            return store.insert(op.at, views);
        }
        case LineChangeKind::kErase:
            return store.erase(op.at, op.n);
        case LineChangeKind::kReplace:
            return store.replace(op.at, op.texts.at(0));
        case LineChangeKind::kMove:
            return store.move(op.at, op.n, op.to);
    }
    return false;
}

// What the observer must have seen of a change that was made.
Seen expectedSeen(const Op& op, const Lines& after, const Lines& removed) {
    // Insert reports as many lines as there are texts, and replace always reports one; erase and
    // move report n. For example, "insert two in the middle" expects {insert, at 1, 2 lines, to 1,
    // removed none, count 5}.
    int32_t lines = op.n;
    if (op.kind == LineChangeKind::kInsert) lines = static_cast<int32_t>(op.texts.size());
    if (op.kind == LineChangeKind::kReplace) lines = 1;
    // Only a move reports a destination apart from its start; every other kind reports to equal to
    // at.
    const int32_t to = op.kind == LineChangeKind::kMove ? op.to : op.at;
    return {op.kind, op.at, lines, to, removed, static_cast<int32_t>(after.size())};
}

// Short names keep each row of the table on a few lines.
constexpr auto kInsert = LineChangeKind::kInsert;
constexpr auto kErase = LineChangeKind::kErase;
constexpr auto kReplace = LineChangeKind::kReplace;
constexpr auto kMove = LineChangeKind::kMove;

const Lines kABC = {"a", "b", "c"};

// The default member initializers read done, so removed starts empty and told follows done. Only
// "move where they are" overrides told: it succeeds, but changes nothing and tells nothing.
struct OpCase {
    const char* name;
    Lines before;
    Op op;
    bool done;
    Lines after;         // what the store holds afterwards: before, when refused
    Lines removed = {};  // the texts the observer was shown as taken out
    bool told = done;    // the observer heard of it
};

// Op fields a kind does not use are 0. For example, {kInsert, 2, 0, 0, {"x"}} inserts "x" before
// line index 2.
const OpCase kOpCases[] = {
    // insert
    {"insert into an empty store", {}, {kInsert, 0, 0, 0, {"x"}}, true, {"x"}},
    {"insert before the first", kABC, {kInsert, 0, 0, 0, {"x"}}, true, {"x", "a", "b", "c"}},
    {"insert before the last", kABC, {kInsert, 2, 0, 0, {"x"}}, true, {"a", "b", "x", "c"}},
    {"insert after the last", kABC, {kInsert, 3, 0, 0, {"x"}}, true, {"a", "b", "c", "x"}},
    {"insert two in the middle",
     kABC,
     {kInsert, 1, 0, 0, {"x", ""}},
     true,
     {"a", "x", "", "b", "c"}},
    {"insert past the end", kABC, {kInsert, 4, 0, 0, {"x"}}, false, kABC},
    {"insert before the start", kABC, {kInsert, -1, 0, 0, {"x"}}, false, kABC},
    {"insert past the end of an empty store", {}, {kInsert, 1, 0, 0, {"x"}}, false, {}},
    {"insert nothing", kABC, {kInsert, 1, 0, 0, {}}, false, kABC},
    // erase
    {"erase the first", kABC, {kErase, 0, 1, 0, {}}, true, {"b", "c"}, {"a"}},
    {"erase the middle", kABC, {kErase, 1, 1, 0, {}}, true, {"a", "c"}, {"b"}},
    {"erase the last", kABC, {kErase, 2, 1, 0, {}}, true, {"a", "b"}, {"c"}},
    {"erase two", kABC, {kErase, 1, 2, 0, {}}, true, {"a"}, {"b", "c"}},
    {"erase every line", kABC, {kErase, 0, 3, 0, {}}, true, {}, kABC},
    {"erase from an empty store", {}, {kErase, 0, 1, 0, {}}, false, {}},
    {"erase past the last", kABC, {kErase, 3, 1, 0, {}}, false, kABC},
    {"erase a range that runs past the last", kABC, {kErase, 2, 2, 0, {}}, false, kABC},
    {"erase before the start", kABC, {kErase, -1, 1, 0, {}}, false, kABC},
    {"erase no line", kABC, {kErase, 1, 0, 0, {}}, false, kABC},
    // replace
    {"replace the first", kABC, {kReplace, 0, 0, 0, {";a"}}, true, {";a", "b", "c"}, {"a"}},
    {"replace the middle",
     kABC,
     {kReplace, 1, 0, 0, {"a longer b"}},
     true,
     {"a", "a longer b", "c"},
     {"b"}},
    {"replace the last with nothing", kABC, {kReplace, 2, 0, 0, {""}}, true, {"a", "b", ""}, {"c"}},
    {"replace in an empty store", {}, {kReplace, 0, 0, 0, {"x"}}, false, {}},
    {"replace past the last", kABC, {kReplace, 3, 0, 0, {"x"}}, false, kABC},
    {"replace before the start", kABC, {kReplace, -1, 0, 0, {"x"}}, false, kABC},
    // texts no line can hold, refused whole; a lone carriage return is kept
    {"insert a text holding a line feed", kABC, {kInsert, 1, 0, 0, {"x\ny"}}, false, kABC},
    {"insert a text holding a NUL",
     kABC,
     {kInsert, 3, 0, 0, {std::string("x\0y", 3)}},
     false,
     kABC},
    {"insert two, the second ending in a Ctrl-Z",
     kABC,
     {kInsert, 0, 0, 0, {"x", "y\x1A"}},
     false,
     kABC},
    {"replace with a text holding a Ctrl-Z",
     kABC,
     {kReplace, 1, 0, 0, {"abc\x1Axyz"}},
     false,
     kABC},
    {"replace with a line feed alone", kABC, {kReplace, 0, 0, 0, {"\n"}}, false, kABC},
    {"replace with a tab, which comes back as spaces",
     kABC,
     {kReplace, 0, 0, 0, {"a\tb"}},
     false,
     kABC},
    {"replace with a text holding a NUL",
     kABC,
     {kReplace, 2, 0, 0, {std::string("\0", 1)}},
     false,
     kABC},
    {"replace with a carriage return inside",
     kABC,
     {kReplace, 1, 0, 0, {"b\rb"}},
     true,
     {"a", "b\rb", "c"},
     {"b"}},
    // move
    {"move the first to the end", kABC, {kMove, 0, 1, 2, {}}, true, {"b", "c", "a"}},
    {"move the last to the start", kABC, {kMove, 2, 1, 0, {}}, true, {"c", "a", "b"}},
    {"move the middle down", kABC, {kMove, 1, 1, 2, {}}, true, {"a", "c", "b"}},
    {"move two up", {"a", "b", "c", "d"}, {kMove, 2, 2, 0, {}}, true, {"c", "d", "a", "b"}},
    {"move two down past one",
     {"a", "b", "c", "d"},
     {kMove, 0, 2, 1, {}},
     true,
     {"c", "a", "b", "d"}},
    {"move where they are", kABC, {kMove, 1, 2, 1, {}}, true, kABC, {}, false},
    {"move past the end", kABC, {kMove, 0, 1, 3, {}}, false, kABC},
    {"move a range that runs past the last", kABC, {kMove, 2, 2, 0, {}}, false, kABC},
    {"move before the start", kABC, {kMove, 1, 1, -1, {}}, false, kABC},
    {"move from before the start", kABC, {kMove, -1, 1, 0, {}}, false, kABC},
    {"move no line", kABC, {kMove, 1, 0, 0, {}}, false, kABC},
    {"move in an empty store", {}, {kMove, 0, 1, 0, {}}, false, {}},
};

TEST(LineStoreTest, ChangesAtEachEndInTheMiddleAndRefused) {
    // Each case starts from a fresh store.
    for (const OpCase& c : kOpCases) {
        SCOPED_TRACE(c.name);
        LineStore store;
        fill(store, c.before);
        EXPECT_EQ(apply(store, c.op), c.done);
        EXPECT_EQ(linesOf(store), c.after);
        EXPECT_EQ(store.count(), static_cast<int32_t>(c.after.size()));
        // A store holding lines always keeps at least one spare slot; an empty store may have
        // capacity 0, as the growth test shows.
        if (store.count() > 0) {
            EXPECT_LT(store.count(), store.capacity());
        }
    }
}

// The same changes through a document: made or refused alike, told once (with the
// texts taken out) when made, and taken back whole by an undo.
TEST(LineStoreTest, TheDocumentsMutatorMakesTellsAndTakesBackEachChange) {
    for (const OpCase& c : kOpCases) {
        SCOPED_TRACE(c.name);
        Document document;
        fill(document, c.before);
        // Attached only after the fill, so the load itself is not recorded.
        Recorder recorder(document);
        EXPECT_EQ(apply(document, c.op), c.done);
        EXPECT_EQ(linesOf(document.lines()), c.after);
        std::vector<Seen> expected;
        if (c.told) expected.push_back(expectedSeen(c.op, c.after, c.removed));
        EXPECT_EQ(recorder.seen, expected);
        // modified is expected to be 1 after a change that was told, and 0 when the change was
        // refused or left the text as it was.
        EXPECT_EQ(document.modified, c.told ? 1 : 0);
        EXPECT_EQ(document.history().canUndo(), c.told);
        if (!c.told) continue;
        // The change is closed as a finished command before undo is asked to take it back.
        document.commandDone();
        EXPECT_GE(document.undo(), 0);
        EXPECT_EQ(linesOf(document.lines()), c.before);
        EXPECT_EQ(document.modified, 0) << "back at the text as read";
        // The undo reaches the observer as a second change.
        EXPECT_EQ(recorder.seen.size(), 2U) << "the undo is told too";
    }
}

TEST(LineStoreTest, AMoveIsUndoneByTheMoveBack) {
    const Lines start = {"0", "1", "2", "3", "4"};
    LineStore store;
    fill(store, start);
    const int32_t count = store.count();
    // Every block of n lines in range is moved to every position in range and back. For 5 lines,
    // the sum over n of (6−n)² gives 25+16+9+4+1 = 55 round trips.
    for (int32_t n = 1; n <= count; ++n)
        for (int32_t from = 0; from + n <= count; ++from)
            for (int32_t to = 0; to + n <= count; ++to) {
                SCOPED_TRACE(testing::Message() << "from " << from << " n " << n << " to " << to);
                // to is where the first moved line ends up in the text after the move. move(0, 2,
                // 1) on a,b,c,d gives c,a,b,d, with "a" at index 1.
                ASSERT_TRUE(store.move(from, n, to));
                for (int32_t k = 0; k < n; ++k)
                    EXPECT_EQ(store[to + k], start[from + k]) << "the moved lines keep their order";
                // Moving the n lines from to back to from must restore the start.
                ASSERT_TRUE(store.move(to, n, from));
                ASSERT_EQ(linesOf(store), start);
            }
}

TEST(LineStoreTest, ALineOfTheStoreItselfCanBeCopiedIn) {
    // Ins copies the bar's line before it; a replace may hand back a line's own text.
    LineStore store;
    fill(store, kABC);
    // The text passed in is held by the very store it is inserted into; the expected lines show it
    // arrives intact.
    ASSERT_TRUE(store.insert(1, store[1]));
    ASSERT_TRUE(store.replace(0, store[0]));
    EXPECT_EQ(linesOf(store), (Lines{"a", "b", "b", "c"}));
}

// The first insert gives capacity 1 + kGrowthStep. kGrowthStep lines still leave one slot spare.
// One more line would leave none, so the next insert grows the capacity by kGrowthStep to
// 2·kGrowthStep + 1.
TEST(LineStoreTest, TheArrayGrowsInStepsKeepingASlotSpare) {
    LineStore store;
    EXPECT_EQ(store.capacity(), 0);
    ASSERT_TRUE(store.insert(0, "first"));
    EXPECT_EQ(store.capacity(), 1 + LineStore::kGrowthStep);
    for (int32_t i = 1; i < LineStore::kGrowthStep; ++i) ASSERT_TRUE(store.insert(i, "more"));
    EXPECT_EQ(store.count(), LineStore::kGrowthStep);
    EXPECT_EQ(store.capacity(), 1 + LineStore::kGrowthStep) << "one slot still spare";
    ASSERT_TRUE(store.insert(0, "one more"));
    EXPECT_EQ(store.capacity(), 2 * LineStore::kGrowthStep + 1);
    EXPECT_STREQ(store[0], "one more");
    // The insert at 0 shifted every line down by one, so the last "more" now sits at index
    // kGrowthStep.
    EXPECT_STREQ(store[LineStore::kGrowthStep], "more");
}

// ---- load and save ------------------------------------------------------------------

class LineStoreFileTest : public ::testing::Test {
  protected:
    // Moves into the scratch directory, so relative names such as "TNC.CTL" are created there, and
    // maps drive C to the root. The destructor undoes the map so later tests do not inherit it.
    LineStoreFileTest() : dir(scratch.path()) {
        fs::current_path(dir);
        platform::setDriveMap({{'C', "/"}});
    }
    ~LineStoreFileTest() override { platform::resetDriveMap(); }

    // Declared before dir because members are initialized in declaration order, and dir is built
    // from scratch.path().
    ScratchDirectory scratch{"morvante-lines"};
    fs::path dir;
};

struct Loaded {
    Lines lines;
    bool hiddenBytes;
    std::string saved;  // the bytes a save of those lines writes
};

// A single 300-byte line, to check that a long line loads and saves whole.
const std::string kLong300(300, 'a');

// An empty file is one empty line. A trailing CRLF gives an empty last line and is saved again.
// LF-only endings are saved as CRLF, and a lone CR stays inside its line. A tab comes back as
// spaces. A Ctrl-Z at the very end is dropped quietly; one with bytes after it drops them and sets
// hiddenBytes.
const TestCase<std::string, Loaded> kRoundTrips[] = {
    {"", {{""}, false, ""}},
    {"A\r\nB\r\n", {{"A", "B", ""}, false, "A\r\nB\r\n"}},
    {"A\r\nB", {{"A", "B"}, false, "A\r\nB"}},
    {"A\nB\n", {{"A", "B", ""}, false, "A\r\nB\r\n"}},
    {"A\rB", {{"A\rB"}, false, "A\rB"}},
    {"A\r\r\nB\r", {{"A\r", "B\r"}, false, "A\r\r\nB\r"}},
    {"x\ty", {{"x        y"}, false, "x        y"}},
    {"A\r\nB\x1A", {{"A", "B"}, false, "A\r\nB"}},
    {kLong300 + "\r\nB", {{kLong300, "B"}, false, kLong300 + "\r\nB"}},
    // What a line cannot hold is noted: a NUL ends the line's text.
    {std::string("A\0B\r\nC", 6), {{"A", "C"}, true, "A\r\nC"}},
    {"A\x1A"
     "B",
     {{"A"}, true, "A"}},
};

// Each case writes the bytes, loads them, and saves under the same name with a backup name; the
// backup must hold the bytes as first written.
TEST_F(LineStoreFileTest, LoadAndSaveGiveTheBytesBack) {
    for (const auto& c : kRoundTrips) {
        SCOPED_TRACE(testing::PrintToString(c.in));
        writeBytes(dir / "TNC.CTL", c.in);
        LineStore store;
        const LoadResult loaded = loadFile(store, "TNC.CTL");
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded.hiddenBytes, c.out.hiddenBytes);
        EXPECT_EQ(linesOf(store), c.out.lines);

        ASSERT_TRUE(saveFile(store, "TNC.CTL", "TNC.~TL"));
        EXPECT_EQ(readBytes(dir / "TNC.CTL"), c.out.saved);
        EXPECT_EQ(readBytes(dir / "TNC.~TL"), c.in) << "the old file is the backup";
    }
}

// The third argument reappears as the store's capacity afterwards.
TEST_F(LineStoreFileTest, ReadTakesBytesWithoutAFile) {
    platform::TextReader reader;
    reader.openBytes("one\r\ntwo\r\n");
    LineStore store;
    ASSERT_TRUE(readText(store, reader, 3000));
    EXPECT_EQ(linesOf(store), (Lines{"one", "two", ""}));
    EXPECT_EQ(store.capacity(), 3000);
}

TEST_F(LineStoreFileTest, ChangesAreSaved) {
    writeBytes(dir / "TNC.CTL", "Port 1\r\nSpeed 2400\r\nLine 3");
    LineStore store;
    ASSERT_TRUE(loadFile(store, "TNC.CTL"));
    ASSERT_TRUE(store.replace(0, ";Port 1"));
    ASSERT_TRUE(store.insert(1, "Port 2"));
    ASSERT_TRUE(store.erase(3));
    ASSERT_TRUE(store.move(2, 1, 0));
    ASSERT_TRUE(saveFile(store, "TNC.CTL"));
    EXPECT_EQ(readBytes(dir / "TNC.CTL"), "Speed 2400\r\n;Port 1\r\nPort 2");
}

TEST_F(LineStoreFileTest, AFileThatCannotBeOpenedSaysWhyAndHoldsNothing) {
    writeBytes(dir / "OLD.CTL", "kept");
    LineStore store;
    // The store holds lines beforehand, to show that a failed load empties it and lets go of its
    // array.
    fill(store, kABC);
    const LoadResult result = loadFile(store, "GONE.CTL");
    EXPECT_EQ(result.status, LoadResult::Status::kCannotOpen);
    // The reason comes back as an errno value: ENOENT for a missing file, EISDIR for a directory.
    EXPECT_EQ(result.error, ENOENT);
    EXPECT_EQ(store.count(), 0);
    EXPECT_EQ(store.capacity(), 0);
    fs::create_directory(dir / "DIR.CTL");
    EXPECT_EQ(loadFile(store, "DIR.CTL").error, EISDIR);
}

TEST_F(LineStoreFileTest, SaveNewNeverReplacesAFile) {
    writeBytes(dir / "TNC.CTL.save", "older copy");
    LineStore store;
    fill(store, kABC);
    std::string written;
    // The name exists, so ".1" is appended; written reports the name actually used.
    ASSERT_TRUE(saveNewFile(store, "TNC.CTL.save", written));
    EXPECT_EQ(written, "TNC.CTL.save.1");
    EXPECT_EQ(readBytes(dir / "TNC.CTL.save"), "older copy");
    EXPECT_EQ(readBytes(dir / "TNC.CTL.save.1"), "a\r\nb\r\nc");
}

// ---- memory running out -------------------------------------------------------------

TEST_F(LineStoreFileTest, LoadOutOfMemoryHoldsNothingAndLoadsLater) {
    // The second line is 2·kLarge bytes, so holding it takes a block the refusal turns down.
    writeBytes(dir / "TNC.CTL", "short\r\n" + std::string(2 * LargeBlocksRefused::kLarge, 'x'));
    LineStore store;
    fill(store, kABC);
    LoadResult result;
    {
        LargeBlocksRefused refused;
        result = loadFile(store, "TNC.CTL");
    }
    EXPECT_EQ(result.status, LoadResult::Status::kOutOfMemory);
    EXPECT_EQ(store.count(), 0);
    EXPECT_EQ(store.capacity(), 0);
    // Once the refusal is over, the same file loads as two lines.
    ASSERT_TRUE(loadFile(store, "TNC.CTL"));
    EXPECT_EQ(store.count(), 2);
}

TEST(LineStoreTest, ChangesOutOfMemoryLeaveTheLinesAsTheyWere) {
    // Twice kLarge, so any copy of big is refused while a LargeBlocksRefused lives.
    const std::string big(2 * LargeBlocksRefused::kLarge, 'z');
    // The first two copies fit and the third is refused, so the insert fails part way through.
    const std::vector<std::string_view> lastTooBig = {"x", "y", big};
    LineStore store;
    fill(store, kABC);
    Document document;
    fill(document, kABC);
    Recorder recorder(document);
    {
        LargeBlocksRefused refused;
        EXPECT_FALSE(store.replace(1, big));
        EXPECT_FALSE(store.insert(1, big));
        // The copies made before the one that failed are let go.
        EXPECT_FALSE(store.insert(1, lastTooBig));
        EXPECT_FALSE(document.replace(1, big));
        EXPECT_FALSE(document.insert(1, lastTooBig));
    }
    EXPECT_EQ(linesOf(store), kABC);
    EXPECT_EQ(linesOf(document.lines()), kABC);
    // Refused changes reach no observer, leave no history and do not count as modifications.
    EXPECT_TRUE(recorder.seen.empty());
    EXPECT_FALSE(document.history().canUndo());
    EXPECT_EQ(document.modified, 0);

    // The texts an erase takes out are kept for undo before the store is touched:
    // when they cannot be kept, the line stays rather than go beyond undo's reach.
    Document holding;
    // big is loaded before the refusal, so only the copy an erase would keep for undo is refused.
    fill(holding, {"a", big, "c"});
    {
        LargeBlocksRefused refused;
        EXPECT_FALSE(holding.erase(1));
    }
    EXPECT_EQ(linesOf(holding.lines()), (Lines{"a", big, "c"}));
    // With memory back, the same erase succeeds, and undo restores the large line.
    EXPECT_TRUE(holding.erase(1));
    EXPECT_GE(holding.undo(), 0);
    EXPECT_EQ(linesOf(holding.lines()), (Lines{"a", big, "c"}));
}

}  // namespace

}  // namespace doc
