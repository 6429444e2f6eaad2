// The journal of a document's changes, as bytes: a header that names the file and
// holds its text as it stood when the journal began, then one record per change of
// the line store, appended as the changes are made. Every text carries its length,
// so a line may hold any byte; the header and each record end with a hash of their
// own bytes, so a record cut short or damaged is told from a whole one.
//
//   MORVANTE JOURNAL 1
//   path <length> <absolute host path>
//   file <device> <inode> <size> <mtime seconds> <mtime nanoseconds> <hash, 16 hex>
//   started <seconds since 1970>
//   lines <count>
//   <length> <text>                     one per line of the text
//   header <hash of the above, 16 hex>
// then per change:
//   <i|e|r|m> <at> <lines> <to> <texts>
//   <length> <text>                     i: the lines put in; r: the new text
//   record <hash of the record's lines above, 16 hex>
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "doc/line_change.h"
#include "doc/line_store.h"
#include "platform/file_stamp.h"

namespace doc {

struct JournalHeader {
    std::string path;           // the file's absolute host path
    platform::FileStamp stamp;  // the file as it was read
    int64_t started = 0;        // when the journal began
};

// The header, with lines as the text stood before the first change.
std::string journalHeaderText(const JournalHeader& header, std::span<const char* const> lines);
// The text before change, from the store after it: the lines the header holds when
// the journal begins with that change. The pointers are into store and change.
std::vector<const char*> linesBefore(const LineStore& store, const LineChange& change);
// One record for change, made just now.
void appendJournalRecord(std::string& out, const LineChange& change);

struct JournalRecord {
    LineChangeKind kind;
    int32_t at;
    int32_t lines;
    int32_t to;
    std::vector<std::string_view> texts;
    uint64_t end = 0;  // the journal's length up to the end of this record
};

struct ParsedJournal {
    enum class Status : uint8_t {
        kWhole,       // every record whole
        kCutShort,    // the last record was cut short; the ones before it are here
        kDamaged,     // a record is damaged; the ones before it are here, error says where
        kHeaderCut,   // the header was cut short: nothing to restore
        kUnreadable,  // not a journal, or its header damaged; error says where
    };
    Status status = Status::kUnreadable;
    std::string error;
    JournalHeader header;
    std::vector<std::string_view> text;  // the lines when the journal began
    std::vector<JournalRecord> records;
    // The bytes up to the end of the last whole record: appending goes on from there.
    uint64_t wholeLength = 0;
};

// Reads a journal held in bytes; the views point into bytes.
ParsedJournal parseJournal(std::string_view bytes);

// The record's change, as the document makes it (texts copied).
LineChange changeOfRecord(const JournalRecord& record);
// Makes the record's change in store. False when the lines it names are not there
// (the journal does not belong to this text) or memory ran out.
bool replayJournalRecord(LineStore& store, const JournalRecord& record);
// The line the bar belongs on after the record's change, in a store of count lines.
int32_t journalRecordLine(const JournalRecord& record, int32_t count);

}  // namespace doc
