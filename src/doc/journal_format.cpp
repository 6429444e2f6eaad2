/*
 * Writes and reads the journal's bytes. journalHeaderText and appendJournalRecord build the header
 * and each record as text lines, each closed by a hash of its own bytes. linesBefore gives the
 * header the text as it stood before the first change by undoing that change on a copy of the
 * store's pointers. parseJournal walks the bytes with one Reader, header first and then records to
 * the end, and stops at the first record that is cut short or fails its checks, keeping those
 * before it. changeOfRecord and replayJournalRecord turn parsed records back into changes of a
 * line store.
 */
#include "doc/journal_format.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace doc {

namespace {

constexpr std::string_view kMagic = "MORVANTE JOURNAL 1\n";
// Indexed by LineChangeKind (insert, erase, replace, move): a record's letter is its kind's
// position here, and parseRecord maps a letter back the same way.
constexpr char kKindLetters[] = {'i', 'e', 'r', 'm'};

uint64_t hashOf(std::string_view bytes) {
    platform::ContentHash hash;
    hash.add(bytes.data(), bytes.size());
    return hash.value();
}

// Always 16 lower-case, zero-padded digits, the only form hexNumber reads back; text has room for
// them and the NUL.
std::string hex16(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The length comes first, so the reader takes the text by count and does not scan for its end: "ab
// c" is written as "4 ab c\n".
void appendText(std::string& out, std::string_view text) {
    out += std::to_string(text.size());
    out += ' ';
    out += text;
    out += '\n';
}

// Reads the journal's bytes front to back. A read that runs past the end says the
// bytes were cut short; one that finds something else says they are not a journal.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    size_t position() const { return at_; }
    bool atEnd() const { return at_ == bytes_.size(); }
    bool cut() const { return cut_; }
    bool bad() const { return bad_; }
    bool failed() const { return cut_ || bad_; }
    std::string_view since(size_t start) const { return bytes_.substr(start, at_ - start); }

    // Matches only the bytes that remain: a differing byte marks the bytes bad, and a match that
    // runs out early marks them cut. Every read does nothing once either is set, so a parse can
    // read straight on and check once.
    void literal(std::string_view expected) {
        if (failed()) return;
        const size_t n = std::min(expected.size(), bytes_.size() - at_);
        if (bytes_.substr(at_, n) != expected.substr(0, n)) return fail();
        at_ += n;
        if (n < expected.size()) cut_ = true;
    }
    // Digits (at most 20) ended by the separator given.
    uint64_t number(char end) {
        if (failed()) return 0;
        uint64_t value = 0;
        size_t digits = 0;
        while (at_ < bytes_.size() && bytes_[at_] >= '0' && bytes_[at_] <= '9') {
            // More than 20 digits cannot fit a uint64_t, and the value test stops before value *
            // 10 + 9 could pass UINT64_MAX.
            if (++digits > 20 || value > (UINT64_MAX - 9) / 10) return fail(), 0;
            value = value * 10 + static_cast<uint64_t>(bytes_[at_++] - '0');
        }
        // Running out among the digits is a cut, not bad bytes: with end ' ', "12" at the very end
        // is cut, while "12x" is bad.
        if (at_ == bytes_.size()) return cut_ = true, 0;
        if (digits == 0 || bytes_[at_] != end) return fail(), 0;
        ++at_;
        return value;
    }
    // Exactly 16 digits from 0-9 or a-f, then a newline; capital letters make the bytes bad.
    uint64_t hexNumber() {
        if (failed()) return 0;
        uint64_t value = 0;
        for (int i = 0; i < 16; ++i) {
            if (at_ == bytes_.size()) return cut_ = true, 0;
            const char c = bytes_[at_++];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                     : -1;
            if (digit < 0) return fail(), 0;
            value = value << 4 | static_cast<uint64_t>(digit);
        }
        literal("\n");
        return value;
    }
    // "<length> <text>\n"
    std::string_view text() {
        const uint64_t length = number(' ');
        if (failed()) return {};
        // A length longer than what remains can only mean the journal was cut short.
        if (length > bytes_.size() - at_) return cut_ = true, std::string_view();
        const std::string_view text = bytes_.substr(at_, length);
        at_ += length;
        literal("\n");
        // A text holding a NUL or a newline marks the bytes bad, after its bytes are stepped over.
        if (text.find('\0') != std::string_view::npos || text.find('\n') != std::string_view::npos)
            fail();
        return text;
    }
    char letter() {
        if (failed()) return 0;
        if (at_ == bytes_.size()) return cut_ = true, 0;
        const char c = bytes_[at_++];
        literal(" ");
        return c;
    }

  private:
    void fail() { bad_ = true; }
    std::string_view bytes_;
    size_t at_ = 0;
    bool cut_ = false;
    bool bad_ = false;
};

// The largest int32_t: parseHeader and parseRecord refuse counts and indexes above it, so the
// casts to int32_t keep their values.
constexpr uint64_t kMaxIndex = 0x7FFFFFFF;

}  // namespace

