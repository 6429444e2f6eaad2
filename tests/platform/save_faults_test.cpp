// Every step of a save made to fail in turn, with each error a real system gives
// there, once or for good: the file is its old bytes or the new text, whole (or,
// written in place and beyond repair, its old text is in a copy the caller is
// given); the backup is the old bytes or as it was; a failure gives its reason and
// nothing is called saved that was not; no temporary file is left.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "dos_files_fixture.h"
#include "faulty_file_services.h"

using namespace platform;
using faults::Fault;
using faults::Outcome;

namespace {

const std::string kOld = "old line 1\r\nold line 2\r\nold line 3";
const std::string kOlder = "an older backup";
const std::vector<std::string> kLongLines = {"new line 1", "new line 2", "new line 3",
                                             "new line 4"};
const std::vector<std::string> kShortLines = {"new"};
const std::string kBinary("settings\0\x01\x02", 11);

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    return text;
}

enum class Way {
    kText,     // saveTextFile: a document
    kNewFile,  // saveNewTextFile: an emergency copy
    kBytes,    // saveFileBytes: the settings file
};

struct SaveKind {
    const char* what;
    Way way = Way::kText;
    const char* name = "TNC.CTL";
    bool existed = true;         // the file is there before the save
    bool backup = false;         // a backup is asked for (TNC.~TL, an older one there)
    bool hardLink = false;       // a second name elsewhere: written in place
    bool symlink = false;        // the name is a link to real/NAME
    bool noStateFolder = false;  // a file stands where the state folder must be
    bool shorter = false;        // the new text is shorter than the old
};

// A failing case names its kind of save.
void PrintTo(const SaveKind& k, std::ostream* os) {
    *os << k.what;
}

const SaveKind kKinds[] = {
    {.what = "renamed into place, with a backup", .backup = true},
    {.what = "renamed into place, no backup"},
    {.what = "renamed into place, shorter, with a backup", .backup = true, .shorter = true},
    {.what = "through a symbolic link, with a backup", .backup = true, .symlink = true},
    {.what = "a file not there before, backup asked", .existed = false, .backup = true},
    {.what = "in place, with a backup", .backup = true, .hardLink = true},
    {.what = "in place, no backup", .hardLink = true},
    {.what = "in place, shorter, no backup", .hardLink = true, .shorter = true},
    {.what = "in place without a state folder, with a backup",
     .backup = true,
     .hardLink = true,
     .noStateFolder = true},
    {.what = "an emergency copy", .way = Way::kNewFile, .name = "TNC.CTL.save", .existed = false},
    {.what = "the settings file", .way = Way::kBytes, .name = "MORVANTE.CFG"},
};

class SaveFaultsTest : public DosFilesTest {
  protected:
    // The tree as each run finds it.
    void lay(const SaveKind& k) {
        for (const char* p : {"fido", "real", "state", "other.ctl"}) fs::remove_all(root / p);
        dir("fido");
        if (k.noStateFolder) writeBytes(root / "state", "a file where the folder must be");
        if (k.symlink) dir("real");
        if (k.existed) {
            const fs::path t = target(k);
            writeBytes(t, kOld);
            fs::permissions(t, fs::perms(0640));
            if (k.hardLink) fs::create_hard_link(t, root / "other.ctl");
        }
        if (k.symlink) fs::create_symlink(std::string("../real/") + k.name, root / "fido" / k.name);
        writeBytes(root / "fido/TNC.~TL", kOlder);
        fs::current_path(root / "fido");
        forgetDamagedFiles();  // each run is a new run of the program
    }
    fs::path target(const SaveKind& k) const {
        return root / (k.symlink ? "real" : "fido") / k.name;
    }
    static std::string newBytes(const SaveKind& k) {
        if (k.way == Way::kBytes) return kBinary;
        return joined(k.shorter ? kShortLines : kLongLines);
    }

    SaveResult save(const SaveKind& k, std::string& written) {
        const std::vector<std::string>& lines = k.shorter ? kShortLines : kLongLines;
        switch (k.way) {
            case Way::kText:
                return saveTextFile(k.name, lines, k.backup ? "TNC.~TL" : "");
            case Way::kNewFile: {
                std::vector<const char*> raw;
                for (const std::string& l : lines) raw.push_back(l.c_str());
                return saveNewTextFile(k.name, raw, written);
            }
            case Way::kBytes:
                return saveFileBytes(k.name, kBinary, LinkRule::kOwnFileOnly);
        }
        return {};
    }

