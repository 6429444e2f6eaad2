// The whole program in-process on the headless machine: a temporary mailer folder,
// a script of keys with screen checks in between, then the exit status, the files
// and the screen. A script that runs out of keys fails the test at once.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "app/chooser.h"
#include "app/file_pick_list.h"
#include "app/main_menu.h"
#include "app/main_routine.h"
#include "app/program_end.h"
#include "app/program_state.h"
#include "app/settings_file.h"
#include "app/shut_down.h"
#include "doc/doc_globals.h"
#include "doc/file_table.h"
#include "editor/editor_state.h"
#include "headless_fixture.h"
#include "platform/ascii_case.h"
#include "platform/dos_files.h"
#include "platform/key_words.h"
#include "platform/terminal_signals.h"
#include "scoped_env.h"
#include "scratch_directory.h"
#include "screen/colour_scheme.h"
#include "widgets/help_context.h"
#include "widgets/key_help_line.h"
#include "widgets/status_line.h"

namespace scenario {

// What a test throws to stand for an end the process does not come back from (a
// signal): the run stops where it stands, with this status.
struct ProgramEnded {
    int status;
};

// A small point set-up: T-MAIL.CTL with three sections, the files it names.
inline const std::vector<std::string> kMainLines = {
    ";=== Addresses ===================", "Address 2:5020/9999.1", "SysOp Test Point",
    ";=== Modem =======================", "Modem MODEM.CTL",       "Port 1",
    ";=== Security ====================", "Security SECURITY.CTL", "include ROUTE.CTL",
};

}  // namespace scenario

class Scenario : public HeadlessTest {
  protected:
    explicit Scenario(int rows = 25) : HeadlessTest(rows, true) {
        dir_ = scratch_.path() / "fido";
        std::filesystem::create_directories(dir_);
        platform::setDriveMap({{'C', scratch_.path().string()}});
        std::filesystem::current_path(dir_);
        writeLines("T-MAIL.CTL", scenario::kMainLines);
        writeLines("MODEM.CTL", {"Init ATZ", "Dial ATDP", "Speed 57600"});
        writeLines("SECURITY.CTL", {"2:5020/1 secret"});
        writeLines("ROUTE.CTL", {"Route 2:5020/1 2:*"});
    }
    ~Scenario() override {
        closeWindows();
        doc::releaseFileTable();
        app::resetMainMenu();
        platform::resetDriveMap();
    }

    // ---- the mailer folder ------------------------------------------------------
    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    // Lines joined with CR LF, none after the last, as the program writes them.
    void writeLines(const std::string& name, const std::vector<std::string>& lines) {
        writeFile(name, joined(lines));
    }
    static std::string joined(const std::vector<std::string>& lines) {
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
        return text;
    }
    std::string readFile(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
    const std::filesystem::path& dir() const { return dir_; }

    // ---- the run ------------------------------------------------------------------
    // Runs the program from a clean state with the DOS arguments; the exit status,
    // or -1 after a failure already reported (the script ran out of keys).
    int run(std::initializer_list<const char*> arguments = {}) {
        app::resetProgramState();
        std::vector<const char*> args(arguments);
        try {
            return app::morvanteMain(static_cast<int>(args.size()), args.data());
        } catch (const scenario::ProgramEnded& end) {
            return end.status;
        } catch (const platform::ScriptExhausted& e) {
            ADD_FAILURE() << e.what();
            return -1;
        }
    }

    // The windows a run ended by Alt-X leaves open, in the reverse order of opening.
    static void closeWindows() { app::closeProgramWindows(); }

    // ---- the script -----------------------------------------------------------------
    void key(uint16_t word, uint8_t modifiers = 0) { m().key(word, modifiers); }
    void keys(std::initializer_list<uint16_t> words) { m().keys(words); }
    void type(const std::string& text) { m().text(text); }
    void check(std::function<void()> action) { m().step(std::move(action)); }

  public:
    // The screen, for checks written as free functions too.
    using HeadlessTest::attrAt;
    using HeadlessTest::charAt;
    using HeadlessTest::row;
    // The screen row's text from column `from`, `n` cells, trailing blanks cut.
    static std::string text(int r, int from = 0, int n = -1) {
        std::string s = row(r, from, n);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    // Whether any row of the screen holds the text.
    static bool onScreen(const std::string& needle) {
        for (int r = 0; r < screen::screenRows; ++r)
            if (row(r).find(needle) != std::string::npos) return true;
        return false;
    }

  protected:
    ScratchDirectory scratch_{"scenario"};
    std::filesystem::path dir_;
    // The state folder lies beside the mailer folder: state/morvante.
    ScopedEnv stateVariable_{"XDG_STATE_HOME", (scratch_.path() / "state").string()};
};

// The same on a 24-row terminal, the smallest the program runs on.
class Scenario24 : public Scenario {
  protected:
    Scenario24() : Scenario(24) {}
};
