// Every screen at the size of the window: drawn at 80 x 25, 132 x 43 and 200 x 60 as
// text kept beside the test, and laid out again when the window changes size while
// it shows, its state kept: after a resize the screen is the one a program started
// at that size draws. MORVANTE_UPDATE_SNAPSHOTS=1 writes the texts anew.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "scenario.h"

namespace {

using namespace keys;

struct Size {
    int columns;
    int rows;
};
constexpr Size kSizes[] = {{80, 25}, {132, 43}, {200, 60}};

// A screen and the keys that reach it from the start (the pick list).
struct ScreenCase {
    const char* name;
    std::vector<uint16_t> keys;
};

// T-MAIL.CTL and SECURITY.CTL have sections enough for their section menus (four);
// MODEM.CTL has none.
constexpr uint16_t kLetterA = 0x1E61;
const ScreenCase kScreens[] = {
    {"pick_list", {}},
    {"main_menu", {kEsc}},
    {"pick_list_help", {kF1}},
    {"about_box", {kEsc, kEnd, kUp, kUp, kEnter}},
    {"chooser", {kF3}},
    {"section_menu", {kEnter}},
    {"editor", {kEnter, kEnter, kDown, kDown}},
    {"line_edit", {kEnter, kEnter, kDown, kEnter, kLetterA, kLeft}},
    {"search", {kEnter, kEnter, kF7, kLetterA}},
    {"split_screen", {kEnter, kEnter, kF3, kDown, kEnter}},
    {"split_section_menu", {kEnter, kEnter, kF3, kDown, kDown, kEnter}},
    {"end_question", {kEnter, kEnter, kDown, kDel, kAltX}},
};

// A T-MAIL.CTL of five sections and some forty lines, and a SECURITY.CTL of four.
std::vector<std::string> sectionedLines(const char* first, int sections, int linesEach) {
    std::vector<std::string> lines;
    for (int s = 1; s <= sections; ++s) {
        lines.push_back(";=== Part " + std::to_string(s) + " of " + first + " ==========");
        for (int i = 1; i <= linesEach; ++i)
            lines.push_back(std::string(first) + " " + std::to_string(s) + "." + std::to_string(i) +
                            "   ; a line long enough to be cut on the narrowest screen, longer"
                            " than seventy-eight characters by some way");
    }
    return lines;
}

std::string snapshotPath(const char* name, Size size) {
    return std::string(MORVANTE_SNAPSHOT_DIR) + "/" + name + "_" + std::to_string(size.columns) +
           "x" + std::to_string(size.rows) + ".txt";
}

// The screen as text: one line a row, the cursor's cell and type at the end.
std::string screenText() {
    std::string text;
    for (int r = 0; r < screen::screenRows; ++r) text += Scenario::row(r) + "\n";
    const auto& machine = static_cast<platform::HeadlessBackend&>(platform::backend());
    text += "cursor " + std::to_string(machine.cursorType) + " at " +
            std::to_string(machine.cursorColumn) + "," + std::to_string(machine.cursorRow) + "\n";
    return text;
}

// The screen against the text kept for it (written anew when asked to).
void expectSnapshot(const char* name, Size size) {
    ASSERT_EQ(screen::screenColumns, size.columns);
    ASSERT_EQ(screen::screenRows, size.rows);
    const std::string path = snapshotPath(name, size);
    const std::string shown = screenText();
    if (std::getenv("MORVANTE_UPDATE_SNAPSHOTS")) {
        std::ofstream(path, std::ios::binary) << shown;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no snapshot " << path << " (MORVANTE_UPDATE_SNAPSHOTS=1 writes it)";
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(shown, kept.str()) << "the screen " << name << " differs from " << path;
}

class SizedScenario : public Scenario {
  protected:
    explicit SizedScenario(Size size = {80, 25}) : Scenario(size.rows, size.columns) {}

    // Each run starts from the same files and no journal of the run before.
    void freshSetUp() {
        std::filesystem::remove_all(scratch_.path() / "state");
        std::vector<std::string> main = sectionedLines("Address", 5, 8);
        main.insert(main.end(), {"Modem MODEM.CTL", "Security SECURITY.CTL", "include ROUTE.CTL"});
        writeLines("T-MAIL.CTL", main);
        writeLines("MODEM.CTL", {"Init ATZ", "Dial ATDP", "Speed 57600"});
        writeLines("SECURITY.CTL", sectionedLines("2:5020/1", 4, 3));
        writeLines("ROUTE.CTL", {"Route 2:5020/1 2:*"});
    }
};

class WindowSize : public SizedScenario, public ::testing::WithParamInterface<Size> {
  protected:
    WindowSize() : SizedScenario(GetParam()) {}

    // The keys of a screen, then a check; the run ends there.
    void reach(const ScreenCase& screenCase, const std::function<void()>& atScreen) {
        freshSetUp();
        for (uint16_t word : screenCase.keys) key(word);
        check(atScreen);
        check([] { throw scenario::ProgramEnded{0}; });
        run();
    }
};

TEST_P(WindowSize, EachScreenIsDrawnForTheWindow) {
    for (const ScreenCase& screenCase : kScreens) {
        SCOPED_TRACE(screenCase.name);
        reach(screenCase, [&] { expectSnapshot(screenCase.name, GetParam()); });
        closeWindows();
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowSize, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.columns) + "x" +
                                    std::to_string(info.param.rows);
                         });

// Started at 80 x 25, each screen goes through the other sizes, once below the
// smallest screen: after each change it is what a start at that size draws.
class Resize : public SizedScenario {};

TEST_F(Resize, EachScreenIsLaidOutAgainWithItsState) {
    const Size path[] = {{200, 60}, {132, 43}, {60, 20}, {80, 25}, {200, 60}};
    for (const ScreenCase& screenCase : kScreens) {
        SCOPED_TRACE(screenCase.name);
        freshSetUp();
        for (uint16_t word : screenCase.keys) key(word);
        for (const Size size : path) {
            check([this, size] { m().resizeWindow(size.columns, size.rows); });
            check([&screenCase, size] {
                // Below the smallest screen the screen stays at 80 x 24.
                if (size.columns < 80) {
                    EXPECT_EQ(screen::screenColumns, 80);
                    EXPECT_EQ(screen::screenRows, 24);
                    return;
                }
                expectSnapshot(screenCase.name, size);
            });
        }
        check([] { throw scenario::ProgramEnded{0}; });
        run();
        closeWindows();
        m().resizeWindow(80, 25);
        m().adoptWindowSize();
        screen::initScreen();
    }
}

// A burst of resizes before the program looks: one layout, for the last size.
TEST_F(Resize, ABurstOfResizesLeavesTheLastSize) {
    freshSetUp();
    keys({kEnter, kEnter, kDown, kDown});
    check([this] {
        m().resizeWindow(100, 30);
        m().resizeWindow(200, 60);
        m().resizeWindow(90, 40);
        m().resizeWindow(132, 43);
    });
    check([] { expectSnapshot("editor", {132, 43}); });
    check([] { throw scenario::ProgramEnded{0}; });
    run();
}

}  // namespace