std::string journalHeaderText(const JournalHeader& header, std::span<const char* const> lines) {
    // It holds the whole text: grown by doubling, it would hold it twice for a moment.
    size_t size = 256 + header.path.size();
    // 12 per line covers up to ten length digits, the space and the newline; the 256 covers the
    // fixed fields.
    for (const char* line : lines) size += std::strlen(line) + 12;
    std::string out;
    out.reserve(size);
    out += kMagic;
    out += "path ";
    appendText(out, header.path);
    const platform::FileStamp& s = header.stamp;
    // Negative times are written as 0, because the reader takes only digits and has no sign.
    out += "file " + std::to_string(s.device) + ' ' + std::to_string(s.inode) + ' ' +
           std::to_string(s.size) + ' ' + std::to_string(std::max<int64_t>(0, s.modifiedSeconds)) +
           ' ' + std::to_string(std::max<int64_t>(0, s.modifiedNanoseconds)) + ' ' + hex16(s.hash) +
           '\n';
    out += "started " + std::to_string(std::max<int64_t>(0, header.started)) + '\n';
    out += "lines " + std::to_string(lines.size()) + '\n';
    for (const char* line : lines) appendText(out, line);
    // The hash covers every byte above, from the magic line through the last text, the same span
    // parseHeader hashes.
    out += "header " + hex16(hashOf(out)) + '\n';
    return out;
}

// Undoes change on a copy of the store's pointers and leaves the store as it is. Erased and
// replaced texts come from change.removed, so change must already have been made.
std::vector<const char*> linesBefore(const LineStore& store, const LineChange& change) {
    const auto all = store.all();
    std::vector<const char*> lines(all.begin(), all.end());
    const auto at = lines.begin() + change.at;
    switch (change.kind) {
        case LineChangeKind::kInsert:
            lines.erase(at, at + change.lines);
            break;
        case LineChangeKind::kErase: {
            std::vector<const char*> removed;
            removed.reserve(change.removed.size());
            for (const std::string& text : change.removed) removed.push_back(text.c_str());
            lines.insert(at, removed.begin(), removed.end());
            break;
        }
        case LineChangeKind::kReplace:
            *at = change.removed[0].c_str();
            break;
        case LineChangeKind::kMove: {
            // The moved lines are at change.to now: put them back at change.at.
            const auto to = lines.begin() + change.to;
            // Example: a b c d e after moving d from 3 to 1 reads a d b c e; rotating positions
            // 1..3 so that d follows b c gives a b c d e back. When to > at, the block at to is
            // rotated to the front instead.
            if (change.to < change.at)
                std::rotate(to, to + change.lines, lines.begin() + change.at + change.lines);
            else
                std::rotate(at, to, to + change.lines);
            break;
        }
    }
    return lines;
}

