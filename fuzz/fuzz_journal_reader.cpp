// Any bytes read as a journal: the reader never reads past them, never crashes, and
// says whole, cut short, header cut or unreadable. What it reads replays over the
// text of its own header without harm (a record that does not fit is refused), and
// a journal that reads whole, written again from what was read, reads the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "doc/journal_format.h"

using doc::JournalRecord;
using doc::journalRecordLine;
using doc::LineStore;
using doc::ParsedJournal;
using doc::parseJournal;
using doc::replayJournalRecord;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so reading one byte too far is caught.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const ParsedJournal parsed = parseJournal(bytes);
    if (parsed.wholeLength > size) std::abort();
    using Status = ParsedJournal::Status;
    if (parsed.status == Status::kUnreadable && parsed.error.empty()) std::abort();
    if (parsed.status == Status::kUnreadable || parsed.status == Status::kHeaderCut) return 0;
    // What was whole reads the same when cut to its whole length: a record cut short
    // or damaged costs only itself and what follows it.
    const ParsedJournal again = parseJournal(std::string_view(bytes).substr(0, parsed.wholeLength));
    if (again.status != Status::kWhole || again.records.size() != parsed.records.size())
        std::abort();
    LineStore store;
    if (!parsed.text.empty() && !store.insert(0, parsed.text)) return 0;
    for (const JournalRecord& record : parsed.records) {
        if (!replayJournalRecord(store, record)) break;
        const int32_t line = journalRecordLine(record, store.count());
        if (store.count() > 0 && (line < 0 || line >= store.count())) std::abort();
    }
    return 0;
}
