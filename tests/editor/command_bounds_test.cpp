// Every command of the editor's table, with the bar on the first and on the last
// line of an empty file, a one-line file and a longer one, with and without a block:
// no command may take the bar or the block off the document, and the block copied
// after it holds lines of the document only. Run under the sanitizers, the same
// cases catch any read or write of a line outside the document.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "editor/block_commands.h"
#include "editor/command_table.h"
#include "editor_test_support.h"
#include "platform/bios_keys.h"
#include "screen/key_reader.h"

namespace editor {

using doc::createFileTable;
using doc::EditFile;
using doc::fileCount;
using doc::fileTable;
using doc::fillEntry;
using doc::releaseFileTable;

using screen::Attribute;
using screen::closeWindow;
using screen::doubleFrame;
using screen::getTextInfo;
using screen::kSlotEditBorder;
using screen::openWindow;
using screen::screenColumns;
using screen::screenRows;
using screen::selectWindowInterior;
using screen::slotBackground;
using screen::slotForeground;

namespace {

using Lines = std::vector<std::string>;

// Which view put its bar up last: the list loop does so just before it reads a key,
// so a wait that follows is the editor's; any other wait is a window's (a field, a
// message, the scan-code viewer, the include file's own editor).
const EditFile* barShownBy = nullptr;

class WatchedView : public EditorView {
  public:
    void paintRow(int16_t row, Attribute attr) override {
        EditorView::paintRow(row, attr);
        if (attr == barAttr()) barShownBy = this;
    }
    int16_t translateKey(int16_t key) override {
        barShownBy = nullptr;
        return EditorView::translateKey(key);
    }
};

EditFile* makeWatchedView() {
    return new WatchedView;
}

// Where a mouse click lands.
enum class Click { kNone, kOnBar, kBelowLastLine, kOnFrame };

struct Input {
    uint16_t word = 0;
    uint8_t modifiers = 0;
    Click click = Click::kNone;
};

constexpr uint8_t kShiftCtrl = platform::kLeftShift | platform::kCtrlDown;

Input stroke(uint16_t word, uint8_t modifiers = 0) {
    return {word, modifiers, Click::kNone};
}

// The characters of text, then Enter: an answer to a field.
std::vector<Input> typedThenEnter(const std::string& text) {
    std::vector<Input> out;
    for (unsigned char c : text)
        out.push_back(stroke(platform::keyWordForChar(c),
                             platform::isShiftedChar(c) ? platform::kLeftShift : 0));
    out.push_back(stroke(keys::kEnter));
    return out;
}

// One way to give a command: its key (or click) and what its windows are answered
// with. Whatever is not answered gets Esc.
struct Variant {
    std::string name;
    Input input;
    std::vector<Input> answers;
};

// The key number as an extended key: the editor folds a character and a scan code
// of one number into one command, so this reaches every entry of the table.
Input numberKey(int number, uint8_t modifiers) {
    return stroke(static_cast<uint16_t>(number << 8), modifiers);
}

std::vector<Variant> variantsOf(int number) {
    const std::string n = "key " + std::to_string(number);
    if (number == keys::kCharMouseClick) {
        return {
            {"a click on the bar's row, the edit left with Esc", {0, 0, Click::kOnBar}, {}},
            {"a click on the bar's row, the line edited",
             {0, 0, Click::kOnBar},
             typedThenEnter("x")},
            {"a click below the last line", {0, 0, Click::kBelowLastLine}, {}},
            {"a click on the frame", {0, 0, Click::kOnFrame}, {}},
        };
    }
    std::vector<Variant> out = {
        {n, numberKey(number, 0), {}},
        {n + " with Shift and Ctrl", numberKey(number, kShiftCtrl), {}},
    };
    if (number == keys::scanOf(keys::kF5)) {
        for (const char* line : {"0", "-7", "1", "2", "32767"})
            out.push_back({n + " to line " + line, numberKey(number, 0), typedThenEnter(line)});
    }
    if (number == keys::kCharEnter)
        out.push_back({n + ", the line edited", numberKey(number, 0), typedThenEnter("x")});
    if (number == keys::scanOf(keys::kF7)) {
        for (const char* text : {"C", "SUB", "no such text"})
            out.push_back({n + " for " + text, numberKey(number, 0), typedThenEnter(text)});
    }
    return out;
}

struct Document {
    const char* name;
    std::string bytes;
};

// 30 lines, more than the pane shows, naming an include file on the first and the
// last line, with sections and commented lines between.
std::string longFile() {
    Lines lines = {"include SUB.CTL", ";=== One ===", "Address 2:5020/1"};
    for (int i = 0; i < 12; ++i) lines.push_back(i % 3 ? "; comment " + std::to_string(i) : "a");
    lines.push_back(";=== Two ===");
    while (lines.size() < 29) lines.push_back("Port " + std::to_string(lines.size()));
    lines.push_back("include SUB.CTL");
    std::string bytes;
    for (size_t i = 0; i < lines.size(); ++i) bytes += (i ? "\r\n" : "") + lines[i];
    return bytes;
}

const Document kDocuments[] = {
    {"an empty file", ""},
    {"a one-line file", "include SUB.CTL"},
    {"a file of 30 lines", longFile()},
};

const Input kFirstLine = stroke(keys::kCtrlHome);
const Input kLastLine = stroke(keys::kCtrlEnd);
const Input kMark = stroke(keys::kF4);

struct Place {
    const char* name;
    Input bar, otherEnd;
};

const Place kPlaces[] = {
    {"the bar on the first line", kFirstLine, kLastLine},
    {"the bar on the last line", kLastLine, kFirstLine},
};

struct BlockSetup {
    const char* name;
    std::vector<Input> (*keysFor)(const Place&);
};

const BlockSetup kBlocks[] = {
    {"no block", [](const Place& p) { return std::vector<Input>{p.bar}; }},
    {"a block being marked at the bar",
     [](const Place& p) {
         return std::vector<Input>{p.bar, kMark};
     }},
    {"a block being marked from the other end",
     [](const Place& p) {
         return std::vector<Input>{p.otherEnd, kMark, p.bar};
     }},
    {"a block of the bar's line alone",
     [](const Place& p) {
         return std::vector<Input>{p.bar, kMark, kMark};
     }},
    {"a block of the whole file",
     [](const Place& p) {
         return std::vector<Input>{kFirstLine, kMark, kLastLine, kMark, p.bar};
     }},
};

// After the command: the block copied and pasted at the bar.
const std::vector<Input> kAfterwards = {stroke(keys::kAltF4), stroke(keys::kShiftF4)};

}  // namespace

class CommandBoundsTest : public EditorTest {
  protected:
    CommandBoundsTest() {
        writeBytes(dir / "SUB.CTL", "sub 1\r\nsub 2");
        minSection = 99;  // straight to the lines: Esc then ends the run
    }

