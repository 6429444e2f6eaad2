// Every state a crash (a power cut) can leave the disk in while a changed file is
// saved, or while its journal is written, recovers: the file holds its old text or
// its new one, whole, or the next start offers the changes from the journal. The
// states are built by crash_file_system.h from the calls the real save makes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "crash_file_system.h"
#include "doc/journal_format.h"
#include "doc/line_files.h"
#include "doc_test_support.h"
#include "faulty_file_services.h"
#include "platform/dos_text_mode.h"
#include "save_answers.h"

namespace doc {

namespace {

const std::string kOld = "A\r\nB\r\nC";
const std::string kNew = "Z\r\nB\r\nC\r\nD";
const std::string kOlder = "an older backup";

std::vector<std::string> linesOfBytes(std::string_view bytes) {
    platform::TextReader reader;
    reader.openBytes(bytes);
    LineStore store;
    readText(store, reader);
    const auto all = store.all();
    return std::vector<std::string>(all.begin(), all.end());
}

uint64_t hashOf(const std::string& bytes) {
    platform::ContentHash hash;
    hash.add(bytes.data(), bytes.size());
    return hash.value();
}

// The text the journal's changes give, as the next start makes it: over the file as
// it is when the journal was begun on it, otherwise over the text the journal keeps
// (its changes then go to a copy beside the file). "" in problem when it gives one.
std::vector<std::string> journalText(const std::string& journal, const std::string& file,
                                     size_t& records, std::string& problem) {
    const ParsedJournal parsed = parseJournal(journal);
    records = parsed.records.size();
    if (parsed.status == ParsedJournal::Status::kUnreadable ||
        parsed.status == ParsedJournal::Status::kHeaderCut) {
        problem = "the journal is set aside: " + parsed.error;
        return {};
    }
    const bool fits =
        parsed.header.stamp.size == file.size() && parsed.header.stamp.hash == hashOf(file);
    LineStore text;
    if (fits) {
        for (const std::string& line : linesOfBytes(file)) text.insert(text.count(), line);
    } else if (!parsed.text.empty()) {
        text.insert(0, parsed.text);
    }
    for (const JournalRecord& record : parsed.records) {
        if (!replayJournalRecord(text, record)) {
            problem = "the journal does not fit the text";
            return {};
        }
    }
    const auto all = text.all();
    return std::vector<std::string>(all.begin(), all.end());
}

void report(const std::string& what, const crash::Tally& tally) {
    std::cout << "[ crashes  ] " << what << ": " << tally.calls << " calls, " << tally.states
              << " states, " << tally.distinct << " unlike\n";
    for (const std::string& failure : tally.failures) ADD_FAILURE() << what << ": " << failure;
}

struct SaveKind {
    const char* what;
    bool hardLink;      // the file has another name: it is written in place
    bool symbolicLink;  // TNC.CTL is a link to real/TNC.CTL
};

const SaveKind kSaveKinds[] = {
    {"renamed into place", false, false},
    {"in place", true, false},
    {"through a symbolic link", false, true},
};

class EveryCrashOfASave : public DocTest, public ::testing::WithParamInterface<SaveKind> {
  protected:
    // The next start after the crash: "" when it recovers.
    std::string nextStart(const crash::Disk& disk, const std::string& journal) const {
        const crash::Node* file = disk.file((dir / "TNC.CTL").string());
        if (!file) return "the file is gone";
        if (file->bytes == kOld || file->bytes == kNew) return "";
        const crash::Node* kept = disk.file(journal);
        if (!kept) return "the file is damaged and no journal is left";
        size_t records = 0;
        std::string problem;
        const auto text = journalText(kept->bytes, file->bytes, records, problem);
        if (!problem.empty()) return "the file is damaged and " + problem;
        if (text != linesOfBytes(kNew)) return "the file is damaged and the journal lacks changes";
        return "";
    }

