// Answers whatever the program asks while it saves, from what the screen shows:
// for runs whose questions and boxes depend on the fault met, so that no script of
// keys can be written beforehand. Each text answered is kept, for the checks.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/headless_backend.h"
#include "screen/screen_model.h"

namespace answers {

constexpr uint16_t kYes = 0x1579;  // y
constexpr uint16_t kNo = 0x316E;   // n
constexpr uint16_t kEnter = 0x1C0D;

struct Rule {
    const char* shows;           // a text on the screen
    std::vector<uint16_t> keys;  // the answer the first time, the second, ...; the last repeats
};

// The text of a screen row, as UTF-8.
inline std::string screenRow(int row) {
    std::string out;
    for (int c = 0; c < screen::screenColumns; ++c)
        platform::appendUtf8(out, platform::cp437ToUnicode(
                                      screen::videoBuffer[(row * screen::screenColumns + c) * 2]));
    return out;
}

class SaveAnswers {
  public:
    SaveAnswers(platform::HeadlessBackend& machine, std::vector<Rule> rules)
        : machine_(machine), rules_(std::move(rules)) {}

    // A new run: the texts and counts start afresh, and one answering step waits at
    // the end of the script (it puts the next one there each time it answers). The
    // step an earlier run left waiting does nothing.
    void start() {
        shown_.clear();
        counts_.assign(rules_.size(), 0);
        problem_.clear();
        ++run_;
        queue();
    }

    const std::vector<std::string>& shown() const { return shown_; }
    // What could not be answered, or "".
    const std::string& problem() const { return problem_; }

    // Whether a text shown contains part, and the first such text.
    bool saw(const std::string& part, std::string* text = nullptr) const {
        for (const std::string& s : shown_) {
            if (s.find(part) == std::string::npos) continue;
            if (text) *text = s;
            return true;
        }
        return false;
    }

  private:
    static constexpr size_t kMostAnswers = 40;  // more means the program asks in a loop

    void queue() {
        machine_.step([this, run = run_] {
            if (run == run_) answer();
        });
    }

    void answer() {
        if (shown_.size() >= kMostAnswers) return fail("the program keeps asking");
        // The questions and boxes stand on rows 10 to 12.
        for (int row = 9; row <= 13; ++row) {
            const std::string text = screenRow(row);
            for (size_t i = 0; i < rules_.size(); ++i) {
                if (text.find(rules_[i].shows) == std::string::npos) continue;
                shown_.push_back(trimmed(text, rules_[i].shows));
                const std::vector<uint16_t>& keys = rules_[i].keys;
                machine_.typeAhead(keys[std::min(counts_[i]++, keys.size() - 1)]);
                queue();
                return;
            }
        }
        std::string screen;
        for (int row = 0; row < screen::screenRows; ++row) screen += screenRow(row) + "\n";
        fail("nothing to answer on the screen:\n" + screen);
    }

    // The program waits for a key no rule gives: the run ends here.
    void fail(const std::string& why) {
        problem_ = why;
        throw platform::ScriptExhausted();
    }

    // The box's text: the row between the frame's sides around the part found.
    static std::string trimmed(const std::string& row, const char* part) {
        const std::string side = "║";
        const size_t at = row.find(part);
        const size_t open = row.rfind(side, at);
        const size_t close = row.find(side, at);
        if (open == std::string::npos || close == std::string::npos) return row;
        return row.substr(open + side.size(), close - open - side.size());
    }

    platform::HeadlessBackend& machine_;
    std::vector<Rule> rules_;
    std::vector<size_t> counts_;
    std::vector<std::string> shown_;
    std::string problem_;
    int run_ = 0;
};

}  // namespace answers
