// The whole program in a pseudo-terminal of 80 x 25 on a large T-MAIL.CTL: the
// latency of a change, an undo and a redo against that of a bar move (Down) in the
// same run, with the journal and without it (its state folder made impossible, so
// the editor keeps none), the peak memory afterwards, and a recovery after SIGKILL.
// bench/journal_keys.sh generates the file and runs this.
//
// Usage: journal_keys MORVANTE FOLDER [RUNS [CHANGES]]
//   FOLDER holds the T-MAIL.CTL; it is copied afresh for every run.
//
// A run: T-MAIL.CTL opened at its first line, one change there (untimed: without a
// journal it brings the box that says so, which a key closes), then CHANGES times
// Down and Space (each line below commented out or back in), CHANGES times Ctrl-Z,
// CHANGES times Ctrl-Y, each key timed from its write to the last byte of its
// answer (nothing more for 3 ms), as compare_editors times a Down. With the
// journal, the run then waits 1.5 s (the journal's batches are synced within a
// second), kills the program with SIGKILL and starts it again: the time from the
// start to the recovery question (the start reads T-MAIL.CTL and its journal), and
// from Y to the file list (every record replayed, with its undo step).
// When nano is installed its peak memory with the same file loaded is taken too.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pty_child.h"

namespace fs = std::filesystem;

namespace {

const char kDown[] = "\x1bOB";
const char kSpace[] = " ";
const char kCtrlZ[] = "\x1a";
const char kCtrlY[] = "\x19";

struct KeyTimes {
    std::vector<double> ms;
    std::vector<double> bytes;
};

struct Run {
    KeyTimes down, change, undo, redo;
    double peakMiB = 0;
    double toQuestionMs = 0;      // with the journal: start to the recovery question
    double replayMs = 0;          // Y to the file list, the changes replayed
    double recoveredPeakMiB = 0;  // peak memory once they are
    bool recovered = false;
};

// One key, timed from its write to the last byte of the answer.
void timeKey(PtyChild& child, const char* key, KeyTimes& into) {
    Clock::time_point last;
    const Clock::time_point sent = Clock::now();
    child.send(key);
    const long long n = child.readUntilQuiet(3, 2000, true, last);
    into.ms.push_back(n > 0 ? msSince(sent, last) : 2000);
    into.bytes.push_back(static_cast<double>(n));
}

// Waits for text after sending key; false when it never came.
bool keyUntil(PtyChild& child, const std::string& key, const std::string& text, double* ms) {
    Clock::time_point at;
    const Clock::time_point sent = Clock::now();
    child.send(key);
    if (!child.readUntilText(text, 15000, at)) return false;
    if (ms) *ms = msSince(sent, at);
    return true;
}

void settle(PtyChild& child) {
    Clock::time_point last;
    child.readUntilQuiet(300, 5000, false, last);
}

// The program started on folder; its file list drawn.
bool started(PtyChild& child) {
    Clock::time_point at;
    if (!child.readUntilText("Enter-Edit File", 15000, at)) return false;
    settle(child);
    return true;
}

bool measure(const std::string& program, const std::string& folder, const std::string& home,
             const std::string& state, bool journal, int changes, Run& r) {
    const std::vector<std::string> env = {"XDG_STATE_HOME=" + state};
    {
        PtyChild child({program}, folder, home, env);
        if (!started(child)) {
            std::fprintf(stderr, "journal_keys: no file list\n");
            return false;
        }
        // Enter on T-MAIL.CTL brings its section menu; Enter on "Begin of File" the
        // first line.
        if (!keyUntil(child, "\r", "Begin of File", nullptr)) return false;
        settle(child);
        child.send("\r");
        settle(child);
        if (journal) {
            child.send(kSpace);
        } else if (!keyUntil(child, kSpace, "no journal of changes is kept", nullptr)) {
            std::fprintf(stderr, "journal_keys: no word that the journal is not kept\n");
            return false;
        } else {
            settle(child);
            child.send(kSpace);  // closes the box
        }
        settle(child);
        for (int i = 0; i < changes; ++i) {
            timeKey(child, kDown, r.down);
            timeKey(child, kSpace, r.change);
        }
        for (int i = 0; i < changes; ++i) timeKey(child, kCtrlZ, r.undo);
        for (int i = 0; i < changes; ++i) timeKey(child, kCtrlY, r.redo);
        settle(child);
        r.peakMiB = child.peakMiB();
        if (!child.alive()) return false;
        if (!journal) return true;
        usleep(1500 * 1000);
        child.killNow();
    }
    // The start loads T-MAIL.CTL to gather the set-up's files, and asks there.
    PtyChild again({program}, folder, home, env);
    Clock::time_point at;
    if (!again.readUntilText("Restore them? (Y or N)", 15000, at)) {
        std::fprintf(stderr, "journal_keys: no recovery question after the kill\n");
        return false;
    }
    r.toQuestionMs = msSince(again.started(), at);
    settle(again);
    if (!keyUntil(again, "Y", "Enter-Edit File", &r.replayMs)) {
        std::fprintf(stderr, "journal_keys: no file list after Y\n");
        return false;
    }
    settle(again);
    r.recoveredPeakMiB = again.peakMiB();
    r.recovered = again.alive();
    return r.recovered;
}

double nanoPeakMiB(const std::string& folder, const std::string& home) {
    PtyChild nano({"nano", "T-MAIL.CTL"}, folder, home);
    Clock::time_point last;
    if (nano.readUntilQuiet(500, 15000, true, last) <= 0) return 0;
    return nano.peakMiB();
}

bool installed(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t from = 0;
    for (;;) {
        const size_t colon = dirs.find(':', from);
        const std::string dir = dirs.substr(from, colon - from);
        if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (colon == std::string::npos) return false;
        from = colon + 1;
    }
}

void freshCopy(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::remove_all(to, error);
    fs::copy(from, to, fs::copy_options::recursive, error);
}

// The median and the 90th percentile of a key's latency, and its median bytes.
void printKey(const std::vector<Run>& runs, KeyTimes Run::*key) {
    std::vector<double> all;
    std::vector<double> bytes;
    std::vector<double> perRun;
    for (const Run& r : runs) {
        const KeyTimes& k = r.*key;
        all.insert(all.end(), k.ms.begin(), k.ms.end());
        bytes.insert(bytes.end(), k.bytes.begin(), k.bytes.end());
        perRun.push_back(median(k.ms));
    }
    std::sort(all.begin(), all.end());
    const double p90 = all.empty() ? 0 : all[all.size() * 9 / 10];
    std::printf(" %.2f ms (p90 %.2f, %.0f B) |", median(perRun), p90, median(bytes));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s MORVANTE FOLDER [RUNS [CHANGES]]\n", argv[0]);
        return 2;
    }
    const std::string program = fs::absolute(argv[1]).string();
    const fs::path setUp = argv[2];
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    const int changes = argc > 4 ? std::atoi(argv[4]) : 1000;
    char scratchTemplate[] = "/tmp/journal-keys-XXXXXX";
    if (!mkdtemp(scratchTemplate)) return 2;
    const fs::path scratch = scratchTemplate;
    const fs::path folder = scratch / "set-up";
    const fs::path home = scratch / "home";