    answers::SaveAnswers answers{m(),
                                 {
                                     {"Save file TNC.CTL ? (Y or N)", {answers::kYes}},
                                 }};
};

TEST_P(EveryCrashOfASave, LeavesTheOldTextTheNewOrTheJournal) {
    const SaveKind& k = GetParam();
    const fs::path real = k.symbolicLink ? dir / "real" / "TNC.CTL" : dir / "TNC.CTL";
    fs::create_directories(real.parent_path());
    writeBytes(real, kOld);
    if (k.symbolicLink) fs::create_symlink("real/TNC.CTL", dir / "TNC.CTL");
    if (k.hardLink) fs::create_hard_link(real, dir / "OTHER");
    writeBytes(dir / "TNC.~TL", kOlder);

    crash::CrashRecorder disk({dir.string(), stateHome.path().string()});
    auto file = entryFor("TNC.CTL");
    ASSERT_EQ(file->loadLines(), 1);
    replaceLine(*file, 0, "Z");
    ASSERT_TRUE(file->insert(file->lines().count(), "D"));
    const std::string journal = file->journalPath();
    ASSERT_FALSE(journal.empty());

    answers.start();
    disk.start();
    EXPECT_EQ(file->saveAndRelease(), 1);
    disk.stop();
    ASSERT_EQ(readBytes(real), kNew);
    ASSERT_EQ(disk.after().file(real.string())->bytes, kNew) << "the record misses calls";
    // The save took the way this kind is about: in place, the file keeps its node.
    const bool sameNode =
        disk.after().names.at(real.string()) == disk.before().names.at(real.string());
    EXPECT_EQ(sameNode, k.hardLink);

    report(k.what, disk.forEveryCrash([&](const crash::Disk& state, size_t) {
        return nextStart(state, journal);
    }));
}

INSTANTIATE_TEST_SUITE_P(Saves, EveryCrashOfASave, ::testing::ValuesIn(kSaveKinds),
                         faults::NameFromWords());

// The journal written change by change, each synced as its batch would be: a crash
// anywhere leaves the file as it was, and a journal that gives back every change
// synced before the crash, and no text that was never there.
class EveryCrashOfTheJournal : public DocTest {};

TEST_F(EveryCrashOfTheJournal, OffersEveryChangeSyncedBeforeIt) {
    writeBytes(dir / "TNC.CTL", kOld);
    crash::CrashRecorder disk({dir.string(), stateHome.path().string()});
    auto file = entryFor("TNC.CTL");
    ASSERT_EQ(file->loadLines(), 1);
    const std::string journal = file->journalPath();

    // One change of each kind the document makes.
    const std::vector<std::function<bool(Document&)>> changes = {
        [](Document& s) { return s.replace(0, "Z"); },
        [](Document& s) { return s.insert(1, "a longer line put in between"); },
        [](Document& s) { return s.move(0, 1, 2); },
        [](Document& s) { return s.erase(3); },
        [](Document& s) { return s.insert(0, "last"); },
    };
    std::vector<std::vector<std::string>> texts{linesOf(*file)};
    disk.start();
    for (const auto& change : changes) {
        ASSERT_TRUE(change(*file));
        texts.push_back(linesOf(*file));
        file->syncJournal();
        disk.mark("synced");
    }
    disk.stop();

    const auto check = [&](const crash::Disk& state, size_t synced) -> std::string {
        const crash::Node* f = state.file((dir / "TNC.CTL").string());
        if (!f || f->bytes != kOld) return "the file changed";
        const crash::Node* kept = state.file(journal);
        if (!kept) return synced == 0 ? "" : "the journal is gone";
        size_t records = 0;
        std::string problem;
        const auto text = journalText(kept->bytes, f->bytes, records, problem);
        if (!problem.empty()) return synced == 0 ? "" : problem;
        if (records < synced)
            return std::to_string(synced) + " changes synced, " + std::to_string(records) +
                   " given back";
        if (records >= texts.size() || text != texts[records])
            return "the journal gives a text that never was";
        return "";
    };
    report("the journal's writes", disk.forEveryCrash(check));
}

}  // namespace

}  // namespace doc
