// The end of the program with a changed T-MAIL.CTL, every step of its save failing
// in turn as a real disk fails: Yes to the save, Yes once to trying again, then No.
// The file is its old text or the new one, whole; the user is told why; the exit
// status says whether it was written; its lines are in a copy when it was not; no
// temporary file is left once the program has ended.
#include <algorithm>
#include <string>
#include <vector>

#include "faulty_file_services.h"
#include "file_bytes.h"
#include "platform/dos_text_mode.h"
#include "platform/safe_save.h"
#include "save_answers.h"
#include "save_fault_cases.h"
#include "scenario.h"

using app::kExitFileNotWritten;
using app::kExitFileWritten;

using doc::EditFile;
using doc::fileTable;

namespace {

using faults::Fault;
using faults::Outcome;
using faults::SaveCase;
using namespace keys;
namespace fs = std::filesystem;

const std::string kOlder = "an older backup";
const std::vector<std::string> kOthers = {"MODEM.CTL", "ROUTE.CTL", "SECURITY.CTL"};

// The edit: a letter near the start and the last one made small, so that a write
// cut short holds neither the new text nor the old by chance.
void edit(std::string& secondLine, std::string& lastLine) {
    secondLine[0] = static_cast<char>(platform::asciiLower(secondLine[0]));
    lastLine.back() = static_cast<char>(platform::asciiLower(lastLine.back()));
}

// The copy a box names, whose path the box may have cut at the left ("..." and the
// end of the path): the file of the state folder that path ends in, or "".
fs::path namedCopy(const std::string& box, const fs::path& folder) {
    const std::string lead = " The old text is in ";
    const size_t at = box.find(lead);
    if (at == std::string::npos) return {};
    std::string path = box.substr(at + lead.size());
    path = path.substr(0, path.find(' '));
    if (path.rfind("...", 0) == 0) path.erase(0, 3);
    if (fs::exists(path)) return path;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string whole = e.path().string();
        if (whole.size() >= path.size() &&
            whole.compare(whole.size() - path.size(), path.size(), path) == 0)
            return e.path();
    }
    return {};
}

class EveryStepAtTheEnd : public Scenario, public ::testing::WithParamInterface<SaveCase> {
  protected:
    std::string newText() const {
        std::vector<std::string> lines = scenario::kMainLines;
        edit(lines[1], lines.back());
        return joined(lines);
    }

    Outcome attempt(const SaveCase& c, const std::vector<Fault>& faults) {
        for (const auto& e : fs::directory_iterator(dir())) fs::remove_all(e.path());
        fs::remove_all(scratch_.path() / "state");
        fs::remove(scratch_.path() / "other");
        if (c.noStateFolder) writeBytes(scratch_.path() / "state", "a file");
        writeLines("T-MAIL.CTL", scenario::kMainLines);
        writeLines("MODEM.CTL", {"Init ATZ", "Dial ATDP", "Speed 57600"});
        writeLines("SECURITY.CTL", {"2:5020/1 secret"});
        writeLines("ROUTE.CTL", {"Route 2:5020/1 2:*"});
        writeFile("T-MAIL.~TL", kOlder);
        if (c.hardLink) fs::create_hard_link(dir() / "T-MAIL.CTL", scratch_.path() / "other");
        const std::string old = readFile("T-MAIL.CTL");
        m().userScreen.clear();

        check([&] {
            EditFile& file = *fileTable[0];
            const int32_t last = file.lines().count() - 1;
            std::string second = file.lines()[1];
            std::string lastLine = file.lines()[last];
            edit(second, lastLine);
            ASSERT_TRUE(file.replace(1, second));
            ASSERT_TRUE(file.replace(last, lastLine));
            ASSERT_EQ(file.modified, 1);
            // The journal's batch on disk now: the save's steps are the same in every run.
            file.syncJournal();
            files.arm(faults);
        });
        key(kAltX);
        answers.start();
        const int status = c.backups ? run() : run({"/N"});
        files.disarm();
        platform::removeLeftTemporaries();  // none waits for the next run

        Outcome out{files.calls(), status == kExitFileWritten, {}};
        out.expect(answers.problem().empty(), answers.problem());
        checkEnd(c, faults, old, status, out);
        return out;
    }

