// The code page the documents are in: 437 unless MORVANTE_CODEPAGE chooses the
// Russian 866, which shows and types Cyrillic while every file byte stays as it is.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/headless_backend.h"
#include "platform/key_decoder.h"
#include "test_case.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string codePoint(char32_t ch) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(ch));
    return buf;
}

std::string byteName(int b) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02Xh", b);
    return b < 0 ? "no byte" : buf;
}

// Every test starts and ends with the default, as a fresh program would.
class CodePageTest : public ::testing::Test {
  protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        unsetenv("MORVANTE_CODEPAGE");
        selectCodePage(CodePage::k437);
    }
};

TEST_F(CodePageTest, TheEnvironmentChoosesAndAnythingElseKeeps437) {
    struct Case {
        const char* value;  // null: the variable is not set
        CodePage page;
        bool complaint;
    };
    const std::vector<Case> table = {
        {nullptr, CodePage::k437, false}, {"", CodePage::k437, false},
        {"437", CodePage::k437, false},   {"866", CodePage::k866, false},
        {"cp866", CodePage::k866, false}, {"CP866", CodePage::k866, false},
        {"1251", CodePage::k437, true},   {"866x", CodePage::k437, true},
    };
    for (const Case& c : table) {
        const std::string name = c.value ? c.value : "(unset)";
        selectCodePage(c.page == CodePage::k437 ? CodePage::k866 : CodePage::k437);
        if (c.value)
            setenv("MORVANTE_CODEPAGE", c.value, 1);
        else
            unsetenv("MORVANTE_CODEPAGE");
        const std::string message = selectCodePageFromEnvironment();
        EXPECT_EQ(codePage(), c.page) << name;
        EXPECT_EQ(!message.empty(), c.complaint) << name << ": " << message;
        if (c.complaint) {
            EXPECT_NE(message.find(c.value), std::string::npos) << message;
        }
    }
}

TEST_F(CodePageTest, ByDefaultTheHighBytesAre437) {
    EXPECT_EQ(codePage(), CodePage::k437);
    EXPECT_EQ(codePoint(cp437ToUnicode(0x80)), codePoint(U'\u00C7'));
    EXPECT_EQ(codePoint(cp437ToUnicode(0xE0)), codePoint(U'\u03B1'));
    EXPECT_EQ(byteName(unicodeToCp437(U'\u0410')), byteName(-1)) << "no Cyrillic in 437";
}

TEST_F(CodePageTest, Page866ShowsCyrillicAndKeepsTheBoxes) {
    std::vector<char32_t> as437(256);
    for (int b = 0; b < 256; ++b) as437[b] = cp437ToUnicode(static_cast<uint8_t>(b));
    selectCodePage(CodePage::k866);

    const std::vector<TestCase<uint8_t, char32_t>> letters = {
        {0x80, U'\u0410'},  // capital A
        {0x9F, U'\u042F'},  // capital Ya
        {0xA0, U'\u0430'},  // small a
        {0xAF, U'\u043F'},  // small pe
        {0xE0, U'\u0440'},  // small er
        {0xEF, U'\u044F'},  // small ya
        {0xF0, U'\u0401'},  // capital Yo
        {0xF1, U'\u0451'},  // small yo
        {0xFC, U'\u2116'},  // numero sign
        {0xFF, U'\u00A0'},  // no-break space
    };
    for (const auto& c : letters) {
        EXPECT_EQ(codePoint(cp437ToUnicode(c.in)), codePoint(c.out)) << byteName(c.in);
        EXPECT_EQ(byteName(unicodeToCp437(c.out)), byteName(c.in)) << codePoint(c.out);
    }
    for (int b = 0; b < 256; ++b) {
        const uint8_t byte = static_cast<uint8_t>(b);
        if (b < 0x80 || (b >= 0xB0 && b <= 0xDF)) {
            EXPECT_EQ(codePoint(cp437ToUnicode(byte)), codePoint(as437[b]))
                << byteName(b) << " must look the same in both pages";
        }
        if (b > 0) {
            EXPECT_EQ(byteName(unicodeToCp437(cp437ToUnicode(byte))), byteName(b));
        }
    }
    EXPECT_EQ(byteName(unicodeToCp437(U'\u00E9')), byteName(-1)) << "e acute has no 866 byte";
}

std::vector<uint8_t> typedBytes(const std::string& utf8) {
    KeyDecoder decoder;
    std::vector<uint8_t> bytes;
    for (const DecodedInput& in : decoder.feed(utf8, 0)) {
        const uint8_t byte = in.key.word & 0xFF;
        if (byte >= 0x80) {
            EXPECT_EQ(in.key.word >> 8, 0) << "a letter of the code page has no scan code";
        }
        bytes.push_back(byte);
    }
    return bytes;
}

TEST_F(CodePageTest, TypedCyrillicBecomesItsBytes) {
    selectCodePage(CodePage::k866);
    // "Privet, yozh" with the Latin comma and blank in between.
    const std::vector<uint8_t> expected = {0x8F, 0xE0, 0xA8, 0xA2, 0xA5, 0xE2,
                                           ',',  ' ',  0xF1, 0xA6, 0xA8, 0xAA};
    EXPECT_EQ(typedBytes("Привет, ёжик"), expected);

    selectCodePage(CodePage::k437);
    EXPECT_EQ(typedBytes("Привет"), std::vector<uint8_t>{}) << "437 has no byte for them";
}

const fs::path kRussianSetUp =
    fs::path(MORVANTE_FIXTURES_DIR) / "beriddle-FTN" / "T-LAN" / "lng" / "ru" / "t-lan.ctl";

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The line of the file that follows the one starting with `before`.
std::string lineAfter(const std::string& bytes, const std::string& before) {
    const size_t at = bytes.find("\n" + before);
    if (at == std::string::npos) return {};
    const size_t start = bytes.find('\n', at + 1) + 1;
    return bytes.substr(start, bytes.find('\n', start) - start);
}

// A real Russian set-up on the headless screen: the comment under "Address" reads
// as Russian with 866 (its "p" is a Latin letter in the original too) and as
// accented Latin with 437.
TEST_F(CodePageTest, ARussianSetUpReadsAsRussianWith866) {
    if (!fs::exists(kRussianSetUp)) GTEST_SKIP() << "no shared fixtures at " << kRussianSetUp;
    const std::string bytes = readBytes(kRussianSetUp);
    const std::string line = lineAfter(bytes, "Address ");
    ASSERT_GE(line.size(), 35u);

    HeadlessBackend screen(25);
    std::vector<uint8_t> cells(25 * 80 * 2, 0);
    for (size_t i = 0; i < 80 && i < line.size(); ++i) cells[i * 2] = line[i];
    const std::string words = "; Задаёт  основной  адpес системы";

    setenv("MORVANTE_CODEPAGE", "866", 1);
    EXPECT_EQ(selectCodePageFromEnvironment(), "");
    screen.present(cells.data());
    EXPECT_EQ(screen.shownRow(0).substr(0, words.size()), words);

    selectCodePage(CodePage::k437);
    screen.present(cells.data());
    const std::string latin = "; \u00E7\u00E1\u00F1\u00E1";
    EXPECT_EQ(screen.shownRow(0).substr(0, latin.size()), latin) << "437 by default";

    // Shown and typed back, every byte of the file is the byte it was.
    selectCodePage(CodePage::k866);
    for (unsigned char b : bytes) {
        if (b < 0x20) continue;  // line ends: not shown
        ASSERT_EQ(byteName(unicodeToCp437(cp437ToUnicode(b))), byteName(b));
    }
}

}  // namespace
}  // namespace platform
