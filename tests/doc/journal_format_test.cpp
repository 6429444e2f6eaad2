// The journal as bytes: what the store's changes write reads back as the same
// changes, and replayed over the text in the header gives the lines the store ended
// with. A journal cut anywhere in its last record loses that record only; cut in its
// header it holds nothing to restore; damaged or not a journal at all, it is
// unreadable and says so.
#include "doc/journal_format.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "doc/document.h"
#include "platform/dos_text_mode.h"

namespace doc {

namespace {

using Lines = std::vector<std::string>;
using Status = ParsedJournal::Status;

Lines linesOf(const LineStore& store) {
    const auto all = store.all();
    return Lines(all.begin(), all.end());
}

// A document holding lines as if read from a file.
void fill(Document& document, const Lines& lines) {
    std::string bytes;
    for (size_t i = 0; i < lines.size(); ++i) bytes += (i ? "\r\n" : "") + lines[i];
    platform::TextReader reader;
    reader.openBytes(bytes);
    ASSERT_TRUE(document.read(reader));
}

// Writes the journal of each change a document makes, as the document does.
class Journalist : public DocumentObserver {
  public:
    explicit Journalist(Document& document) : document_(document) { document.watch(this); }
    ~Journalist() { document_.unwatch(this); }
    Journalist(const Journalist&) = delete;
    Journalist& operator=(const Journalist&) = delete;
    void linesChanged(const LineChange& change) override {
        const LineStore& store = document_.lines();
        if (bytes.empty()) {
            JournalHeader header{"/srv/fido/T-MAIL.CTL", {}, 1797211760};
            header.stamp = {true, 2049, 77, 1797211754, 849223583, 300, 0xF44C27ECC3B16C4Dull};
            bytes = journalHeaderText(header, linesBefore(store, change));
            headerLength = bytes.size();
        }
        recordStarts.push_back(bytes.size());
        appendJournalRecord(bytes, change);
    }
    std::string bytes;
    size_t headerLength = 0;
    std::vector<size_t> recordStarts;