    // The bar and the block on lines of the document, the list's position whole,
    // and every copied line one of the document's.
    static void expectWithinDocument(const EditorView& f, const std::string& where) {
        SCOPED_TRACE(where);
        ASSERT_GE(f.count(), 1);
        EXPECT_GE(f.current(), 0);
        EXPECT_LT(f.current(), f.count());
        EXPECT_GE(f.topItem(), 0);
        EXPECT_EQ(f.topItem() + f.barRow() - 1, f.current());
        if (f.blockState != BlockState::kNone) {
            EXPECT_GE(f.blockStart, 0);
            EXPECT_LE(f.blockStart, f.blockEnd);
        }
        if (f.blockState == BlockState::kMarking) {
            EXPECT_EQ(f.blockEnd, f.current());
        }
        const Lines text(f.lines().all().begin(), f.lines().all().end());
        for (int i = 0; i < editorSession().clipboard.count; ++i)
            EXPECT_NE(std::find(text.begin(), text.end(), editorSession().clipboard.lines[i]),
                      text.end())
                << "clipboard line " << i;
    }

    // Presses an input now, as the user would while the program waits.
    void press(const Input& in, const EditFile& f) {
        if (in.click == Click::kNone) {
            m().typeAhead(in.word, in.modifiers);
            return;
        }
        const int top = getTextInfo().windowTop - 1;  // the pane's first row, 0-based
        int row = top - 1;                            // the frame above it
        if (in.click == Click::kOnBar) row = top + f.barRow() - 1;
        if (in.click == Click::kBelowLastLine) row = top + (f.count() - f.topItem());
        m().pressNow(10, row);
    }