    Outcome attempt(const SaveKind& k, const std::vector<Fault>& faults) {
        lay(k);
        std::string written;
        files.arm(faults);
        const SaveResult r = save(k, written);
        removeLeftTemporaries();  // as the program ends, on the same failing disk
        files.disarm();
        removeLeftTemporaries();  // none waits for the next run
        Outcome out{files.calls(), r.saved, {}};
        check(k, faults, r, written, out);
        return out;
    }

    void check(const SaveKind& k, const std::vector<Fault>& faults, const SaveResult& r,
               const std::string& written, Outcome& out) {
        const fs::path t = target(k);
        const bool there = fs::exists(t);
        const std::string now = there ? readBytes(t) : "";
        const std::string wanted = newBytes(k);
        if (r.saved) {
            out.expect(now == wanted, "called saved, but the file is not the new text");
            out.expect(!k.existed || permsOf(t) == fs::perms(0640), "saved with other permissions");
            out.expect(k.way != Way::kNewFile || written == k.name, "saved under another name");
        } else {
            out.expect(!(there && now == wanted), "the new text is there, yet the save failed");
            bool ownReason = false;
            for (const Fault& f : faults) ownReason = ownReason || f.error == r.error;
            // Without a state folder the old text has nowhere to be kept: that is a
            // reason too.
            ownReason = ownReason || (k.noStateFolder && r.error == ENOTDIR);
            out.expect(ownReason,
                       std::string("failed with another reason: ") + std::strerror(r.error));
            if (!k.existed) {
                out.expect(!fs::exists(fs::symlink_status(t)), "a failed save made the file");
            } else if (now != kOld) {
                // Only a write in place that could not be undone may leave the file so,
                // and then its old text is in the copy named.
                out.expect(!r.oldTextCopy.empty(), "the file is damaged and no copy is named");
                out.expect(r.oldTextCopy.empty() || readBytes(r.oldTextCopy) == kOld,
                           "the copy named is not the old text");
            }
            out.expect(k.way != Way::kNewFile || written.empty(), "a failed copy has a name");
        }

        // The backup is the old text or the older backup as it was.
        const std::string backup = readBytes(root / "fido/TNC.~TL");
        if (k.backup && k.existed) {
            out.expect(backup == kOld || backup == kOlder, "the backup is neither old text");
            if (r.saved) {
                out.expect(r.backupMade == (backup == kOld), "backupMade is not what was done");
                out.expect(r.backupFailed == !r.backupMade, "a backup not made is not said");
            }
        } else {
            out.expect(backup == kOlder, "a backup changed that was not asked for");
            out.expect(!r.backupMade, "a backup said made that was not asked for");
        }
        if (k.hardLink) {
            struct stat a {
            }, b{};
            out.expect(::stat(t.c_str(), &a) == 0 &&
                           ::stat((root / "other.ctl").c_str(), &b) == 0 && a.st_ino == b.st_ino,
                       "the other name is no longer the same file");
        }
        if (k.symlink)
            out.expect(fs::is_symlink(root / "fido" / k.name), "the symbolic link is gone");

        // Nothing left behind but the copy of a file that could not be put right,
        // unless the files could never be removed.
        if (out.unlinkStaysBroken(faults)) return;
        if (k.symlink)
            out.expect(namesOf(root / "real") == std::vector<std::string>{k.name},
                       "files left beside the link's target");
        std::vector<std::string> expected{"TNC.~TL"};
        if (there || k.symlink) expected.push_back(k.name);
        std::sort(expected.begin(), expected.end());
        out.expect(namesOf(root / "fido") == expected, "files left in the folder");
        std::vector<std::string> copies;
        const fs::path copy(r.oldTextCopy);
        if (copy.parent_path() == root / "state" / "morvante") copies.push_back(copy.filename());
        out.expect(k.noStateFolder || namesOf(root / "state" / "morvante") == copies,
                   "files left in the state folder");
    }

    // The save run once with the faults, nothing else: what is left stays.
    SaveResult saveWith(const SaveKind& k, const std::vector<Fault>& faults) {
        lay(k);
        std::string written;
        files.arm(faults);
        const SaveResult r = save(k, written);
        files.disarm();
        return r;
    }