    void checkEnd(const SaveCase& c, const std::vector<Fault>& faults, const std::string& old,
                  int status, Outcome& out) {
        const std::string now = readFile("T-MAIL.CTL");
        const std::string wanted = newText();
        out.expect(status == kExitFileWritten || status == kExitFileNotWritten,
                   "ended with status " + std::to_string(status));
        if (status == kExitFileWritten) {
            out.expect(now == wanted, "status 1, but the file is not the new text");
        } else {
            out.expect(now != wanted, "the new text is there, yet the status says not written");
            if (now != old)
                out.expect(answers.saw(" The old text is in "),
                           "the file is damaged and the user is not told where its old text is");
            // The lines are in a copy, or the user knows they are lost.
            if (answers.saw("its lines are in T-MAIL.CTL.save")) {
                out.expect(readFile("T-MAIL.CTL.save") == wanted, "the copy is not the lines");
                out.expect(
                    m().userScreen.find("its lines are in T-MAIL.CTL.save") != std::string::npos,
                    "the copy is not named after the end");
            } else {
                // Or the journal keeps them, for the next start to offer back.
                out.expect(answers.saw("no copy could be made: its changes are lost") ||
                               answers.saw("nor a copy: the next start offers its changes"),
                           "the lines went unsaid");
                out.expect(!exists("T-MAIL.CTL.save"), "a copy said not made is there");
            }
        }
        // Every box that names a copy of the old text names one that holds it.
        std::vector<std::string> named;
        for (const std::string& text : answers.shown()) {
            if (text.find(" The old text is in ") == std::string::npos) continue;
            const fs::path copy = namedCopy(text, stateFolder());
            out.expect(!copy.empty() && readBytes(copy) == old,
                       "the old text is not where the box says: " + text);
            if (copy.parent_path() == stateFolder()) named.push_back(copy.filename());
        }
        // Every save that failed said why, with the failure's own reason.
        bool failed = false;
        for (const std::string& text : answers.shown()) {
            if (text.find(" Error Write File T-MAIL.CTL: ") == std::string::npos) continue;
            failed = true;
            bool own = false;
            for (const Fault& f : faults)
                own = own ||
                      text.find(": " + platform::fileErrorText(f.error) + " ") != std::string::npos;
            // Without a state folder the old text has nowhere to be kept: that is a
            // reason too.
            own = own || (c.noStateFolder && text.find(": " + platform::fileErrorText(ENOTDIR) +
                                                       " ") != std::string::npos);
            out.expect(own, "a reason not the failure's: " + text);
        }
        // Or the old text could be kept nowhere, said in a box, and the user said No.
        failed = failed || answers.saw("in place with no copy of its old text?");
        out.expect(failed || status == kExitFileWritten, "not written, and no box said why");

        const std::string backup = readFile("T-MAIL.~TL");
        if (c.backups) {
            out.expect(backup == old || backup == kOlder, "the backup is neither old text");
            if (status == kExitFileWritten)
                out.expect(answers.saw("no backup made") == (backup != old),
                           "a backup not made is not said, or one made is said not made");
        } else {
            out.expect(backup == kOlder, "a backup was made with /N");
        }
        if (c.hardLink)
            out.expect(readBytes(scratch_.path() / "other") == now,
                       "the other name holds another text");
        for (const std::string& name : kOthers)
            out.expect(exists(name) && !exists(name + ".save"), "another file touched: " + name);
        // Started with /N, the settings keep it: the whole settings file, or none
        // when a fault stopped its save.
        if (exists("MORVANTE.CFG"))
            out.expect(!c.backups && readFile("MORVANTE.CFG").size() == 285,
                       "a settings file not asked for, or not whole");

        // Nothing left but the files, the backup, the copy of the lines and a copy of
        // the old text the user was told of.
        if (out.unlinkStaysBroken(faults)) return;
        std::vector<std::string> expected = {"MODEM.CTL", "ROUTE.CTL", "SECURITY.CTL", "T-MAIL.CTL",
                                             "T-MAIL.~TL"};
        for (const char* name : {"T-MAIL.CTL.save", "MORVANTE.CFG"})
            if (exists(name)) expected.push_back(name);
        std::sort(expected.begin(), expected.end());
        out.expect(namesOf(dir()) == expected, "files left in the folder");
        std::sort(named.begin(), named.end());
        named.erase(std::unique(named.begin(), named.end()), named.end());
        std::vector<std::string> left = namesOf(stateFolder());
        // A journal goes once its changes are saved; it stays for changes that were
        // not written (a copy of them made or not), for the next start to offer back.
        const bool journalLeft = std::erase_if(left, [](const std::string& name) {
                                     return name.ends_with(".journal");
                                 }) > 0;
        out.expect(!journalLeft || readFile("T-MAIL.CTL") != newText(),
                   "a journal left for changes saved");
        out.expect(left == named, "files left in the state folder that no box named");
    }