    std::vector<Run> withJournal, withoutJournal;
    std::vector<double> nano;
    bool failed = false;
    // The two kinds of run take turns, so that a busy moment of the machine does not
    // fall on one kind alone.
    for (int i = 0; i < runs; ++i) {
        for (const bool journal : {true, false}) {
            std::error_code error;
            freshCopy(setUp, folder);
            fs::remove_all(home, error);
            fs::create_directories(home);
            const fs::path state = scratch / "state";
            fs::remove_all(state, error);
            // A file where the state folder's parent must be: no journal can be kept.
            if (!journal) std::ofstream(state) << "not a folder";
            Run r;
            if (measure(program, folder.string(), home.string(), state.string(), journal, changes,
                        r)) {
                (journal ? withJournal : withoutJournal).push_back(r);
            } else {
                std::fprintf(stderr, "journal_keys: run %d %s the journal did not complete\n",
                             i + 1, journal ? "with" : "without");
                failed = true;
            }
        }
        if (installed("nano")) {
            freshCopy(setUp, folder);
            nano.push_back(nanoPeakMiB(folder.string(), home.string()));
        }
    }

    std::printf(
        "| journal | Down (bar move) | change (Space) | undo (Ctrl-Z) | redo (Ctrl-Y) | peak "
        "memory "
        "| start to the recovery question | Y to the file list | peak memory recovered |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (const bool journal : {true, false}) {
        const std::vector<Run>& rs = journal ? withJournal : withoutJournal;
        if (rs.empty()) continue;
        std::printf("| %s |", journal ? "kept" : "none");
        printKey(rs, &Run::down);
        printKey(rs, &Run::change);
        printKey(rs, &Run::undo);
        printKey(rs, &Run::redo);
        std::vector<double> peak, question, replay, recoveredPeak;
        for (const Run& r : rs) {
            peak.push_back(r.peakMiB);
            recoveredPeak.push_back(r.recoveredPeakMiB);
            question.push_back(r.toQuestionMs);
            replay.push_back(r.replayMs);
        }
        if (journal)
            std::printf(" %.1f MiB | %.0f ms | %.0f ms | %.1f MiB |\n", median(peak),
                        median(question), median(replay), median(recoveredPeak));
        else
            std::printf(" %.1f MiB | | | |\n", median(peak));
    }
    if (!nano.empty())
        std::printf("\nnano with the same file loaded: peak memory %.1f MiB (median of %zu)\n",
                    median(nano), nano.size());
    std::printf(
        "\n%d changes, undos and redos a run; medians of %d runs each (p90 over all keys)\n",
        changes, runs);
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return failed ? 1 : 0;
}