    // The number of the nth call of service on a name ending in name (for a rename
    // or a link, either name), in a save with the faults given.
    size_t stepOf(const SaveKind& k, faults::Service service, const std::string& name, int nth = 1,
                  const std::vector<Fault>& before = {}) {
        saveWith(k, before);
        removeLeftTemporaries();
        const auto endsIn = [&](const std::string& p) {
            return p.size() >= name.size() &&
                   p.compare(p.size() - name.size(), name.size(), name) == 0;
        };
        const std::vector<faults::Call>& calls = files.calls();
        for (size_t i = 0; i < calls.size(); ++i) {
            const faults::Call& call = calls[i];
            if (call.service == service && (endsIn(call.path) || endsIn(call.to)) && --nth == 0)
                return i + 1;
        }
        ADD_FAILURE() << "no such call: " << faults::nameOf(service) << " " << name;
        return 0;
    }

    faults::FaultyFileServices files;
};

const SaveKind& kindNamed(const std::string& what) {
    for (const SaveKind& k : kKinds)
        if (what == k.what) return k;
    throw std::logic_error("no such kind of save: " + what);
}

class EverySaveStep : public SaveFaultsTest, public ::testing::WithParamInterface<SaveKind> {};

TEST_P(EverySaveStep, FailsInTurn) {
    const SaveKind& k = GetParam();
    files.setRoot(root.string());
    const faults::Coverage c =
        faults::forEveryFault([&](const std::vector<Fault>& f) { return attempt(k, f); },
                              faults::SecondFaults::kFirstErrorEach);
    faults::printCoverage(k.what, c);
}

INSTANTIATE_TEST_SUITE_P(Saves, EverySaveStep, ::testing::ValuesIn(kKinds),
                         faults::NameFromWords());

// ---- what the faults found, each on its own ---------------------------------------------

using faults::Persistence;
using faults::Service;

// It cannot be told whether the name is a symbolic link: taken for the file, the
// link would be replaced by a file of its own and its target left as it was.
TEST_F(SaveFaultsTest, ANameThatCannotBeLookedAtIsNotTakenForTheFile) {
    files.setRoot(root.string());
    const SaveKind& k = kindNamed("through a symbolic link, with a backup");
    const SaveResult r = saveWith(k, {{stepOf(k, Service::kLstat, "fido/TNC.CTL"), EIO}});
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.error, EIO);
    EXPECT_TRUE(fs::is_symlink(root / "fido/TNC.CTL"));
    EXPECT_EQ(readBytes(root / "real/TNC.CTL"), kOld);
    EXPECT_EQ(readBytes(root / "fido/TNC.~TL"), kOlder);
}

// The file cannot be looked at, before or after the leftovers are cleared: saved as
// a file that was not there, it would lose its permissions, its backup and its
// other names.
TEST_F(SaveFaultsTest, AFileThatCannotBeLookedAtIsNotSavedAsANewOne) {
    files.setRoot(root.string());
    for (const char* what : {"renamed into place, with a backup", "in place, with a backup"}) {
        for (const int nth : {1, 2}) {
            SCOPED_TRACE(std::string(what) + ", stat " + std::to_string(nth));
            const SaveKind& k = kindNamed(what);
            const size_t step = stepOf(k, Service::kStat, "fido/TNC.CTL", nth);
            const SaveResult r = saveWith(k, {{step, EIO}});
            EXPECT_FALSE(r.saved);
            EXPECT_EQ(r.error, EIO);
            EXPECT_EQ(readBytes(root / "fido/TNC.CTL"), kOld);
            EXPECT_EQ(permsOf(root / "fido/TNC.CTL"), fs::perms(0640));
            EXPECT_EQ(readBytes(root / "fido/TNC.~TL"), kOlder);
            if (k.hardLink) {
                EXPECT_EQ(fs::hard_link_count(root / "other.ctl"), 2u);
            }
        }
    }
}

// Written in place and synced, the file holds the new text: an error its close
// reports after that undoes nothing, and the save is no failure.
TEST_F(SaveFaultsTest, AnErrorClosingAFileWrittenInPlaceAfterItsSyncIsNoFailure) {
    files.setRoot(root.string());
    const SaveKind& k = kindNamed("in place, no backup");
    const SaveResult r = saveWith(k, {{stepOf(k, Service::kClose, "fido/TNC.CTL"), EIO}});
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(readBytes(root / "fido/TNC.CTL"), joined(kLongLines));
}

