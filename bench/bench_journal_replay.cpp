// The journal of 1,000 changes to a 16,000-line T-MAIL.CTL, as a start after a kill
// finds it: read from the state folder, parsed, and every record replayed into the
// file's lines with the undo history recording them, as the recovery's Y does.
// The journal is written first by the program's own journal writer (its thread,
// its batches, synced). The changes are the editor's: a line commented out or back
// in (Space), a line doubled (Ins), a line deleted (Del), a block of five lines
// pasted (Shift-F4). Target: well under a second; the figure is the median of the
// runs. Set TMPDIR to put the journal on another disk.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "doc/document.h"
#include "doc/journal_format.h"
#include "doc/line_store.h"
#include "large_tmail.h"
#include "platform/dos_text_mode.h"
#include "platform/journal_file.h"
#include "run_figures.h"

using doc::appendJournalRecord;
using doc::changeOfRecord;
using doc::Document;
using doc::DocumentObserver;
using doc::JournalHeader;
using doc::journalHeaderText;
using doc::JournalRecord;
using doc::LineChange;
using doc::linesBefore;
using doc::LineStore;
using doc::ParsedJournal;
using doc::parseJournal;

namespace fs = std::filesystem;

namespace {

constexpr int kLines = 16000;
constexpr int kChanges = 1000;
constexpr int kRuns = 21;
constexpr double kTargetMs = 1000.0;

// The lines as bench/compare_editors.sh generates T-MAIL.CTL.
std::vector<std::string> generatedLines() {
    std::vector<std::string> lines;
    lines.reserve(kLines);
    for (int n = 0; n < kLines; ++n) lines.push_back(bench::largeTmailLine(n));
    return lines;
}

// The lines as read from the file: nothing to undo.
bool fill(Document& document, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    bytes.pop_back();
    bytes.pop_back();
    platform::TextReader reader;
    reader.openBytes(bytes);
    return static_cast<bool>(document.read(reader));
}

// The document's changes as it journals them: a header with the text before the
// first, then one record each.
class Journaller : public DocumentObserver {
  public:
    Journaller(platform::JournalFile& journal, const Document& document)
        : journal_(journal), document_(document) {}
    void linesChanged(const LineChange& change) override {
        std::string bytes;
        if (!begun_) {
            JournalHeader header{"/bench/T-MAIL.CTL", {}, 0};
            bytes = journalHeaderText(header, linesBefore(document_.lines(), change));
            begun_ = true;
        }
        appendJournalRecord(bytes, change);
        journal_.append(bytes);
    }

  private:
    platform::JournalFile& journal_;
    const Document& document_;
    bool begun_ = false;
};

// The editor's changes, spread over the file as a user's are over a day's work.
bool makeChanges(Document& document) {
    const LineStore& store = document.lines();
    for (int i = 0; i < kChanges; ++i) {
        const int32_t at = (i * 15) % (store.count() - 10);
        const std::string_view line = store[at];
        bool done = false;
        switch (i % 5) {
            case 0:
            case 1:
                done = !line.empty() && line[0] == ';'
                           ? document.replace(at, line.substr(1))
                           : document.replace(at, ";" + std::string(line));
                break;
            case 2:
                done = document.insert(at, std::string(line));
                break;
            case 3:
                done = document.erase(at);
                break;
            default: {
                const std::vector<std::string> block = {store[at + 1], store[at + 2], store[at + 3],
                                                        store[at + 4], store[at + 5]};
                const std::vector<std::string_view> views(block.begin(), block.end());
                done = document.insert(at, views);
                break;
            }
        }
        if (!done) return false;
    }
    return true;
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

bool sameText(const LineStore& a, const LineStore& b) {
    if (a.count() != b.count()) return false;
    for (int32_t i = 0; i < a.count(); ++i)
        if (std::string_view(a[i]) != std::string_view(b[i])) return false;
    return true;
}

}  // namespace

int main() {
    const fs::path folder =
        fs::temp_directory_path() / ("bench-journal-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "T-MAIL.CTL.journal").string();
    const std::vector<std::string> original = generatedLines();

    // The journal, written as the editor writes it.
    Document edited;
    platform::JournalFile journal;
    Journaller journaller(journal, edited);
    if (!fill(edited, original) || !journal.create(path)) {
        std::fprintf(stderr, "bench_journal_replay: cannot set up in %s\n", folder.c_str());
        return 1;
    }
    edited.watch(&journaller);
    if (!makeChanges(edited)) {
        std::fprintf(stderr, "bench_journal_replay: a change was refused\n");
        return 1;
    }
    journal.close();
    const auto journalBytes = fs::file_size(path);

    std::vector<double> readMs, parseMs, replayMs, wholeMs;
    size_t records = 0;
    for (int run = 0; run < kRuns; ++run) {
        Document file;
        if (!fill(file, original)) return 1;

        const auto start = std::chrono::steady_clock::now();
        const platform::JournalRead journal = platform::readJournal(path);
        if (journal.found != platform::JournalRead::Found::kJournal) {
            std::fprintf(stderr, "bench_journal_replay: cannot read %s\n", path.c_str());
            return 1;
        }
        const double read = msSince(start);
        const ParsedJournal parsed = parseJournal(journal.bytes);
        const double parse = msSince(start) - read;
        for (const JournalRecord& record : parsed.records) {
            if (!file.apply(changeOfRecord(record))) {
                std::fprintf(stderr, "bench_journal_replay: a record does not fit\n");
                return 1;
            }
            file.commandDone();
        }
        const double whole = msSince(start);
        readMs.push_back(read);
        parseMs.push_back(parse);
        replayMs.push_back(whole - read - parse);
        wholeMs.push_back(whole);
        records = parsed.records.size();
        if (parsed.status != ParsedJournal::Status::kWhole ||
            !sameText(file.lines(), edited.lines()) || file.history().stepsDone() != records) {
            std::fprintf(stderr,
                         "bench_journal_replay: the replay does not give the edited text\n");
            return 1;
        }
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);

    const Spread<double> whole = spreadOf(wholeMs);
    const double m = whole.median;
    std::printf(
        "bench_journal_replay: %zu records (%ju bytes) over %d lines: read %.2f ms, parse %.2f ms, "
        "replay with undo %.2f ms; whole median %.2f ms (best %.2f, worst %.2f) of %d runs; "
        "target < %.0f ms: %s\n",
        records, static_cast<uintmax_t>(journalBytes), kLines, spreadOf(readMs).median,
        spreadOf(parseMs).median, spreadOf(replayMs).median, m, whole.best, whole.worst, kRuns,
        kTargetMs, m < kTargetMs ? "met" : "MISSED");
    return m < kTargetMs ? 0 : 1;
}
