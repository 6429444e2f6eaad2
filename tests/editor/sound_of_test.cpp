// SoundOf lines: how the numbers are read, and the tones the headless speaker
// hears when the line editor hands a line to the player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/sound_of_player.h"
#include "editor/sound_of_tune.h"
#include "editor_test_support.h"
#include "headless_fixture.h"
#include "platform/key_words.h"

namespace editor {

using screen::videoBuffer;

namespace {

struct ReadCase {
    std::string line;
    int16_t repeat;
    std::vector<SoundRecord> records;  // the tune; every record after them is all 0
};

std::string text(const SoundRecord& r) {
    return "{" + std::to_string(r.start) + " " + std::to_string(r.step) + " " +
           std::to_string(r.duration) + " " + std::to_string(r.count) + "}";
}

TEST(SoundOfTune, NumbersAreReadAsPercentI) {
    const std::vector<ReadCase> table = {
        {"SoundOf Ring 1 440 0 200 1", 1, {{440, 0, 200, 1}}},
        {"SoundOf Ring 2 1000 100 50 5", 2, {{1000, 100, 50, 5}}},
        // hexadecimal, octal, signs; "08" is 0 and then 8, as "%i" reads it
        {"SoundOf x 0x1 0X1F4 -0x10 +017 5", 1, {{500, -16, 15, 5}}},
        {"SoundOf x 1 08 -5 -010 1", 1, {{0, 8, -5, -8}, {1, 0, 0, 0}}},
        // 16-bit values, wrapped as the original's int
        {"SoundOf x 1 70000 65535 -32769 1", 1, {{4464, -1, 32767, 1}}},
        // the first text that is not a number ends the reading
        {"SoundOf x 1 440 0 200 1 ; a comment 880 0 200 1", 1, {{440, 0, 200, 1}}},
        {"SoundOf x 1 440 0 abc 200 1", 1, {{440, 0, 0, 0}}},
        {"SoundOf x 1 440,0,200,1", 1, {{440, 0, 0, 0}}},
        {"SoundOf x 1 0x", 1, {}},
        {"SoundOf x 3 - 5", 3, {}},
        // a line ending inside a record leaves its other fields 0
        {"SoundOf x 1 440 0 200 1 880 10", 1, {{440, 0, 200, 1}, {880, 10, 0, 0}}},
        // the keyword and its argument are skipped whatever they say
        {"soundof 1234 1 440 0 200 1", 1, {{440, 0, 200, 1}}},
        {"SOUNDON x 1 440 0 200 1", 1, {{440, 0, 200, 1}}},
        {"SoundOf    Ring    1 440 0 200 1", 1, {{440, 0, 200, 1}}},
        {"SoundOf\tRing\t1\t440\t0\t200\t1", 1, {{440, 0, 200, 1}}},
        {"SoundOf Ring", 0, {}},
        {"SoundOf", 0, {}},
        // the tune ends before the first record that is all 0
        {"SoundOf x 1 440 0 100 1 0 0 0 0 880 0 100 1", 1, {{440, 0, 100, 1}}},
    };
    for (const ReadCase& c : table) {
        SCOPED_TRACE(c.line);
        const auto tune = parseSoundOf(c.line);
        ASSERT_TRUE(tune.has_value());
        EXPECT_EQ(tune->repeatCount, c.repeat);
        ASSERT_EQ(tune->length(), static_cast<int>(c.records.size()));
        for (size_t i = 0; i < c.records.size(); ++i)
            EXPECT_EQ(text(tune->records[i]), text(c.records[i])) << "record " << i;
    }
}

TEST(SoundOfTune, AllTenRecordsAndNoMore) {
    std::string line = "SoundOf x 1";
    for (int r = 0; r < 11; ++r) line += " " + std::to_string(100 + r) + " 1 2 3";
    const auto tune = parseSoundOf(line);
    ASSERT_TRUE(tune.has_value());
    EXPECT_EQ(tune->length(), 10);
    EXPECT_EQ(text(tune->records[9]), text({109, 1, 2, 3}));
}

TEST(SoundOfTune, OtherLinesAreNoTune) {
    for (const char* line : {"", "Sound", "SoundX Ring 1 440 0 200 1", ";SoundOf x 1 440 0 200 1",
                             " SoundOf x 1 440 0 200 1", "Address 2:5020/1"})
        EXPECT_FALSE(parseSoundOf(line).has_value()) << line;
}

class SoundOfPlayerTest : public HeadlessTest {
  protected:
    std::vector<platform::Tone> play(const std::string& line) {
        m().tones.clear();
        playSoundOf(line);
        return m().tones;
    }
};

std::string text(const std::vector<platform::Tone>& tones) {
    std::string out;
    for (const platform::Tone& t : tones)
        out += std::to_string(t.hz) + "Hz@" + std::to_string(t.start) + "+" +
               std::to_string(t.duration) + " ";
    return out;
}

std::vector<platform::Tone> tonesFrom(uint64_t start, std::vector<std::pair<int, uint64_t>> notes) {
    std::vector<platform::Tone> tones;
    for (auto [hz, ms] : notes) {
        tones.push_back({hz, start, ms});
        start += ms;
    }
    return tones;
}

TEST_F(SoundOfPlayerTest, TheExamplesPlayTheirTones) {
    EXPECT_EQ(text(play("SoundOf Ring 1 440 0 200 1")), text(tonesFrom(0, {{440, 200}})));

    const auto rising = tonesFrom(200, {{1100, 50},
                                        {1200, 50},
                                        {1300, 50},
                                        {1400, 50},
                                        {1500, 50},  //
                                        {1100, 50},
                                        {1200, 50},
                                        {1300, 50},
                                        {1400, 50},
                                        {1500, 50}});
    EXPECT_EQ(text(play("SoundOf Ring 2 1000 100 50 5")), text(rising));
    EXPECT_EQ(m().milliseconds(), 700u) << "the player returns when the tune is over";

    // Records follow each other without a pause; a falling step works as well.
    EXPECT_EQ(text(play("SoundOf x 1 440 0 100 2 1000 -200 30 2")),
              text(tonesFrom(700, {{440, 100}, {440, 100}, {800, 30}, {600, 30}})));
}

TEST_F(SoundOfPlayerTest, NothingPlaysWithoutATune) {
    for (const char* line : {"SoundOf Ring 0 440 0 200 1", "SoundOf Ring -3 440 0 200 1",
                             "SoundOf Ring 5 0 0 0 0 440 0 200 1", "SoundOf Ring 1 440 0 200 0",
                             "SoundOf Ring 1 440 0 200 -2", "SoundOf Ring",
                             ";SoundOf Ring 1 440 0 200 1", "Address 2:5020/1"}) {
        EXPECT_EQ(text(play(line)), "") << line;
        EXPECT_EQ(m().milliseconds(), 0u) << line;
    }
}

TEST_F(SoundOfPlayerTest, CaseAndTheSeventhLetterDoNotMatter) {
    EXPECT_EQ(text(play("soundof Ring 1 440 0 200 1")), text(tonesFrom(0, {{440, 200}})));
    EXPECT_EQ(text(play("SoundOn Ring 1 880 0 100 1")), text(tonesFrom(200, {{880, 100}})));
}

TEST_F(SoundOfPlayerTest, A10HzToneLeavesTheToneBeforeSounding) {
    // 440 Hz goes on through the 10 Hz tone's 100 ms; a tune starting with one is
    // silent until a tone the speaker can make.
    EXPECT_EQ(text(play("SoundOf x 1 440 0 100 1 10 0 100 1 880 0 100 1")),
              text(tonesFrom(0, {{440, 200}, {880, 100}})));
    EXPECT_EQ(text(play("SoundOf x 1 0 10 100 1 880 0 100 1")), text(tonesFrom(400, {{880, 100}})));
}

TEST_F(SoundOfPlayerTest, AShorterLineDoesNotReplayOldRecords) {
    play("SoundOf x 1 440 0 100 1 880 0 100 1 1760 0 100 1");
    EXPECT_EQ(text(play("SoundOf x 1 330 0 50 1")), text(tonesFrom(300, {{330, 50}})));
}

TEST_F(SoundOfPlayerTest, SixteenBitFrequenciesAndDurations) {
    // 32767 + 1 is -32768, which the timer takes as 32768 Hz; a negative length
    // is no wait at all.
    EXPECT_EQ(text(play("SoundOf x 1 32767 1 20 1 440 0 -5 1 550 0 10 1")),
              text(tonesFrom(0, {{32768, 20}, {440, 0}, {550, 10}})));
}

TEST_F(SoundOfPlayerTest, TheScreenIsShownFirstAndNoKeyIsTaken) {
    videoBuffer[0] = 'S';
    const int presentsBefore = m().presents;
    m().typeAhead(keys::kEnter);
    play("SoundOf Ring 1 440 0 200 1");
    EXPECT_GT(m().presents, presentsBefore) << "the screen is shown before the first tone";
    EXPECT_EQ(m().shown[0], 'S');
    EXPECT_EQ(m().waitingKeys().size(), 1u) << "the key waits for the editor";
    EXPECT_EQ(m().waits, 0);
}

TEST_F(SoundOfPlayerTest, EscEndsALongTuneAndOtherKeysWait) {
    // 30,000 passes of ten one-second tones: without a way out, half a week.
    m().typeAhead(keys::kDown);
    m().typeAhead(keys::kEsc);
    const auto tones = play("SoundOf Ring 30000 440 0 1000 10");
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_EQ(tones[0].hz, 440);
    EXPECT_LE(tones[0].duration, 100u) << "Esc is seen within a tenth of a second";
    ASSERT_EQ(m().waitingKeys().size(), 1u) << "Esc is used up, Down waits for the editor";
    EXPECT_EQ(m().waitingKeys().front().word, keys::kDown);
}

// The whole road: a line accepted in the line editor is played as it now reads.
class SoundOfEditTest : public EditorTest {};

TEST_F(SoundOfEditTest, AnAcceptedSoundOfLinePlaysAndNothingElseDoes) {
    EditorView& v = open({"SoundOf Ring 1 440 0 200 1", "Address 2:5020/1"});
    key(keys::kEnter);
    key(keys::kEnd);
    m().text(" 880 0 100 1");
    key(keys::kEnter);
    check([&] {
        EXPECT_EQ(text(m().tones), text(tonesFrom(0, {{440, 200}, {880, 100}})));
        m().tones.clear();
    });
    key(keys::kEnter);  // edited and left with Esc: nothing plays
    m().text("9");
    key(keys::kEsc);
    keys({keys::kDown, keys::kEnter});  // another line, accepted: nothing plays
    m().text("0");
    key(keys::kEnter);
    check([&] { EXPECT_EQ(text(m().tones), ""); });
    key(keys::kEsc);
    v.run(0);
}

}  // namespace

}  // namespace editor
