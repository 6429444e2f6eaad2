#include "doc/file_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "doc_test_support.h"
#include "platform/ascii_case.h"
#include "test_case.h"

namespace doc {

namespace {

using Names = std::vector<std::string>;

class FileTableTest : public DocTest {
  protected:
    FileTableTest() { createFileTable(); }

    // What start-up does: T-MAIL.CTL into entry 0, loaded, then the gathering.
    Names gather(const std::string& mainFile, const Names& present, const char* goldEdPath = "") {
        writeBytes(dir / "T-MAIL.CTL", mainFile);
        for (const auto& name : present) {
            fs::create_directories((dir / name).parent_path());
            writeBytes(dir / name, "x");
        }
        char name[] = "T-MAIL.CTL";
        EXPECT_EQ(fillEntry(*fileTable[0], name), 1);
        fileCount = 1;
        EXPECT_EQ(fileTable[0]->loadLines(), 1);
        gatherFiles(goldEdPath);
        return listed();
    }
    // The directory as an absolute DOS name, in upper case as entries are named.
    std::string dosFolder() const {
        std::string folder = "C:" + dir.string();
        for (char& c : folder) c = c == '/' ? '\\' : platform::asciiUpper(c);
        return folder;
    }
    static Names listed() {
        Names names;
        for (int i = 0; i < fileCount; ++i) names.emplace_back(fileTable[i]->fileName);
        return names;
    }
};

const Names kCompanions = {"EVENTS.CTL", "TNC.CTL", "ANALOG.CTL"};

struct Setup {
    std::string mainFile;
    Names present;  // files of the directory besides T-MAIL.CTL
};

const TestCase<Setup, Names> kGatherCases[] = {
    // A keyword's file comes after the companion files; the comment is not part of it.
    {{"Address 2:5020/1\r\nModem MODEM.CTL ;modem set-up\r\n",
      {"EVENTS.CTL", "TNC.CTL", "ANALOG.CTL", "MODEM.CTL"}},
     {"T-MAIL.CTL", "EVENTS.CTL", "TNC.CTL", "ANALOG.CTL", "MODEM.CTL"}},
    // Keywords are compared case-sensitively, and a commented line never counts.
    {{"modem MODEM.CTL ;modem set-up\r\n", {"MODEM.CTL"}}, {"T-MAIL.CTL"}},
    {{";Modem MODEM.CTL ;modem set-up\r\n", {"MODEM.CTL"}}, {"T-MAIL.CTL"}},
    // Only the first line of a keyword counts, even when it names nothing.
    {{"Modem ONE.CTL\r\nModem TWO.CTL\r\n", {"ONE.CTL", "TWO.CTL"}}, {"T-MAIL.CTL", "ONE.CTL"}},
    {{"Security\r\nSecurity SEC.CTL\r\n", {"SEC.CTL"}}, {"T-MAIL.CTL"}},
    {{"Security \r\n", {}}, {"T-MAIL.CTL"}},
    // A tab after the keyword is spaces once loaded.
    {{"Freq_Policy\tPOLICY.CTL\r\n", {"POLICY.CTL"}}, {"T-MAIL.CTL", "POLICY.CTL"}},
    // One file named twice is listed once.
    {{"Freq_Dir freq.ndx\r\nFreq_Ndx FREQ.NDX\r\n", {"FREQ.NDX"}}, {"T-MAIL.CTL", "FREQ.NDX"}},
    {{"include EVENTS.CTL\r\n", {"EVENTS.CTL"}}, {"T-MAIL.CTL", "EVENTS.CTL"}},
    // Include lines in any letter case; names are stored in upper case.
    {{"include route.ctl\r\nINCLUDE Nodes.Ctl\r\n", {"route.ctl", "nodes.ctl"}},
     {"T-MAIL.CTL", "ROUTE.CTL", "NODES.CTL"}},
    {{";include route.ctl\r\n", {"route.ctl"}}, {"T-MAIL.CTL"}},
    // Missing files are left out.
    {{"Modem MODEM.CTL\r\ninclude GONE.CTL\r\n", {"TNC.CTL"}}, {"T-MAIL.CTL", "TNC.CTL"}},
    // The order: companions, the six keywords in their order, GoldEd, includes.
    {{"include INC.CTL\r\nSubstList SUBST.LST\r\nFreq_Dir FREQ.DIR\r\nSecurity "
      "SEC.CTL\r\nModem MODEM.CTL\r\nFreq_Ndx FREQ.NDX\r\nFreq_Policy POLICY.CTL\r\n",
      {"INC.CTL", "SUBST.LST", "FREQ.DIR", "SEC.CTL", "MODEM.CTL", "FREQ.NDX", "POLICY.CTL",
       "ANALOG.CTL", "EVENTS.CTL", "GOLDED.TPL"}},
     {"T-MAIL.CTL", "EVENTS.CTL", "ANALOG.CTL", "MODEM.CTL", "FREQ.DIR", "FREQ.NDX", "POLICY.CTL",
      "SEC.CTL", "SUBST.LST", "GOLDED.TPL", "INC.CTL"}},
};

TEST_F(FileTableTest, GatheringFromTMailCtl) {
    for (const auto& c : kGatherCases) {
        SCOPED_TRACE(c.in.mainFile);
        createFileTable();
        for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
        EXPECT_EQ(gather(c.in.mainFile, c.in.present), c.out);
        for (int i = 1; i < fileCount; ++i) EXPECT_EQ(fileTable[i]->notLoaded, 1);
    }
}

TEST_F(FileTableTest, GoldEdFilesUnderTheGoldEdPath) {
    platform::setDriveMap({{'C', dir.string()}});
    const Names names = gather("Modem MODEM.CTL\r\n", {"T_MAIL/GOLDED/GOLDED.CFG", "GOLDKEYS.CFG"},
                               "C:\\T_MAIL\\GOLDED\\");
    EXPECT_EQ(names, (Names{"T-MAIL.CTL", "C:\\T_MAIL\\GOLDED\\GOLDED.CFG"}));
}

// Spaces inside the path are part of a folder's name; those around it are not.
TEST_F(FileTableTest, GoldEdPathKeepsInnerSpaces) {
    platform::setDriveMap({{'C', dir.string()}});
    const char stored[] = "  C:\\T_MAIL\\MY GOLDED  ";
    const Names names =
        gather("", {"T_MAIL/MY GOLDED/GOLDED.CFG", "T_MAIL/MY GOLDED/GOLDED.TPL"}, stored);
    EXPECT_EQ(names, (Names{"T-MAIL.CTL", "C:\\T_MAIL\\MY GOLDED\\GOLDED.CFG",
                            "C:\\T_MAIL\\MY GOLDED\\GOLDED.TPL"}));
    EXPECT_STREQ(stored, "  C:\\T_MAIL\\MY GOLDED  ");
}

// Only regular files are listed: a folder, a FIFO or a device would never load.
TEST_F(FileTableTest, NamesOfNonRegularFilesAreLeftOut) {
    fs::create_directory(dir / "MODEM.CTL");
    ASSERT_EQ(mkfifo((dir / "FIFO.CTL").c_str(), 0666), 0);
    fs::create_symlink("/dev/zero", dir / "ZERO.CTL");
    const Names names = gather(
        "Modem MODEM.CTL\r\nInclude FIFO.CTL\r\ninclude ZERO.CTL\r\n"
        "include REAL.CTL\r\n",
        {"REAL.CTL"});
    EXPECT_EQ(names, (Names{"T-MAIL.CTL", "REAL.CTL"}));
}

TEST_F(FileTableTest, UserAddedNameIsUpperCaseAndListedOnce) {
    gather("", {"EVENTS.CTL", "route.ctl"});
    char events[] = "events.ctl";
    EXPECT_EQ(addFile(events), 0);
    EXPECT_STREQ(events, "EVENTS.CTL") << "the caller's text is upper-cased too";
    char route[] = "route.ctl";
    EXPECT_EQ(addFile(route), 1);
    char again[] = "Route.Ctl";
    EXPECT_EQ(addFile(again), 0);
    char missing[] = "nodes.ctl";
    EXPECT_EQ(addFile(missing), 0);
    EXPECT_EQ(listed(), (Names{"T-MAIL.CTL", "EVENTS.CTL", "ROUTE.CTL"}));
}

TEST_F(FileTableTest, FiftyFirstFileIsRefused) {
    gather("", {});
    for (int i = 1; i <= 60; ++i) writeBytes(dir / ("F" + std::to_string(i) + ".CTL"), "x");
    for (int i = 1; i <= 60; ++i) {
        std::string name = "F" + std::to_string(i) + ".CTL";
        EXPECT_EQ(addFile(name.data()), i < kFileTableSize ? 1 : 0) << name;
    }
    EXPECT_EQ(fileCount, kFileTableSize);
    EXPECT_STREQ(fileTable[kFileTableSize - 1]->fileName, "F49.CTL");
    EXPECT_STREQ(fileTable[0]->fileName, "T-MAIL.CTL");
}

// Two entries of one file would each save over the other's edits: a file is listed
// once, whatever name a line gives it.
TEST_F(FileTableTest, OneFileOneEntryWhateverItsName) {
    const std::string folder = dosFolder();
    const TestCase<std::string, Names> kCases[] = {
        {"include .\\T-MAIL.CTL\r\n", {"T-MAIL.CTL", "EVENTS.CTL"}},
        {"include " + folder + "\\EVENTS.CTL\r\n", {"T-MAIL.CTL", "EVENTS.CTL"}},
        {"include SUB\\..\\events.ctl\r\n", {"T-MAIL.CTL", "EVENTS.CTL"}},
        {"include LINK.CTL\r\n", {"T-MAIL.CTL", "EVENTS.CTL"}},  // a link to EVENTS.CTL
        {"include HARD.CTL\r\n", {"T-MAIL.CTL", "EVENTS.CTL"}},  // a second link to it
        {"Modem " + folder + "\\COPY.CTL\r\ninclude COPY.CTL\r\n",
         {"T-MAIL.CTL", "EVENTS.CTL", folder + "\\COPY.CTL"}},
        // The same bytes in another file: another file.
        {"include COPY.CTL\r\n", {"T-MAIL.CTL", "EVENTS.CTL", "COPY.CTL"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.in);
        createFileTable();
        for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
        fs::create_directory(dir / "SUB");
        writeBytes(dir / "COPY.CTL", "x");
        writeBytes(dir / "EVENTS.CTL", "x");
        fs::create_symlink("EVENTS.CTL", dir / "LINK.CTL");
        fs::create_hard_link(dir / "EVENTS.CTL", dir / "HARD.CTL");
        EXPECT_EQ(gather(c.in, {}), c.out);
    }
}

TEST_F(FileTableTest, FindEntryComparesFilesAndTheNamesOfFilesGoneSince) {
    gather("include ROUTE.CTL\r\n", {"EVENTS.CTL", "ROUTE.CTL", "OTHER.CTL"});
    const std::string folder = dosFolder();
    fs::remove(dir / "ROUTE.CTL");
    const TestCase<std::string, int> kCases[] = {
        {"events.ctl", 1},
        {folder + "\\EVENTS.CTL", 1},
        {"other.ctl", -1},
        {"route.ctl", 2},  // deleted since it was listed: the name still finds it
        {folder + "\\ROUTE.CTL", 2},
        {".\\SUB\\ROUTE.CTL", -1},
        {"NODES.CTL", -1},
    };
    for (const auto& c : kCases) EXPECT_EQ(findEntry(c.in.c_str()), c.out) << c.in;
}

const TestCase<std::string, std::string> kValues[] = {
    {"Modem MODEM.CTL ;comment", "MODEM.CTL"},
    {"Modem    MODEM.CTL", "MODEM.CTL"},
    {"Modem MODEM.CTL;comment", "MODEM.CTL"},
    {"include C:\\FIDO\\ROUTE.CTL more", "C:\\FIDO\\ROUTE.CTL"},
    {"Modem", ""},
    {"Modem   ", ""},
    {"Modem ;MODEM.CTL", ""},
    {"Modem " + std::string(256, 'M'), ""},
    {"Modem " + std::string(255, 'M'), std::string(255, 'M')},
};

TEST_F(FileTableTest, ValueOfALine) {
    for (const auto& c : kValues) {
        char buffer[256] = "stale";
        EXPECT_EQ(lineValue(c.in.c_str(), buffer, sizeof buffer), c.out.empty() ? 0 : 1) << c.in;
        EXPECT_EQ(std::string(buffer), c.out) << c.in;
    }
}

TEST_F(FileTableTest, KeywordValueComparesTheKeywordsLength) {
    gather("ModemPort COM2\r\nModem MODEM.CTL\r\n", {});
    // Only the keyword's length is compared, so a longer word that begins with it
    // matches first.
    EXPECT_EQ(keywordValue("Modem"), "COM2");
    EXPECT_EQ(keywordValue("Freq_Dir"), "");
}

}  // namespace

}  // namespace doc
