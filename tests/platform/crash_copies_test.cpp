// The emergency copies a crash writes from its signal handler. Each case crashes in
// a child process of its own (a death test), with the handlers the terminal backend
// installs, and looks at the folder afterwards.
#include "platform/crash_copies.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/terminal_signals.h"
#include "scratch_directory.h"

namespace platform {
namespace {

// A document as the editor keeps one: a line array, its count and capacity, a flag.
struct Document {
    // texts owns the line bytes, and pointers is the char* array that lines exposes. texts is
    // never resized after construction, so each pointer keeps pointing into its string.
    std::vector<std::string> texts;
    std::vector<char*> pointers;
    char** lines = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    // Starts at 1, so each document counts as changed unless a test clears the flag.
    uint8_t modified = 1;

    explicit Document(std::vector<std::string> t) : texts(std::move(t)) {
        for (std::string& text : texts) pointers.push_back(text.data());
        lines = pointers.data();
        count = capacity = static_cast<int32_t>(pointers.size());
    }
    // The handler is given addresses, not values, so it reads them at crash time. Changes made
    // after registering, such as tnc.modified = 0 or grown.count = 3, are the ones it sees.
    CrashCopySource source() const { return {&lines, &count, &capacity, &modified}; }
};

// A page that faults on every read.
char* unreadablePage() {
    // A PROT_NONE mapping: any read or write of the page raises a fault.
    return static_cast<char*>(mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
}

// A genuine fault, as a bug would make one.
void faultOnWrite() {
    *static_cast<volatile char*>(static_cast<void*>(unreadablePage())) = 1;
}

class CrashCopies : public ::testing::Test {
  protected:
    // Copies are written under relative names. The death-test child inherits this working
    // directory, so they land in the scratch folder.
    void SetUp() override { std::filesystem::current_path(scratch_.path()); }

    std::string read(const std::string& name) const {
        std::ifstream in(scratch_.path() / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(scratch_.path() / name, std::ios::binary) << bytes;
    }
    bool exists(const std::string& name) const {
        return std::filesystem::exists(scratch_.path() / name);
    }
    mode_t permissions(const std::string& name) const {
        struct stat st = {};
        // lstat gives a link's own mode, not its target's. A missing name gives 0, and 07777 keeps
        // only the permission bits.
        if (lstat((scratch_.path() / name).c_str(), &st) != 0) return 0;
        return st.st_mode & 07777;
    }

    ScratchDirectory scratch_{"crash-copies"};
};

TEST_F(CrashCopies, EveryFatalSignalWritesTheModifiedDocumentsAndEndsWithThatSignal) {
    struct Case {
        const char* name;
        int signal;
        void (*crash)();
    };
    const Case cases[] = {
        {"SIGSEGV, a fault", SIGSEGV, faultOnWrite},
        {"SIGBUS", SIGBUS, [] { raise(SIGBUS); }},
        {"SIGFPE", SIGFPE, [] { raise(SIGFPE); }},
        {"SIGILL", SIGILL, [] { raise(SIGILL); }},
        {"SIGABRT, abort()", SIGABRT, [] { std::abort(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies left by the previous case are removed, or this child would find the plain names
        // taken and write .save.1.
        for (const char* name : {"EVENTS.CTL.save", "MODEM.CTL.save", "TNC.CTL.save"})
            std::filesystem::remove(scratch_.path() / name);
        // Registered as events, tnc, modem. TNC is unmodified, so the anchored pattern expects
        // exactly the EVENTS and MODEM messages, in that order, and nothing else on stderr.
        EXPECT_EXIT(
            {
                static Document events({"; Events", "Event 1", ""});
                static Document modem({"Init ATZ"});
                static Document tnc({"unchanged"});
                tnc.modified = 0;
                installTerminalSignals();
                addCrashCopySource(events.source(), "EVENTS.CTL");
                addCrashCopySource(tnc.source(), "TNC.CTL");
                addCrashCopySource(modem.source(), "MODEM.CTL");
                c.crash();
            },
            ::testing::KilledBySignal(c.signal),
            "^ MORVANTE: EVENTS\\.CTL not saved; its lines are in EVENTS\\.CTL\\.save\n"
            " MORVANTE: MODEM\\.CTL not saved; its lines are in MODEM\\.CTL\\.save\n$");
        // Lines are joined by CR LF with nothing after the last one. Events' empty third line
        // therefore gives the trailing CR LF, and the one-line modem copy has none.
        EXPECT_EQ(read("EVENTS.CTL.save"), "; Events\r\nEvent 1\r\n");
        EXPECT_EQ(read("MODEM.CTL.save"), "Init ATZ");
        // The copy may be read and written by its owner only.
        EXPECT_EQ(permissions("EVENTS.CTL.save"), 0600u);
        EXPECT_FALSE(exists("TNC.CTL.save")) << "a copy of a document that was not changed";
    }
}

// .save, .save.1 and .save.2 are taken in other letter cases or by a link, so the copy goes to
// .save.3. ".save.03" does not count as copy 3.
TEST_F(CrashCopies, ANameTakenInAnyLetterCaseOrByALinkIsNeverReplaced) {
    write("events.ctl.SAVE", "first");
    write("EVENTS.CTL.Save.1", "second");
    std::filesystem::create_symlink("elsewhere", scratch_.path() / "EVENTS.CTL.save.2");
    write("EVENTS.CTL.save.03", "not the name of copy 3");
    EXPECT_EXIT(
        {
            static Document events({"Event 1"});
            installTerminalSignals();
            addCrashCopySource(events.source(), "EVENTS.CTL");
            raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "its lines are in EVENTS\\.CTL\\.save\\.3\n");
    EXPECT_EQ(read("EVENTS.CTL.save.3"), "Event 1");
    EXPECT_EQ(read("events.ctl.SAVE"), "first");
    EXPECT_EQ(read("EVENTS.CTL.Save.1"), "second");
    // The link's target was never created, so nothing was written through the link.
    EXPECT_FALSE(exists("elsewhere")) << "written through a link";
    EXPECT_EQ(read("EVENTS.CTL.save.03"), "not the name of copy 3");
}

// The removed source is skipped entirely. count 3 against capacity 2 still gives only the two
// lines the array holds.
TEST_F(CrashCopies, AGoneSlotAndAHalfUpdatedCountAreNeverFollowed) {
    EXPECT_EXIT(
        {
            static Document gone({"released"});
            static Document grown({"one", "two"});
            installTerminalSignals();
            removeCrashCopySource(addCrashCopySource(gone.source(), "GONE.CTL"));
            addCrashCopySource(grown.source(), "GROWN.CTL");
            // An insert cut short: the count already one past the array's slots.
            grown.count = 3;
            raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "GROWN\\.CTL\\.save\n");
    EXPECT_FALSE(exists("GONE.CTL.save"));
    EXPECT_EQ(read("GROWN.CTL.save"), "one\r\ntwo");
}

// abort raises SIGABRT. The handler writes FIRST, then faults reading broken's line, and the
// process ends by SIGSEGV with just that one copy.
TEST_F(CrashCopies, AFaultInsideTheHandlerEndsAtOnceWithTheCopiesMadeSoFar) {
    EXPECT_EXIT(
        {
            static Document first({"written"});
            static Document broken({"never"});
            installTerminalSignals();
            addCrashCopySource(first.source(), "FIRST.CTL");
            addCrashCopySource(broken.source(), "BROKEN.CTL");
            // A line pointer that leads nowhere readable.
            broken.pointers[0] = unreadablePage();
            std::abort();
        },
        ::testing::KilledBySignal(SIGSEGV), "FIRST\\.CTL\\.save\n");
    EXPECT_EQ(read("FIRST.CTL.save"), "written");
    // A second run of the handler would have found .save taken and written .save.1.
    EXPECT_FALSE(exists("FIRST.CTL.save.1")) << "the handler ran again after its own fault";
}

}  // namespace
}  // namespace platform