// With no state folder and no backup asked for, the old text would be in memory
// only while the file is written over: it is not written over.
TEST_F(SaveFaultsTest, InPlaceWithNowhereToKeepTheOldTextTheFileIsNotWrittenOver) {
    const SaveKind k{.what = "in place without a state folder, no backup",
                     .hardLink = true,
                     .noStateFolder = true};
    const SaveResult r = saveWith(k, {});
    EXPECT_FALSE(r.saved);
    EXPECT_TRUE(r.inPlace);
    EXPECT_EQ(r.error, ENOTDIR) << "the state folder's reason";
    EXPECT_EQ(readBytes(root / "fido/TNC.CTL"), kOld);
    EXPECT_EQ(readBytes(root / "other.ctl"), kOld);
    EXPECT_EQ(namesOf(root / "fido"), (std::vector<std::string>{"TNC.CTL", "TNC.~TL"}));
}

// The backup, made first where there is no state folder, holds the old text while
// the file is written over; when the disk stays full and the old bytes cannot be put
// back, the caller learns that it is there.
TEST_F(SaveFaultsTest, WhenTheOldBytesCannotBePutBackTheBackupMadeFirstIsNamed) {
    files.setRoot(root.string());
    const SaveKind& k = kindNamed("in place without a state folder, with a backup");
    const size_t step = stepOf(k, Service::kWrite, "fido/TNC.CTL");
    const SaveResult r = saveWith(k, {{step, ENOSPC, Persistence::kStays}});
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.error, ENOSPC);
    EXPECT_NE(readBytes(root / "fido/TNC.CTL"), kOld) << "half written over";
    EXPECT_EQ(r.oldTextCopy, (root / "fido/TNC.~TL").string());
    EXPECT_EQ(readBytes(root / "fido/TNC.~TL"), kOld);
}

// The rename of the new text over the file fails after the old file was linked to
// the backup's name: the file must not be left with the backup as a second name,
// or the next save, seeing two names, writes in place over both and the old text
// is nowhere. The older backup stays until the new text is in place.
TEST_F(SaveFaultsTest, AFailedRenameLeavesTheBackupNoSecondNameOfTheFile) {
    files.setRoot(root.string());
    const SaveKind& k = kindNamed("renamed into place, with a backup");
    const size_t step = stepOf(k, Service::kRename, "fido/TNC.CTL");
    const SaveResult failed = saveWith(k, {{step, EXDEV}});
    EXPECT_FALSE(failed.saved);
    EXPECT_EQ(failed.error, EXDEV);
    EXPECT_EQ(fs::hard_link_count(root / "fido/TNC.CTL"), 1u);
    EXPECT_EQ(readBytes(root / "fido/TNC.~TL"), kOlder);

    // Tried again, with the disk mended.
    const SaveResult r = saveTextFile("TNC.CTL", kLongLines, "TNC.~TL");
    EXPECT_TRUE(r.saved);
    EXPECT_FALSE(r.inPlace);
    EXPECT_EQ(readBytes(root / "fido/TNC.CTL"), joined(kLongLines));
    EXPECT_EQ(readBytes(root / "fido/TNC.~TL"), kOld);
}

// A write in place that fails before it changes a byte of the file, for good: the
// file is whole, so nothing is put back and no copy of its old text is named or
// left; a put-back whose length is already right is not cut again.
TEST_F(SaveFaultsTest, AWriteInPlaceThatChangedNothingNamesNoCopyOfTheOldText) {
    files.setRoot(root.string());
    struct Case {
        const char* kind;
        Service service;
        int error;
    };
    const Case cases[] = {
        {"in place, no backup", Service::kLseek, EINVAL},
        {"in place, no backup", Service::kWrite, EIO},
        {"in place, shorter, no backup", Service::kFtruncate, EIO},
        {"in place without a state folder, with a backup", Service::kLseek, EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + ", " + faults::nameOf(c.service) + " " +
                     faults::errorName(c.error) + " from then on");
        const SaveKind& k = kindNamed(c.kind);
        const size_t step = stepOf(k, c.service, "fido/TNC.CTL");
        const SaveResult r = saveWith(k, {{step, c.error, Persistence::kStays}});
        removeLeftTemporaries();
        EXPECT_FALSE(r.saved);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(readBytes(root / "fido/TNC.CTL"), kOld);
        EXPECT_EQ(r.oldTextCopy, "");
        EXPECT_EQ(namesOf(root / "state" / "morvante"), std::vector<std::string>{});
    }
}