    // One wait of the program: the editor gets its next input (Esc once there is
    // none left), a window the answer to the last command, a held button its release.
    void serve(int generation) {
        if (generation != generation_) return;  // left over from an earlier run
        if (++waits_ > 200) {
            ADD_FAILURE() << name_ << ": the run does not end";
            return;
        }
        // Every entry is a WatchedView.
        const auto& main = static_cast<const EditorView&>(*fileTable[0]);
        if (m().mouseDriver().buttons) {
            m().releaseNow();
        } else if (barShownBy == &main) {
            expectWithinDocument(main, name_ + ", while the editor waits");
            Input next = stroke(keys::kEsc);
            if (!editorInputs_.empty()) {
                next = editorInputs_.front().input;
                answers_.assign(editorInputs_.front().answers.begin(),
                                editorInputs_.front().answers.end());
                editorInputs_.pop_front();
            }
            press(next, main);
        } else {
            Input answer = stroke(keys::kEsc);
            if (!answers_.empty()) {
                answer = answers_.front();
                answers_.pop_front();
            }
            press(answer, main);
        }
        m().step([this, generation] { serve(generation); });
    }

    // T-MAIL.CTL as entry 0 of the table (the include command works there only),
    // in a full-height pane; the setup keys, the command and the keys after it.
    void runCase(const Document& doc, const std::vector<Input>& setup, const Variant& command,
                 const std::string& name) {
        releaseFileTable();
        dropJournals();
        resetEditorState();
        ASSERT_EQ(createFileTable(makeWatchedView), 1);
        writeBytes(dir / "T-MAIL.CTL", doc.bytes);
        char fileName[] = "T-MAIL.CTL";
        ASSERT_EQ(fillEntry(*fileTable[0], fileName), 1);
        fileCount = 1;
        auto& main = static_cast<EditorView&>(*fileTable[0]);
        editorSession().panes.file[0] = &main;
        editorSession().panes.window[0] =
            openWindow(1, 2, screenColumns, screenRows - 1, slotForeground(kSlotEditBorder),
                       slotBackground(kSlotEditBorder), doubleFrame, 0);
        selectWindowInterior(editorSession().panes.window[0]);

        name_ = name;
        editorInputs_.clear();
        for (const Input& in : setup) editorInputs_.push_back({"", in, {}});
        editorInputs_.push_back(command);
        for (const Input& in : kAfterwards) editorInputs_.push_back({"", in, {}});
        answers_.clear();
        waits_ = 0;
        barShownBy = nullptr;
        const int generation = ++generation_;
        m().step([this, generation] { serve(generation); });

        main.run(0);
        expectWithinDocument(main, name + ", at the end");
        ++generation_;
        closeWindow(editorSession().panes.window[0]);
        editorSession().panes.window[0] = nullptr;
        editorSession().panes.file[0] = nullptr;
    }

    std::deque<Variant> editorInputs_;
    std::deque<Input> answers_;
    std::string name_;
    int generation_ = 0;
    int waits_ = 0;
};

TEST_F(CommandBoundsTest, EveryCommandKeepsTheBarAndTheBlockOnTheDocument) {
    int commands = 0;
    for (int number = 0; number < 256; ++number) {
        if (!commandFor(static_cast<int16_t>(number))) continue;
        ++commands;
        for (const Variant& v : variantsOf(number))
            for (const Document& doc : kDocuments)
                for (const Place& place : kPlaces)
                    for (const BlockSetup& block : kBlocks)
                        runCase(
                            doc, block.keysFor(place), {v.name, v.input, v.answers},
                            v.name + ", " + place.name + ", " + block.name + ", in " + doc.name);
    }
    // The table itself: a command dropped from it would go untested unnoticed.
    EXPECT_GE(commands, 29);
}

// The way the fault was found: the block marked on the first line, a line number of
// 0, then the copy. The block was taken from the line before the first.
TEST_F(CommandBoundsTest, CopyAfterGoingToLineZeroWhileMarkingTakesTheFirstLine) {
    runCase(kDocuments[2], {kFirstLine, kMark},
            {"F5 to line 0", stroke(keys::kF5), typedThenEnter("0")}, "F4, F5 0 Enter, Alt-F4");
    // The paste that followed the copy put the first line before itself.
    EXPECT_EQ(std::string(fileTable[0]->lines()[0]), "include SUB.CTL");
    EXPECT_EQ(std::string(fileTable[0]->lines()[1]), "include SUB.CTL");
    EXPECT_EQ(fileTable[0]->count(), 31);
}

}  // namespace editor