    fs::path stateFolder() const { return scratch_.path() / "state" / "morvante"; }

    faults::FaultyFileServices files;
    answers::SaveAnswers answers{
        m(),
        {
            {"Save file T-MAIL.CTL ? (Y or N)", {answers::kYes}},
            {"changed on disk since it was read. Overwrite?", {answers::kYes}},
            {"since it was read. Write it?", {answers::kYes}},
            {"is another file now, not the one read. Overwrite?", {answers::kYes}},
            {"in place with no copy of its old text?", {answers::kNo}},
            {"The state folder takes no file, and backups of", {answers::kEnter}},
            {"Neither the state folder nor the folder of", {answers::kEnter}},
            {" Error Write File ", {answers::kEnter}},
            {" The old text is in ", {answers::kEnter}},
            {"no backup made", {answers::kEnter}},
            {"was not written. Try again? (Y or N)", {answers::kYes, answers::kNo}},
            {"was not written; its lines are in", {answers::kEnter}},
            {"was not written, and no copy could be made", {answers::kEnter}},
            {"was not written, nor a copy: the next start offers", {answers::kEnter}},
        }};
};

TEST_P(EveryStepAtTheEnd, FailsInTurn) {
    const SaveCase& c = GetParam();
    files.setRoot(scratch_.path().string());
    const faults::Coverage coverage = faults::forEveryFault(
        [&](const std::vector<Fault>& f) { return attempt(c, f); }, faults::SecondFaults::kNone);
    faults::printCoverage(std::string("the end of the program: ") + c.what, coverage);
}

INSTANTIATE_TEST_SUITE_P(Saves, EveryStepAtTheEnd, ::testing::ValuesIn(faults::kSaveCases),
                         faults::NameFromWords());

// The number of the nth call of service on a name ending in name, in a run with
// the faults given.
size_t stepOf(const std::vector<faults::Call>& calls, faults::Service service,
              const std::string& name, int nth = 1) {
    for (size_t i = 0; i < calls.size(); ++i) {
        const std::string& p = calls[i].path;
        if (calls[i].service == service && p.size() >= name.size() &&
            p.compare(p.size() - name.size(), name.size(), name) == 0 && --nth == 0)
            return i + 1;
    }
    ADD_FAILURE() << "no such call: " << faults::nameOf(service) << " " << name;
    return 0;
}

// The first save at the end fills the disk part-way through the file written in
// place and cannot put its old bytes back; the disk mended, Yes to trying again
// saves it. The backup then made is the old text, not the bytes the failure left.
TEST_F(EveryStepAtTheEnd, TriedAgainAfterTheFileWasLeftDamagedTheBackupIsTheOldText) {
    files.setRoot(scratch_.path().string());
    for (const SaveCase& c : faults::kSaveCases) {
        if (!c.hardLink) continue;
        SCOPED_TRACE(c.what);
        const Outcome base = attempt(c, {});
        const Fault full{stepOf(base.calls, faults::Service::kWrite, "fido/T-MAIL.CTL"), ENOSPC};
        const Outcome cut = attempt(c, {full});
        const Fault putBack{stepOf(cut.calls, faults::Service::kLseek, "fido/T-MAIL.CTL", 2), EIO};
        const Outcome out = attempt(c, {full, putBack});
        EXPECT_TRUE(answers.saw(" The old text is in ")) << "the first save left the file whole";
        EXPECT_TRUE(out.saved);
        for (const std::string& problem : out.problems) ADD_FAILURE() << problem;
    }
}

}  // namespace