// A write in place that failed part-way and could not put the old bytes back left
// the file damaged, its old text in a copy (or the backup). Saved again, in place
// or renamed into place, the old text is that copy's, not the damaged bytes: the
// backup made then is the old text, and a backup holding it is not replaced by the
// damaged bytes first.
TEST_F(SaveFaultsTest, ASaveAfterOneThatLeftTheFileDamagedKeepsItsOldText) {
    files.setRoot(root.string());
    struct Case {
        const char* kind;
        bool noNewFile;  // the folder took no new file that once: written in place
    };
    const Case cases[] = {
        {"in place, with a backup", false},
        {"in place without a state folder, with a backup", false},
        {"renamed into place, with a backup", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const SaveKind& k = kindNamed(c.kind);
        std::vector<Fault> faults;
        if (c.noNewFile)
            faults.push_back(
                {stepOf(k, Service::kMkostemp, "fido/TNC.CTL.morvante-XXXXXX"), EACCES});
        faults.push_back({stepOf(k, Service::kWrite, "fido/TNC.CTL", 1, faults), ENOSPC});
        faults.push_back({stepOf(k, Service::kLseek, "fido/TNC.CTL", 2, faults), EIO});
        const SaveResult failed = saveWith(k, faults);
        ASSERT_TRUE(failed.inPlace);
        ASSERT_FALSE(failed.saved);
        ASSERT_NE(failed.oldTextCopy, "");
        EXPECT_NE(readBytes(root / "fido/TNC.CTL"), kOld) << "left damaged";

        // Tried again, with the disk mended.
        const SaveResult r = saveTextFile("TNC.CTL", kLongLines, "TNC.~TL");
        EXPECT_TRUE(r.saved);
        EXPECT_TRUE(r.backupMade);
        EXPECT_EQ(readBytes(root / "fido/TNC.CTL"), joined(kLongLines));
        EXPECT_EQ(readBytes(root / "fido/TNC.~TL"), kOld);
        EXPECT_EQ(readBytes(failed.oldTextCopy), kOld);
    }
}

// Mended by hand after a write left it damaged, the file's own bytes are its old
// text again: the next save backs up those, not the copy of the text before.
TEST_F(SaveFaultsTest, AFileMendedByHandAfterItWasDamagedIsBackedUpAsItIsNow) {
    files.setRoot(root.string());
    const SaveKind& k = kindNamed("in place, with a backup");
    const Fault full{stepOf(k, Service::kWrite, "fido/TNC.CTL"), ENOSPC};
    const Fault putBack{stepOf(k, Service::kLseek, "fido/TNC.CTL", 2, {full}), EIO};
    ASSERT_NE(saveWith(k, {full, putBack}).oldTextCopy, "");
    const std::string byHand = "mended by hand";
    {
        std::ofstream out(root / "fido/TNC.CTL", std::ios::binary | std::ios::trunc);
        out << byHand;
    }
    const SaveResult r = saveTextFile("TNC.CTL", kLongLines, "TNC.~TL");
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(readBytes(root / "fido/TNC.~TL"), byHand);
}

// The temporary file of a save that failed could not be removed then (a passing
// fault): it goes when the program ends.
TEST_F(SaveFaultsTest, ATemporaryFileThatCouldNotBeRemovedGoesAsTheProgramEnds) {
    files.setRoot(root.string());
    const SaveKind& k = kindNamed("renamed into place, no backup");
    const Fault sync{stepOf(k, Service::kFsync, "fido/TNC.CTL.morvante-XXXXXX"), EIO};
    const Fault removal{stepOf(k, Service::kUnlink, "fido/TNC.CTL.morvante-XXXXXX", 1, {sync}),
                        EACCES};
    const SaveResult r = saveWith(k, {sync, removal});
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.error, EIO);
    EXPECT_EQ(namesOf(root / "fido").size(), 3u) << "the temporary file is still there";
    removeLeftTemporaries();
    EXPECT_EQ(namesOf(root / "fido"), (std::vector<std::string>{"TNC.CTL", "TNC.~TL"}));
    EXPECT_EQ(readBytes(root / "fido/TNC.CTL"), kOld);
}

}  // namespace