void appendJournalRecord(std::string& out, const LineChange& change) {
    // Only the bytes added here are hashed, so out may already hold the header and earlier
    // records. Example: erasure(3, 2) writes "e 3 2 3 0\n" and then its record line.
    const size_t start = out.size();
    // Written texts: the inserted lines for an insert, the one new text for a replace, and none
    // for an erase or a move. parseRecord expects exactly these counts.
    const int32_t texts = change.kind == LineChangeKind::kInsert    ? change.lines
                          : change.kind == LineChangeKind::kReplace ? 1
                                                                    : 0;
    out += kKindLetters[static_cast<int>(change.kind)];
    out += ' ' + std::to_string(change.at) + ' ' + std::to_string(change.lines) + ' ' +
           std::to_string(change.to) + ' ' + std::to_string(texts) + '\n';
    for (int32_t i = 0; i < texts; ++i) appendText(out, change.inserted[static_cast<size_t>(i)]);
    const uint64_t hash = hashOf(std::string_view(out).substr(start));
    out += "record " + hex16(hash) + '\n';
}

namespace {

// Ends the parse: the bytes are no journal, or damaged; what, at the reader's place.
bool unreadable(ParsedJournal& parsed, const Reader& r, const char* what) {
    parsed.status = ParsedJournal::Status::kUnreadable;
    parsed.error = std::string(what) + " at byte " + std::to_string(r.position());
    // Nothing of an unreadable journal is kept; damaged keeps the records read before it.
    parsed.text.clear();
    parsed.records.clear();
    return false;
}

// Ends the parse at a record that cannot be read: the records before it stand.
bool damaged(ParsedJournal& parsed, const Reader& r, const char* what) {
    parsed.status = ParsedJournal::Status::kDamaged;
    parsed.error = std::string(what) + " at byte " + std::to_string(r.position());
    return false;
}

// The header into parsed. False when the parse ends there, with parsed's status set.
bool parseHeader(Reader& r, ParsedJournal& parsed) {
    // Reads the fields straight through without checking each one, and judges the reader's state
    // once, after the header's hash.
    r.literal(kMagic);
    r.literal("path ");
    parsed.header.path = std::string(r.text());
    r.literal("file ");
    platform::FileStamp& s = parsed.header.stamp;
    s.device = r.number(' ');
    s.inode = r.number(' ');
    s.size = r.number(' ');
    // Masking the top bit keeps the value non-negative as an int64_t.
    s.modifiedSeconds = static_cast<int64_t>(r.number(' ') & INT64_MAX);
    s.modifiedNanoseconds = static_cast<int64_t>(r.number(' ') & INT64_MAX);
    s.hash = r.hexNumber();
    s.known = true;
    r.literal("started ");
    parsed.header.started = static_cast<int64_t>(r.number('\n') & INT64_MAX);
    r.literal("lines ");
    const uint64_t count = r.number('\n');
    // Checked before the loop, so a huge count cannot make parsed.text grow past an int32_t index.
    if (count > kMaxIndex) return unreadable(parsed, r, "too many lines");
    for (uint64_t i = 0; i < count && !r.failed(); ++i) parsed.text.push_back(r.text());
    const std::string_view headerBytes = r.since(0);
    r.literal("header ");
    const uint64_t headerHash = r.hexNumber();
    // Bad is tested before cut, so a header that differs anywhere is unreadable even if it also
    // ends early.
    if (r.bad()) return unreadable(parsed, r, "not a journal's header");
    if (r.cut()) {
        parsed.status = ParsedJournal::Status::kHeaderCut;
        parsed.text.clear();
        return false;
    }
    if (headerHash != hashOf(headerBytes)) return unreadable(parsed, r, "header damaged");
    parsed.wholeLength = r.position();
    return true;
}

// The next record onto parsed.records. False when the parse ends there, with
// parsed's status set.
bool parseRecord(Reader& r, ParsedJournal& parsed) {
    const size_t start = r.position();
    const char letter = r.letter();
    JournalRecord record{};
    const char* kind = std::find(std::begin(kKindLetters), std::end(kKindLetters), letter);
    // A letter that ran out is left for the cut check at the hash line; the range checks below are
    // skipped the same way.
    if (!r.failed() && kind == std::end(kKindLetters)) return damaged(parsed, r, "unknown record");
    record.kind = static_cast<LineChangeKind>(kind - kKindLetters);
    const uint64_t at = r.number(' ');
    const uint64_t lines = r.number(' ');
    const uint64_t to = r.number(' ');
    const uint64_t texts = r.number('\n');
    // A count of 0 lines is refused, so every record names at least one line.
    if (!r.failed() && (at > kMaxIndex || lines > kMaxIndex || to > kMaxIndex || lines < 1))
        return damaged(parsed, r, "record out of range");
    const uint64_t expected = record.kind == LineChangeKind::kInsert    ? lines
                              : record.kind == LineChangeKind::kReplace ? 1
                                                                        : 0;
    // The text count must be the one appendJournalRecord writes for the kind, and a replace names
    // exactly one line.
    if (!r.failed() &&
        (texts != expected || (record.kind == LineChangeKind::kReplace && lines != 1)))
        return damaged(parsed, r, "record malformed");
    for (uint64_t i = 0; i < texts && !r.failed(); ++i) record.texts.push_back(r.text());
    const std::string_view recordBytes = r.since(start);
    r.literal("record ");
    const uint64_t hash = r.hexNumber();
    if (r.bad()) return damaged(parsed, r, "record malformed");
    // A cut record ends the parse without an error. wholeLength stays at the end of the previous
    // record, so appending resumes before the fragment.
    if (r.cut()) {
        parsed.status = ParsedJournal::Status::kCutShort;
        return false;
    }
    if (hash != hashOf(recordBytes)) return damaged(parsed, r, "record damaged");
    record.at = static_cast<int32_t>(at);
    record.lines = static_cast<int32_t>(lines);
    record.to = static_cast<int32_t>(to);
    record.end = r.position();
    parsed.records.push_back(std::move(record));
    parsed.wholeLength = r.position();
    return true;
}

}  // namespace