  private:
    Document& document_;
};

const Lines kText = {"Address 2:5020/9999", ";Sysop Nobody", "", "Port COM1", "Speed 57600"};

// Every kind of change, with texts that hold spaces, a CR, bytes above 7Fh and
// nothing at all.
void makeChanges(Document& document) {
    const std::string_view more[] = {"Modem ATZ\r", "", "\xB0\xB1 cp437 "};
    ASSERT_TRUE(document.replace(1, "Sysop Somebody"));
    ASSERT_TRUE(document.insert(2, more));
    ASSERT_TRUE(document.erase(0, 2));
    ASSERT_TRUE(document.move(0, 2, 4));
    ASSERT_TRUE(document.move(5, 1, 0));
    ASSERT_TRUE(document.insert(document.lines().count(), "last"));
}

class JournalFormatTest : public ::testing::Test {
  protected:
    JournalFormatTest() {
        fill(document, kText);  // before the observer: the loaded text
        journalist = std::make_unique<Journalist>(document);
        makeChanges(document);
    }
    // The lines a parsed journal gives: its text with its records made.
    static Lines replayed(const ParsedJournal& parsed) {
        LineStore again;
        EXPECT_TRUE(again.insert(0, parsed.text));
        for (const JournalRecord& record : parsed.records)
            EXPECT_TRUE(replayJournalRecord(again, record));
        return linesOf(again);
    }
    Document document;
    const LineStore& store = document.lines();
    std::unique_ptr<Journalist> journalist;
};

}  // namespace

TEST_F(JournalFormatTest, ReadsBackTheHeaderAndEveryChange) {
    const ParsedJournal parsed = parseJournal(journalist->bytes);
    ASSERT_EQ(parsed.status, Status::kWhole) << parsed.error;
    EXPECT_EQ(parsed.header.path, "/srv/fido/T-MAIL.CTL");
    EXPECT_EQ(parsed.header.stamp.device, 2049u);
    EXPECT_EQ(parsed.header.stamp.inode, 77u);
    EXPECT_EQ(parsed.header.stamp.size, 300u);
    EXPECT_EQ(parsed.header.stamp.modifiedSeconds, 1797211754);
    EXPECT_EQ(parsed.header.stamp.modifiedNanoseconds, 849223583);
    EXPECT_EQ(parsed.header.stamp.hash, 0xF44C27ECC3B16C4Dull);
    EXPECT_EQ(parsed.header.started, 1797211760);
    EXPECT_EQ(Lines(parsed.text.begin(), parsed.text.end()), kText);
    EXPECT_EQ(parsed.records.size(), 6u);
    EXPECT_EQ(parsed.wholeLength, journalist->bytes.size());
    EXPECT_EQ(replayed(parsed), linesOf(store));
}

TEST_F(JournalFormatTest, TheHeaderHoldsTheTextBeforeTheFirstChangeOfEachKind) {
    struct Case {
        const char* name;
        bool (*change)(Document&);
    };
    const Case kCases[] = {
        {"insert", [](Document& s) { return s.insert(1, "new"); }},
        {"erase", [](Document& s) { return s.erase(1, 3); }},
        {"replace", [](Document& s) { return s.replace(4, "Speed 9600"); }},
        {"move down", [](Document& s) { return s.move(0, 2, 3); }},
        {"move up", [](Document& s) { return s.move(3, 2, 0); }},
    };
    for (const Case& c : kCases) {
        Document fresh;
        fill(fresh, kText);
        Journalist writer(fresh);
        ASSERT_TRUE(c.change(fresh)) << c.name;
        const ParsedJournal parsed = parseJournal(writer.bytes);
        ASSERT_EQ(parsed.status, Status::kWhole) << c.name << ": " << parsed.error;
        EXPECT_EQ(Lines(parsed.text.begin(), parsed.text.end()), kText) << c.name;
        EXPECT_EQ(replayed(parsed), linesOf(fresh.lines())) << c.name;
    }
}

TEST_F(JournalFormatTest, ACutInTheLastRecordLosesThatRecordOnly) {
    const std::string& whole = journalist->bytes;
    const size_t last = journalist->recordStarts.back();
    // The lines before the last change: replay all but it.
    ParsedJournal all = parseJournal(whole);
    all.records.pop_back();
    const Lines before = replayed(all);
    for (size_t cut = last; cut < whole.size(); ++cut) {
        const ParsedJournal parsed = parseJournal(std::string_view(whole).substr(0, cut));
        EXPECT_EQ(parsed.status, cut == last ? Status::kWhole : Status::kCutShort)
            << "cut at " << cut << ": " << parsed.error;
        EXPECT_EQ(parsed.records.size(), 5u) << "cut at " << cut;
        EXPECT_EQ(parsed.wholeLength, last) << "cut at " << cut;
        EXPECT_EQ(replayed(parsed), before) << "cut at " << cut;
    }
}

// A machine that stops while a batch is written may leave the file's new length on
// the disk and not the bytes: they read as zeros, from anywhere in the batch on.
TEST_F(JournalFormatTest, ZerosAtTheEndAreBytesNeverWrittenNotDamage) {
    const std::string& whole = journalist->bytes;
    const size_t last = journalist->recordStarts.back();
    for (size_t from = last; from <= whole.size(); ++from) {
        std::string bytes = whole;
        bytes.replace(from, whole.size() - from, whole.size() - from, '\0');
        bytes.append(from == whole.size() ? 17 : 0, '\0');  // a whole record, zeros after it
        const ParsedJournal parsed = parseJournal(bytes);
        EXPECT_EQ(parsed.status, Status::kCutShort)
            << "zeros from " << from << ": " << parsed.error;
        EXPECT_EQ(parsed.records.size(), from == whole.size() ? 6u : 5u) << "zeros from " << from;
        EXPECT_EQ(parsed.wholeLength, from == whole.size() ? whole.size() : last);
    }
}

TEST_F(JournalFormatTest, ACutInTheHeaderLeavesNothingToRestore) {
    for (size_t cut = 0; cut < journalist->headerLength; ++cut) {
        const ParsedJournal parsed =
            parseJournal(std::string_view(journalist->bytes).substr(0, cut));
        EXPECT_EQ(parsed.status, Status::kHeaderCut) << "cut at " << cut << ": " << parsed.error;
        EXPECT_TRUE(parsed.records.empty());
    }
}

// Garbage, or a damaged header, is no journal; a damaged record costs only itself and
// the records after it.
TEST_F(JournalFormatTest, DamageCostsOnlyWhatFollowsIt) {
    const std::string& whole = journalist->bytes;
    const size_t second = journalist->recordStarts[1];
    const size_t all = journalist->recordStarts.size();
    struct Case {
        const char* name;
        std::string bytes;
        Status status;
        size_t recordsKept;
    };
    std::string flipped = whole;
    flipped[second + 12] ^= 0x01;  // a byte inside the second record's text
    std::string header = whole;
    header[40] ^= 0x20;  // the file's path
    std::string longer = whole;
    longer.insert(second + 2, "9");  // a line number the record's hash does not cover
    const Case kCases[] = {
        {"garbage",
         std::string("\x7f"
                     "ELF\x02\x01\x01 not a journal at all",
                     28),
         Status::kUnreadable, 0},
        {"another text file", "Address 2:5020/9999\r\nSysop Nobody\r\n", Status::kUnreadable, 0},
        {"a changed header", header, Status::kUnreadable, 0},
        {"a flipped bit in a record", flipped, Status::kDamaged, 1},
        {"a record altered", longer, Status::kDamaged, 1},
        {"a record of an unknown kind", whole + "x 1 1 1 0\nrecord 0000000000000000\n",
         Status::kDamaged, all},
        {"a replace of two lines", whole.substr(0, second) + "r 1 2 1 1\n", Status::kDamaged, 1},
        {"a number too long", whole.substr(0, second) + "i 123456789012345678901 1 1 1\n",
         Status::kDamaged, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const ParsedJournal parsed = parseJournal(c.bytes);
        EXPECT_EQ(parsed.status, c.status);
        EXPECT_FALSE(parsed.error.empty());
        ASSERT_EQ(parsed.records.size(), c.recordsKept);
        if (c.recordsKept == 0) continue;
        // Appending goes on after the last record kept.
        EXPECT_EQ(parsed.wholeLength, parsed.records.back().end);
        const size_t next =
            c.recordsKept < all ? journalist->recordStarts[c.recordsKept] : whole.size();
        EXPECT_EQ(parsed.wholeLength, next);
    }
}

TEST_F(JournalFormatTest, ARecordForLinesThatAreNotThereIsRefused) {
    const ParsedJournal parsed = parseJournal(journalist->bytes);
    ASSERT_EQ(parsed.status, Status::kWhole);
    LineStore shorter;
    ASSERT_TRUE(shorter.insert(0, "one line"));
    // The first record replaces line 2 of five.
    EXPECT_FALSE(replayJournalRecord(shorter, parsed.records[0]));
    EXPECT_EQ(linesOf(shorter), Lines{"one line"});
}

}  // namespace doc
