// A changed file saved with every step of the save failing in turn, as a real disk
// fails: the file is its old text or the new one, whole; the user is told why in a
// box, and told where the old text is when the file could not be put right; an
// edit is never dropped, and nothing is taken for saved that was not.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "doc_test_support.h"
#include "faulty_file_services.h"
#include "platform/dos_text_mode.h"
#include "platform/safe_save.h"
#include "save_answers.h"
#include "save_fault_cases.h"

namespace doc {

namespace {

using faults::Fault;
using faults::Outcome;
using faults::SaveCase;

const std::string kOld = "A\r\nB\r\nC";
const std::string kOlder = "an older backup";
const std::vector<std::string> kNewLines = {"Z", "B", "C", "D"};

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    return text;
}

class EveryEditFileSaveStep : public DocTest, public ::testing::WithParamInterface<SaveCase> {
  protected:
    Outcome attempt(const SaveCase& c, const std::vector<Fault>& faults) {
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        fs::remove_all(stateHome.path() / "morvante");
        std::optional<ScopedEnv> noState;
        if (c.noStateFolder) {
            writeBytes(dir.parent_path() / (dir.filename().string() + ".state"), "a file");
            noState.emplace("XDG_STATE_HOME", dir.string() + ".state");
        }
        platform::forgetDamagedFiles();  // each run is a new run of the program
        writeBytes(dir / "TNC.CTL", kOld);
        fs::permissions(dir / "TNC.CTL", fs::perms(0640));
        writeBytes(dir / "TNC.~TL", kOlder);
        if (c.hardLink) fs::create_hard_link(dir / "TNC.CTL", dir / "OTHER");
        noBackups = c.backups ? 0 : 1;
        anyFileSaved = 0;
        auto file = entryFor("TNC.CTL");
        EXPECT_EQ(file->loadLines(), 1);
        replaceLine(*file, 0, "Z");
        insertLine(*file, "D");

        // The journal's batch on disk now: the save's steps are the same in every run.
        file->syncJournal();
        answers.start();
        files.arm(faults);
        int result = -1;
        try {
            result = file->saveAndRelease();
        } catch (const platform::ScriptExhausted&) {
        }
        platform::removeLeftTemporaries();  // as the program ends, on the same disk
        files.disarm();
        platform::removeLeftTemporaries();  // none waits for the next run

        Outcome out{files.calls(), result == 1, {}};
        out.expect(answers.problem().empty(), answers.problem());
        if (result >= 0) check(c, faults, *file, result, out);
        if (c.noStateFolder) fs::remove(dir.string() + ".state");
        return out;
    }

    static void insertLine(EditFile& file, const char* text) {
        ASSERT_TRUE(file.insert(file.lines().count(), text));
    }

    void check(const SaveCase& c, const std::vector<Fault>& faults, const EditFile& file,
               int result, Outcome& out) {
        const std::string now = readBytes(dir / "TNC.CTL");
        const std::string wanted = joined(kNewLines);
        std::string box;
        if (result == 1) {
            out.expect(now == wanted, "taken for saved, but the file is not the new text");
            out.expect(anyFileSaved == 1, "saved, yet the exit status would say not");
            out.expect(!answers.saw("Error Write File"), "saved, yet an error was shown");
        } else {
            out.expect(now != wanted, "the new text is there, yet the save failed");
            out.expect(anyFileSaved == 0, "not saved, yet the exit status would say written");
            out.expect(file.modified == 1 && file.notLoaded == 0, "the edits were dropped");
            out.expect(linesOf(file) == kNewLines, "the edits changed");
            // The reason shown is the failure's own.
            bool reasonShown = false;
            for (const Fault& f : faults)
                reasonShown = reasonShown || answers.saw(" Error Write File TNC.CTL: " +
                                                         platform::fileErrorText(f.error) + " ");
            if (c.noStateFolder)
                reasonShown = reasonShown || answers.saw(" Error Write File TNC.CTL: " +
                                                         platform::fileErrorText(ENOTDIR) + " ");
            // Or the old text could be kept nowhere, said in a box, and the user said No.
            reasonShown = reasonShown || answers.saw("in place with no copy of its old text?");
            out.expect(reasonShown, "no box gives the reason");
            if (now != kOld) {
                out.expect(answers.saw(" The old text is in ", &box),
                           "the file is damaged and the user is not told where its old text is");
                const size_t at = box.find(" The old text is in ");
                if (at != std::string::npos) {
                    std::string path = box.substr(at + 20);
                    path = path.substr(0, path.rfind(' '));
                    out.expect(readBytes(path) == kOld, "the old text is not where the box says");
                }
            }
        }
        const std::string backup = readBytes(dir / "TNC.~TL");
        if (c.backups) {
            out.expect(backup == kOld || backup == kOlder, "the backup is neither old text");
            if (result == 1)
                out.expect(answers.saw("no backup made") == (backup != kOld),
                           "a backup not made is not said, or one made is said not made");
        } else {
            out.expect(backup == kOlder, "a backup was made with backups off");
        }
        if (c.hardLink)
            out.expect(readBytes(dir / "OTHER") == now, "the other name holds another text");

        // Nothing left behind but a copy of the old text the user was told of.
        if (out.unlinkStaysBroken(faults)) return;
        std::vector<std::string> expected{"TNC.CTL", "TNC.~TL"};
        if (c.hardLink) expected.insert(expected.begin(), "OTHER");
        out.expect(namesOf(dir) == expected, "files left in the folder");
        std::vector<std::string> copies = namesOf(stateHome.path() / "morvante");
        // The journal of the changes stays while they are not written, and goes with them.
        const bool journalLeft = std::erase_if(copies, [](const std::string& name) {
                                     return name.ends_with(".journal");
                                 }) > 0;
        out.expect(journalLeft == (result == 0 && !c.noStateFolder),
                   result == 0 ? "the journal of unwritten changes is gone"
                               : "a journal left for changes written");
        out.expect(copies.empty() || (copies.size() == 1 && answers.saw(copies[0])),
                   "files left in the state folder");
    }

    faults::FaultyFileServices files;
    answers::SaveAnswers answers{
        m(),
        {
            {"Save file TNC.CTL ? (Y or N)", {answers::kYes}},
            {"changed on disk since it was read. Overwrite?", {answers::kYes}},
            {"since it was read. Write it?", {answers::kYes}},
            {"is another file now, not the one read. Overwrite?", {answers::kYes}},
            {"in place with no copy of its old text?", {answers::kNo}},
            {"The state folder takes no file, and backups of", {answers::kEnter}},
            {"Neither the state folder nor the folder of", {answers::kEnter}},
            {" Error Write File ", {answers::kEnter}},
            {" The old text is in ", {answers::kEnter}},
            {"no backup made", {answers::kEnter}},
        }};
};

TEST_P(EveryEditFileSaveStep, FailsInTurn) {
    const SaveCase& c = GetParam();
    files.setRoot(dir.string());
    const faults::Coverage coverage = faults::forEveryFault(
        [&](const std::vector<Fault>& f) { return attempt(c, f); }, faults::SecondFaults::kNone);
    faults::printCoverage(std::string("EditFile: ") + c.what, coverage);
}

INSTANTIATE_TEST_SUITE_P(Saves, EveryEditFileSaveStep, ::testing::ValuesIn(faults::kSaveCases),
                         faults::NameFromWords());

}  // namespace

}  // namespace doc