ParsedJournal parseJournal(std::string_view bytes) {
    // A journal holds no NUL byte. Zeros at its end are room that reached the disk
    // before the bytes written into it (the machine stopped between the two): the
    // journal ends where they begin, cut short.
    const size_t written = bytes.find_last_not_of('\0') + 1;  // 0 for none
    const bool zeros = written < bytes.size();
    bytes = bytes.substr(0, written);
    ParsedJournal parsed;
    Reader r(bytes);
    if (!parseHeader(r, parsed)) return parsed;
    while (!r.atEnd())
        if (!parseRecord(r, parsed)) return parsed;
    // Zeros at the end mark the journal as cut even when every record before them was whole.
    parsed.status = zeros ? ParsedJournal::Status::kCutShort : ParsedJournal::Status::kWhole;
    return parsed;
}

// The texts are copied because the record's views point into the journal's bytes. removed stays
// empty until makeChange fills it.
LineChange changeOfRecord(const JournalRecord& record) {
    return {record.kind,
            record.at,
            record.lines,
            record.to,
            std::vector<std::string>(record.texts.begin(), record.texts.end()),
            {}};
}

// texts[0] of a replace is there for parsed records: parseRecord admits an "r" only with one text.
bool replayJournalRecord(LineStore& store, const JournalRecord& record) {
    switch (record.kind) {
        case LineChangeKind::kInsert:
            return store.insert(record.at, record.texts);
        case LineChangeKind::kErase:
            return store.erase(record.at, record.lines);
        case LineChangeKind::kReplace:
            return store.replace(record.at, record.texts[0]);
        case LineChangeKind::kMove:
            return store.move(record.at, record.lines, record.to);
    }
    return false;
}

int32_t journalRecordLine(const JournalRecord& record, int32_t count) {
    const int32_t line = record.kind == LineChangeKind::kMove ? record.to : record.at;
    // Clamped into 0 .. count - 1, and 0 for an empty store: an erase at 7 in a store of 5 lines
    // gives 4.
    return std::max(0, std::min(line, count - 1));
}

}  // namespace doc
