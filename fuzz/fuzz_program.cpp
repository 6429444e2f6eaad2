// The whole program on the headless machine, in a scratch copy of a small set-up,
// driven by the fuzzer's bytes as keys and clicks; at the end Alt-X, each question
// answered Y or N from the input. After each run the scratch folder is checked, and
// any breach ends the process with the keys that led to it:
//   - the program ended (a bound on the keys it reads);
//   - every file of the set-up holds its old bytes or exactly the text the program
//     held for it when the question about it was answered with anything but N, or
//     when it saved it without a question (F2);
//   - a backup holds the old bytes of its file or a text saved for it earlier (F2),
//     an emergency copy a text the program held; no other file appears;
//   - every file written (a save, an emergency copy) loads back as exactly the
//     lines the program held when it was written;
//   - MORVANTE.CFG is 285 bytes or absent;
//   - a changed file comes with exit status 1 or 3, and the status is 0, 1 or 3;
//   - no file outside the scratch folder is created or changed (write_guard).
// The shell (F10) and the speaker are the headless machine's doubles. Every run
// starts from the same state: the program's (resetProgramState), the machine's and
// the scratch folder's.
//
// Input: byte 0 the command line and the screen (bit 0 "/N", bit 1 a shell
// program, bits 2-3 the rows), byte 1 the answers at the end (bit i for the i-th
// question, 1 for Y), then actions: one byte picks a key of keyTable() or one of
// the actions after them, which take their operands from the next bytes.
//
// Environment: MORVANTE_FUZZ_SESSIONS=FILE MORVANTE_FUZZ_SEEDS=DIR writes each
// session of FILE (see program_sessions.txt) as an input into DIR and ends.
// MORVANTE_FUZZ_TWICE=1 runs each input again in a process forked before the first
// run: the screens, the status and the files must be the same there, or a reset
// misses some state. MORVANTE_FUZZ_SHOW=1 prints the keys as they are typed and the
// status of each run, MORVANTE_FUZZ_SCREENS=1 the screen each time the program
// waits. A sanitizer's report and a breach end with the keys of the run.
#include <fcntl.h>
#include <malloc.h>
#include <sanitizer/asan_interface.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_menu.h"
#include "app/main_routine.h"
#include "app/program_end.h"
#include "app/program_state.h"
#include "app/settings_file.h"
#include "doc/backup_name.h"
#include "doc/edit_file.h"
#include "doc/file_question.h"
#include "doc/file_table.h"
#include "doc/line_files.h"
#include "doc/line_store.h"
#include "fuzz/write_guard.h"
#include "platform/bios_keys.h"
#include "platform/dos_drives.h"
#include "platform/dos_text_mode.h"
#include "platform/headless_backend.h"
#include "platform/key_words.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"

using app::closeProgramWindows;
using app::goldEdPath;
using app::kSettingsFileSize;
using app::morvanteMain;
using app::resetMainMenu;
using app::resetProgramState;
using app::resetSettings;
using app::settingsChanged;
using app::writeSettings;

using doc::backupName;
using doc::EditFile;
using doc::fileCount;
using doc::fileTable;
using doc::releaseFileTable;
using doc::windowText;

using screen::initScreen;
using screen::resetKeyReader;
using screen::screenColumns;
using screen::screenRows;
using screen::videoBuffer;

namespace {

namespace fs = std::filesystem;

// ---- the keys ----------------------------------------------------------------------

struct Key {
    std::string name;
    uint16_t word;
    uint8_t modifiers;
};

constexpr uint8_t kShift = platform::kLeftShift;
constexpr uint8_t kCtrl = platform::kCtrlDown;
constexpr uint8_t kAlt = platform::kAltDown;

// Every key of the editor's command table, the lists, menus, fields and dialogs, the
// global keys, and their neighbours with Shift, Ctrl and Alt.
std::vector<Key> makeKeys() {
    using namespace keys;
    std::vector<Key> k = {
        {"Esc", kEsc, 0},
        {"Enter", kEnter, 0},
        {"Ctrl-Enter", kCtrlEnter, kCtrl},
        {"Space", kSpace, 0},
        {"Backspace", kBackspace, 0},
        {"Tab", kTab, 0},
        {"Shift-Tab", kShiftTab, kShift},
        {"Ctrl-Backspace", kCtrlBackspace, kCtrl},
        {"Alt-Backspace", kAltBackspace, kAlt},
        {"Alt-Enter", kAltEnter, kAlt},
        {"Alt-Esc", kAltEsc, kAlt},
        {"Ctrl-Tab", kCtrlTab, kCtrl},
        {"Up", kUp, 0},
        {"Down", kDown, 0},
        {"Left", kLeft, 0},
        {"Right", kRight, 0},
        {"Home", kHome, 0},
        {"End", kEnd, 0},
        {"PgUp", kPgUp, 0},
        {"PgDn", kPgDn, 0},
        {"Ins", kIns, 0},
        {"Del", kDel, 0},
        {"Center", kCenter, 0},
        {"Shift-Up", kUp, kShift},
        {"Shift-Down", kDown, kShift},
        {"Shift-Home", kHome, kShift},
        {"Shift-End", kEnd, kShift},
        {"Ctrl-Home", kCtrlHome, kCtrl},
        {"Ctrl-End", kCtrlEnd, kCtrl},
        {"Ctrl-PgUp", kCtrlPgUp, kCtrl},
        {"Ctrl-PgDn", kCtrlPgDn, kCtrl},
        {"Ctrl-Left", kCtrlLeft, kCtrl},
        {"Ctrl-Right", kCtrlRight, kCtrl},
        {"Ctrl-Up", kCtrlUp, kCtrl},
        {"Ctrl-Down", kCtrlDown, kCtrl},
        {"Ctrl-Ins", kCtrlIns, kCtrl},
        {"Ctrl-Del", kCtrlDel, kCtrl},
        {"Alt-Home", kAltHome, kAlt},
        {"Alt-Up", kAltUp, kAlt},
        {"Alt-PgUp", kAltPgUp, kAlt},
        {"Alt-Left", kAltLeft, kAlt},
        {"Alt-Right", kAltRight, kAlt},
        {"Alt-End", kAltEnd, kAlt},
        {"Alt-Down", kAltDown, kAlt},
        {"Alt-PgDn", kAltPgDn, kAlt},
        {"Alt-Ins", kAltIns, kAlt},
        {"Alt-Del", kAltDel, kAlt},
        {"Alt-X", kAltX, kAlt},
        {"F11", kF11, 0},
        {"F12", kF12, 0},
        {"Shift-F11", kShiftF11, kShift},
        {"Shift-F12", kShiftF12, kShift},
        {"Ctrl-F11", kCtrlF11, kCtrl},
        {"Ctrl-F12", kCtrlF12, kCtrl},
        {"Alt-F11", kAltF11, kAlt},
        {"Alt-F12", kAltF12, kAlt},
    };
    for (int n = 1; n <= 10; ++n) {
        const std::string f = "F" + std::to_string(n);
        k.push_back({f, fKey(n), 0});
        k.push_back({"Shift-" + f, shiftFKey(n), kShift});
        k.push_back({"Ctrl-" + f, ctrlFKey(n), kCtrl});
        k.push_back({"Alt-" + f, altFKey(n), kAlt});
    }
    // The answers, the letters the editor reads as commands, the keypad digits.
    for (char c : std::string("YNyn0128-;SAa")) {
        const auto ch = static_cast<uint8_t>(c);
        k.push_back({std::string(1, c), platform::keyWordForChar(ch),
                     static_cast<uint8_t>(platform::isShiftedChar(ch) ? kShift : 0)});
    }
    for (char c : std::string("YZ"))
        k.push_back(
            {std::string("Ctrl-") + c, platform::ctrlLetterWord(static_cast<uint8_t>(c)), kCtrl});
    return k;
}

const std::vector<Key>& keyTable() {
    static const std::vector<Key> table = makeKeys();
    return table;
}

// The actions after the keys, by their number past the last key.
enum Action : int {
    kTypeChar,    // operand: the character
    kCtrlLetter,  // operand: the letter, modulo 26
    kAltChar,     // operand: a letter or digit, modulo 36
    kClick,       // operands: column, row, how long the button stays down
    kPaste,       // operand: a length of 1 to 16, then that many characters at once
    kActions
};

constexpr int kMaxEndKeys = 200;  // keys after the script before the program must end
constexpr int kRowsChoices[4] = {25, 24, 30, 50};

std::string keyName(uint8_t ch) {
    if (ch >= 0x20 && ch < 0x7F) return std::string("'") + static_cast<char>(ch) + "'";
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02Xh", ch);
    return buffer;
}

// ---- the scratch folder ----------------------------------------------------------------

struct Tree {
    std::map<std::string, std::string> files;  // host path to bytes
    std::set<std::string> folders;
};

// The file's bytes, read at once into a string of its size.
std::string bytesOf(const fs::path& path) {
    std::string bytes;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    struct stat st;
    if (fstat(fd, &st) == 0 && st.st_size > 0) bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    for (;;) {
        if (done == bytes.size()) bytes.resize(done + 4096);
        const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    close(fd);
    bytes.resize(done);
    return bytes;
}

// Adds what lies under root to tree.
void scanInto(Tree& tree, const fs::path& root) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_symlink()) continue;
        if (entry.is_directory())
            tree.folders.insert(entry.path().string());
        else if (entry.is_regular_file())
            tree.files[entry.path().string()] = bytesOf(entry.path());
    }
}

Tree scan(const fs::path& root) {
    Tree tree;
    scanInto(tree, root);
    return tree;
}

// Drops path and everything under it from a map or set keyed by path.
template <typename Paths>
void eraseUnder(Paths& paths, const std::string& path) {
    paths.erase(path);
    const std::string prefix = path + "/";
    auto it = paths.lower_bound(prefix);
    while (it != paths.end() && it->first.compare(0, prefix.size(), prefix) == 0)
        it = paths.erase(it);
}

template <>
void eraseUnder(std::set<std::string>& paths, const std::string& path) {
    paths.erase(path);
    const std::string prefix = path + "/";
    auto it = paths.lower_bound(prefix);
    while (it != paths.end() && it->compare(0, prefix.size(), prefix) == 0) it = paths.erase(it);
}

// The tree after a run, from the tree before it and the paths the run's calls named
// (the write guard sees every call that creates, changes or removes a file): each of
// them, and what lies under it, read again; nothing else can have changed.
Tree rescan(const Tree& before, const std::set<std::string>& touched) {
    Tree tree = before;
    for (const std::string& path : touched) {
        eraseUnder(tree.files, path);
        eraseUnder(tree.folders, path);
        std::error_code error;
        const fs::file_status status = fs::symlink_status(path, error);
        if (error) continue;  // gone
        if (fs::is_directory(status)) {
            tree.folders.insert(path);
            scanInto(tree, path);
        } else if (fs::is_regular_file(status)) {
            tree.files[path] = bytesOf(path);
        }
    }
    return tree;
}

struct Scratch {
    fs::path outside;  // the fuzzer's own current directory, given back after each run
    fs::path root;     // drive C:
    fs::path fido;     // the mailer's folder: the current directory
    fs::path home;     // HOME
    fs::path state;    // XDG_STATE_HOME
    Tree setup;        // the scratch folder as every run starts in it
};

Scratch scratch;

void removeScratch() {
    std::error_code ignored;
    fs::remove_all(scratch.root, ignored);
}

// A run that crashes ends without atexit: the scratch folders of processes that are
// gone (the process id is in the name) go when the next one starts.
void removeStaleScratch(const fs::path& tmp) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(tmp, error)) {
        const std::string name = entry.path().filename().string();
        int pid = 0;
        if (std::sscanf(name.c_str(), "morvante-program-%d-", &pid) != 1 || pid <= 0) continue;
        if (kill(pid, 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), error);
    }
}

// Where the scratch folder goes: TMPDIR when set, otherwise a folder in memory
// where there is one (a save syncs its files, and on a disk each sync waits for it),
// otherwise /tmp.
fs::path scratchParent() {
    const char* tmp = std::getenv("TMPDIR");
    if (tmp && *tmp) return tmp;
    if (access("/dev/shm", W_OK | X_OK) == 0) return "/dev/shm";
    return "/tmp";
}

void makeScratch() {
    const fs::path folder = scratchParent();
    removeStaleScratch(folder);
    std::string pattern =
        (folder / ("morvante-program-" + std::to_string(getpid()) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) std::abort();
    scratch.outside = fs::current_path();
    scratch.root = fs::canonical(pattern);
    scratch.fido = scratch.root / "FIDO";
    scratch.home = scratch.root / "home";
    scratch.state = scratch.root / "state";
    fs::copy(MORVANTE_FUZZ_SETUP, scratch.fido, fs::copy_options::recursive);
    fs::create_directories(scratch.home);
    fs::create_directories(scratch.state);
    setenv("HOME", scratch.home.c_str(), 1);
    setenv("XDG_STATE_HOME", scratch.state.c_str(), 1);
    setenv("SHELL", "/bin/sh", 1);
    std::atexit(removeScratch);
    // The settings as the program writes them: GoldEd's files are in a folder of
    // their own.
    if (chdir(scratch.fido.c_str()) != 0) std::abort();
    platform::setDriveMap({{'C', scratch.root.string()}});
    resetSettings();
    std::strcpy(goldEdPath, "GOLDED\\");
    settingsChanged = 1;
    if (!writeSettings()) std::abort();
    resetSettings();
    scratch.setup = scan(scratch.root);
    write_guard::allow(scratch.root.string());
    fs::current_path(scratch.outside);
}

// The scratch folder back as scanned at the start; the tree after the run is given.
void restoreScratch(const Tree& after) {
    for (const auto& [path, bytes] : after.files) {
        const auto it = scratch.setup.files.find(path);
        if (it == scratch.setup.files.end())
            fs::remove(path);
        else if (it->second != bytes)
            std::ofstream(path, std::ios::binary | std::ios::trunc) << it->second;
    }
    for (const auto& [path, bytes] : scratch.setup.files) {
        if (after.files.count(path)) continue;
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Folders the run made, the deepest first.
    for (auto it = after.folders.rbegin(); it != after.folders.rend(); ++it)
        if (!scratch.setup.folders.count(*it)) fs::remove_all(*it);
}

// ---- one run -----------------------------------------------------------------------------

std::string keyLog;  // what the run typed, for the report of a breach

void printKeyLog() {
    std::fprintf(stderr, "\n==fuzz_program== keys: %s\n", keyLog.c_str());
}

void printKeyLogAfterReport(const char*) {
    write_guard::disarm();
    printKeyLog();
}

// MORVANTE_FUZZ_SHOW: each key as it is typed, so that a run that crashes shows the
// keys that led there.
const bool showKeys = std::getenv("MORVANTE_FUZZ_SHOW") != nullptr;
// MORVANTE_FUZZ_SCREENS: the screen (code page 437) each time the program waits.
const bool showScreens = std::getenv("MORVANTE_FUZZ_SCREENS") != nullptr;
// MORVANTE_FUZZ_TWICE: each input run again in a clean process; the runs' traces
// (the screens, the keys, the files) are worked out for that alone.
const bool runTwice = std::getenv("MORVANTE_FUZZ_TWICE") != nullptr;

[[noreturn]] void breach(const std::string& what) {
    write_guard::disarm();
    std::fprintf(stderr, "\n==fuzz_program== %s\n", what.c_str());
    printKeyLog();
    std::abort();
}

uint64_t mix(uint64_t h, std::string_view bytes) {
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// The machine of one run: its keyboard and mouse play the script.
class FuzzMachine : public platform::HeadlessBackend {
  public:
    FuzzMachine(int rows, const uint8_t* script, size_t size, uint8_t answers)
        : HeadlessBackend(rows, true, true), script_(script), size_(size), answers_(answers) {}

    void readInput(int timeoutMs) override {
        if (timeoutMs <= 0) {
            // The release of a click comes while the program polls, as a terminal
            // sends it a moment after the press.
            if (releaseIn_ > 0 && --releaseIn_ == 0) mouse.buttons = 0;
            return;
        }
        if (runTwice)
            trace =
                mix(trace, std::string_view(reinterpret_cast<const char*>(videoBuffer),
                                            static_cast<size_t>(screenRows * screenColumns * 2)));
        if (mouse.buttons) {
            // The program waits with the button down: now it comes up.
            mouse.buttons = 0;
            releaseIn_ = 0;
            return;
        }
        if (showScreens) {
            for (int r = 0; r < screenRows; ++r)
                std::fprintf(stderr, "|%s|\n", screenRow(r).c_str());
        }
        holdSavedFiles();
        if (pos_ >= size_ && endKeys_++ > kMaxEndKeys)
            breach("the program did not end " + std::to_string(kMaxEndKeys) +
                   " keys after the script ran out");
        if (answerQuestion()) return;
        if (pos_ < size_) {
            play(nextByte());
            return;
        }
        // The script has run out: Alt-X, then Esc and Alt-X by turns until it ends.
        press(keyTable()[indexOf(++otherKeys_ % 2 ? "Alt-X" : "Esc")]);
    }

    // The texts the program held for each host path when a question about that file
    // was answered with anything but N, each with its lines; those the file may hold
    // at the end.
    std::map<std::string, std::map<std::string, std::vector<std::string>>> allowed;
    uint64_t trace = 1469598103934665603ull;

  private:
    static size_t indexOf(const std::string& name) {
        const auto& table = keyTable();
        for (size_t i = 0; i < table.size(); ++i)
            if (table[i].name == name) return i;
        std::abort();
    }

    int nextByte() { return pos_ < size_ ? script_[pos_++] : 0; }

    void note(const std::string& what) {
        if (showKeys) std::fprintf(stderr, "%s ", what.c_str());
        keyLog += keyLog.empty() ? what : " " + what;
        if (runTwice) trace = mix(trace, what);
    }

    void press(const Key& key) {
        note(key.name);
        give(key.word, key.modifiers);
    }

    void give(uint16_t word, uint8_t modifiers) {
        lastChar_ = static_cast<uint8_t>(word & 0xFF);
        acceptKey({word, modifiers});
    }

    void typeChar(uint8_t ch, bool shown = true) {
        if (shown) note(keyName(ch));
        give(platform::keyWordForChar(ch),
             static_cast<uint8_t>(platform::isShiftedChar(ch) ? kShift : 0));
    }

    void play(int byte) {
        const auto& table = keyTable();
        const int choice = byte % static_cast<int>(table.size() + kActions);
        if (choice < static_cast<int>(table.size())) {
            press(table[static_cast<size_t>(choice)]);
            return;
        }
        switch (choice - static_cast<int>(table.size())) {
            case kTypeChar: {
                const auto ch = static_cast<uint8_t>(nextByte());
                if (ch == 0) return;  // no key makes it alone
                typeChar(ch);
                return;
            }
            case kCtrlLetter: {
                const auto letter = static_cast<uint8_t>('A' + nextByte() % 26);
                note(std::string("Ctrl-") + static_cast<char>(letter));
                give(platform::ctrlLetterWord(letter), kCtrl);
                return;
            }
            case kAltChar: {
                static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
                const auto ch = static_cast<uint8_t>(kChars[nextByte() % 36]);
                note(std::string("Alt-") + static_cast<char>(ch));
                give(platform::altCharWord(ch), kAlt);
                return;
            }
            case kClick: {
                const int column = nextByte() % 80;
                const int row = nextByte() % screenRows;
                const int hold = nextByte();
                note("click(" + std::to_string(column) + "," + std::to_string(row) + ")");
                mouse.buttons = 1;
                mouse.x = column * 8;
                mouse.y = row * 8;
                // Seen by at least one poll before it comes up.
                releaseIn_ = 2 + hold % 6;
                return;
            }
            case kPaste: {
                const int length = 1 + nextByte() % 16;
                std::string shown;
                for (int i = 0; i < length && pos_ < size_; ++i) {
                    const auto ch = static_cast<uint8_t>(nextByte());
                    if (ch == 0) continue;
                    shown += keyName(ch);
                    typeChar(ch, false);
                }
                note("paste[" + shown + "]");
                return;
            }
            default:
                return;
        }
    }

    // A row of the screen as the code-page bytes it shows.
    static std::string screenRow(int row) {
        std::string text;
        for (int c = 0; c < screenColumns; ++c)
            text += static_cast<char>(videoBuffer[(row * screenColumns + c) * 2]);
        return text;
    }

    // When a Yes-or-No question is on the screen, answers it: from the script while
    // it lasts (Y, N, y or n, or any action), then from the answer bits.
    // Whether a question's "(Y or N)" is on the screen.
    static bool questionShown() {
        static constexpr char kMark[] = "(Y or N)";
        constexpr int kLength = sizeof kMark - 1;
        const int cells = screenRows * screenColumns;
        for (int at = 0; at + kLength <= cells; ++at) {
            if (videoBuffer[at * 2] != '(') continue;
            int i = 1;
            while (i < kLength && videoBuffer[(at + i) * 2] == static_cast<uint8_t>(kMark[i])) ++i;
            if (i == kLength) return true;
        }
        return false;
    }

    bool answerQuestion() {
        if (!questionShown()) return false;
        std::string screen;
        for (int r = 0; r < screenRows; ++r) screen += screenRow(r) + '\n';
        std::vector<const EditFile*> asked;
        for (int i = 0; i < fileCount; ++i) {
            const EditFile* file = fileTable[i];
            if (!file || file->notLoaded || !file->modified) continue;
            const std::string save = windowText(" Save file ", file->fileName, " ? (Y or N) ");
            const std::string again =
                windowText(" ", file->fileName, " was not written. Try again? (Y or N) ");
            if (screen.find(save) != std::string::npos || screen.find(again) != std::string::npos)
                asked.push_back(file);
        }
        bool yes;
        if (pos_ < size_) {
            const int choice = nextByte() % 5;
            if (choice == 4) {
                // Any action at all: only an N is sure to leave the file alone.
                lastChar_ = 0;
                play(nextByte());
                if (lastChar_ != 'N' && lastChar_ != 'n') hold(asked);
                return true;
            }
            yes = choice % 2 == 0;
            typeChar(static_cast<uint8_t>(choice < 2 ? (yes ? 'Y' : 'N') : (yes ? 'y' : 'n')));
        } else {
            yes = (answers_ >> (answered_++ % 8)) & 1;
            typeChar(static_cast<uint8_t>(yes ? 'Y' : 'N'));
        }
        if (yes) hold(asked);
        return true;
    }

    // A save with no question (F2 in the editor): a file modified at the last wait and
    // no longer modified now was written with the lines it holds (or was brought back
    // to the text it was loaded with, which holds no new text).
    void holdSavedFiles() {
        std::vector<const EditFile*> saved;
        for (int i = 0; i < fileCount; ++i) {
            const EditFile* file = fileTable[i];
            const bool modified = file && !file->notLoaded && file->modified;
            if (wasModified_[i] && !modified && file && !file->notLoaded) saved.push_back(file);
            wasModified_[i] = modified;
        }
        hold(saved);
    }

    void hold(const std::vector<const EditFile*>& files) {
        for (const EditFile* file : files) {
            std::vector<std::string_view> lines;
            for (int32_t i = 0; i < file->count(); ++i) lines.emplace_back(file->lines()[i]);
            const fs::path host = fs::weakly_canonical(platform::hostPath(file->fileName));
            allowed[host.string()].emplace(platform::joinDosLines(lines),
                                           std::vector<std::string>(lines.begin(), lines.end()));
        }
    }

    const uint8_t* script_;
    size_t size_;
    size_t pos_ = 0;
    uint8_t answers_;
    int answered_ = 0;
    int endKeys_ = 0;                             // waits since the script ran out
    int otherKeys_ = 0;                           // keys but answers since then
    int releaseIn_ = 0;                           // polls until the button comes up; 0 for none
    uint8_t lastChar_ = 0;                        // the character of the last key given
    bool wasModified_[doc::kFileTableSize] = {};  // each entry at the last wait
};

bool under(const std::string& path, const fs::path& folder) {
    const std::string prefix = folder.string() + "/";
    return path.compare(0, prefix.size(), prefix) == 0;
}

// "NAME.save" or "NAME.save.N" beside NAME.
bool emergencyCopyOf(const fs::path& copy, const fs::path& file) {
    if (copy.parent_path() != file.parent_path()) return false;
    const std::string name = copy.filename().string();
    const std::string base = file.filename().string() + ".save";
    if (name.compare(0, base.size(), base) != 0) return false;
    const std::string rest = name.substr(base.size());
    if (rest.empty()) return true;
    if (rest[0] != '.' || rest.size() < 2) return false;
    return rest.find_first_not_of("0123456789", 1) == std::string::npos;
}

// The lines the program reads back from bytes; hidden bytes (a NUL, text after a
// Ctrl-Z) give none.
std::vector<std::string> linesLoadedFrom(const std::string& bytes) {
    platform::TextReader reader;
    reader.openBytes(bytes);
    doc::LineStore store;
    if (!doc::readText(store, reader) || reader.hasHiddenBytes()) return {"(hidden bytes)"};
    const auto all = store.all();
    return std::vector<std::string>(all.begin(), all.end());
}

// Whether bytes written for file are a text the program held for it, and load back
// as exactly the lines it held then.
bool heldText(const FuzzMachine& machine, const std::string& file, const std::string& bytes,
              const std::string& path) {
    const auto held = machine.allowed.find(file);
    if (held == machine.allowed.end()) return false;
    const auto text = held->second.find(bytes);
    if (text == held->second.end()) return false;
    if (linesLoadedFrom(bytes) != text->second)
        breach(path + " does not load back as the lines the program held when it was written");
    return true;
}

void checkRun(const Tree& after, int status, const FuzzMachine& machine) {
    const std::string settings = (scratch.fido / "MORVANTE.CFG").string();
    for (const auto& [path, old] : scratch.setup.files) {
        const auto it = after.files.find(path);
        if (it == after.files.end()) breach(path + " is gone");
        if (it->second == old || path == settings) continue;
        if (!heldText(machine, path, it->second, path))
            breach(path +
                   " holds neither its old bytes nor a text the program held for it when "
                   "its question was answered");
    }
    for (const auto& [path, bytes] : after.files) {
        if (scratch.setup.files.count(path)) continue;
        // The program's own folders: journals, copies of the in-place save.
        if (under(path, scratch.home) || under(path, scratch.state) || path == settings) continue;
        bool known = false;
        for (const auto& [file, old] : scratch.setup.files) {
            const fs::path p(path), f(file);
            if (p.parent_path() == f.parent_path() &&
                p.filename() == backupName(f.filename().string())) {
                // A second save (F2, then the end) makes the text of the first the
                // backup.
                if (bytes != old && !heldText(machine, file, bytes, path))
                    breach(path + ", the backup of " + file +
                           ", is neither its old bytes nor a text the program saved for it");
                known = true;
                break;
            }
            if (emergencyCopyOf(p, f)) {
                if (!heldText(machine, file, bytes, path))
                    breach(path + " holds no text the program held for " + file);
                known = true;
                break;
            }
        }
        if (!known) breach(path + " was made, and is no file of the program's");
    }
    if (const auto it = after.files.find(settings);
        it != after.files.end() && it->second.size() != kSettingsFileSize)
        breach("MORVANTE.CFG is " + std::to_string(it->second.size()) + " bytes");
    if (status != 0 && status != 1 && status != 3) breach("exit status " + std::to_string(status));
    // The settings file is not one the user saves.
    bool fileChanged = false;
    for (const auto& [path, old] : scratch.setup.files)
        if (path != settings && after.files.at(path) != old) fileChanged = true;
    if (fileChanged && status == 0) breach("a file was written and the exit status is 0");
}

struct Outcome {
    uint64_t trace;
    int status;
};

Outcome runOnce(const uint8_t* data, size_t size) {
    if (size < 2) return {0, 0};
    const uint8_t options = data[0];
    const int rows = kRowsChoices[(options >> 2) & 3];
    FuzzMachine machine(rows, data + 2, size - 2, data[1]);
    platform::setBackend(&machine);
    initScreen();
    resetProgramState();
    if (chdir(scratch.fido.c_str()) != 0) std::abort();
    platform::setDriveMap({{'C', scratch.root.string()}});

    std::vector<const char*> arguments;
    keyLog = "[rows " + std::to_string(rows);
    if (options & 1) {
        arguments.push_back("/N");
        keyLog += " /N";
    }
    if (options & 2) {
        arguments.push_back("C:\\FIDO\\NET\\NC.EXE");
        keyLog += " NC.EXE";
    }
    keyLog += "]";

    write_guard::arm();
    const int status = morvanteMain(static_cast<int>(arguments.size()), arguments.data());
    write_guard::disarm();
    fs::current_path(scratch.outside);
    closeProgramWindows();
    releaseFileTable();
    resetMainMenu();

    // Only what the run's calls named can differ from the scratch folder as the run
    // found it (the write guard sees every call that creates, changes or removes a
    // file): that alone is read again.
    const bool touched = write_guard::touched();
    const Tree scanned = touched ? rescan(scratch.setup, write_guard::touchedPaths()) : Tree{};
    const Tree& after = touched ? scanned : scratch.setup;
    checkRun(after, status, machine);
    uint64_t trace = 0;
    if (runTwice) {
        trace = mix(machine.trace, std::to_string(status));
        for (const auto& [path, bytes] : after.files) trace = mix(mix(trace, path), bytes);
    }
    if (touched) restoreScratch(after);
    resetKeyReader();
    platform::setBackend(nullptr);
    return {trace, status};
}

// ---- seeds from readable sessions ------------------------------------------------------

// One session a line: "NAME | OPTIONS | KEYS"; OPTIONS among "/N", "shell",
// "rows=N", "answers=YN..."; KEYS names of kKeys, 'text' (one key a character),
// paste:'text', ctrl:L, alt:L, click:C,R. Lines starting with "#" are comments.
std::string encodeSession(const std::string& options, const std::string& keys,
                          const std::string& line) {
    std::string out(2, '\0');
    std::istringstream o(options);
    for (std::string word; o >> word;) {
        if (word == "/N") out[0] |= 1;
        if (word == "shell") out[0] |= 2;
        if (word.rfind("rows=", 0) == 0)
            for (int i = 0; i < 4; ++i)
                if (std::to_string(kRowsChoices[i]) == word.substr(5)) out[0] |= i << 2;
        if (word.rfind("answers=", 0) == 0)
            for (size_t i = 8; i < word.size() && i < 16; ++i)
                if (word[i] == 'Y') out[1] |= 1 << (i - 8);
    }
    const auto& table = keyTable();
    const int actions = static_cast<int>(table.size());
    size_t i = 0;
    while (i < keys.size()) {
        if (keys[i] == ' ') {
            ++i;
            continue;
        }
        auto quoted = [&](size_t from) {
            const size_t end = keys.find('\'', from + 1);
            if (end == std::string::npos) {
                std::fprintf(stderr, "unended text in: %s\n", line.c_str());
                std::exit(1);
            }
            std::string text = keys.substr(from + 1, end - from - 1);
            i = end + 1;
            return text;
        };
        if (keys[i] == '\'') {
            for (char c : quoted(i)) {
                out += static_cast<char>(actions + kTypeChar);
                out += c;
            }
            continue;
        }
        size_t end = keys.find(' ', i);
        if (end == std::string::npos) end = keys.size();
        const std::string word = keys.substr(i, end - i);
        if (word.rfind("paste:'", 0) == 0) {
            const std::string text = quoted(i + 6);
            out += static_cast<char>(actions + kPaste);
            out += static_cast<char>(text.size() - 1);
            out += text;
            continue;
        }
        i = end;
        if (word.rfind("ctrl:", 0) == 0) {
            out += static_cast<char>(actions + kCtrlLetter);
            out += static_cast<char>(std::toupper(word[5]) - 'A');
        } else if (word.rfind("alt:", 0) == 0) {
            static const std::string kChars = "abcdefghijklmnopqrstuvwxyz0123456789";
            out += static_cast<char>(actions + kAltChar);
            out += static_cast<char>(kChars.find(static_cast<char>(std::tolower(word[4]))));
        } else if (word.rfind("click:", 0) == 0) {
            int column = 0, row = 0;
            std::sscanf(word.c_str() + 6, "%d,%d", &column, &row);
            out += static_cast<char>(actions + kClick);
            out += static_cast<char>(column);
            out += static_cast<char>(row);
            out += '\0';
        } else {
            size_t k = 0;
            while (k < table.size() && table[k].name != word) ++k;
            if (k == table.size()) {
                std::fprintf(stderr, "no key %s in: %s\n", word.c_str(), line.c_str());
                std::exit(1);
            }
            out += static_cast<char>(k);
        }
    }
    return out;
}

void writeSeeds(const char* sessions, const char* folder) {
    std::ifstream in(sessions);
    int written = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t a = line.find('|'), b = line.find('|', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        std::string name = line.substr(0, a);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        const std::string bytes =
            encodeSession(line.substr(a + 1, b - a - 1), line.substr(b + 1), line);
        std::ofstream(fs::path(folder) / name, std::ios::binary) << bytes;
        ++written;
    }
    std::fprintf(stderr, "%d seeds written to %s\n", written, folder);
}

// ---- a clean run to compare with ------------------------------------------------------------

// MORVANTE_FUZZ_TWICE: a process forked before the first run, still in the state
// the program starts in; for each input it forks once more and runs the input there.
int zygoteRequests = -1;
int zygoteAnswers = -1;

bool readAll(int fd, void* buffer, size_t size) {
    auto* p = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t n = read(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void startZygote() {
    int requests[2], answers[2];
    if (pipe(requests) != 0 || pipe(answers) != 0) std::abort();
    if (fork() == 0) {
        close(requests[1]);
        close(answers[0]);
        for (;;) {
            uint64_t size = 0;
            if (!readAll(requests[0], &size, sizeof size)) _exit(0);
            std::string input(size, '\0');
            if (!readAll(requests[0], input.data(), size)) _exit(0);
            const pid_t child = fork();
            if (child == 0) {
                const Outcome clean = runOnce(reinterpret_cast<const uint8_t*>(input.data()), size);
                if (write(answers[1], &clean, sizeof clean) != sizeof clean) _exit(1);
                _exit(0);
            }
            int status = 0;
            waitpid(child, &status, 0);
        }
    }
    close(requests[0]);
    close(answers[1]);
    zygoteRequests = requests[1];
    zygoteAnswers = answers[0];
}

Outcome cleanRun(const uint8_t* data, size_t size) {
    const uint64_t length = size;
    if (write(zygoteRequests, &length, sizeof length) != sizeof length ||
        write(zygoteRequests, data, size) != static_cast<ssize_t>(size))
        std::abort();
    Outcome clean{};
    if (!readAll(zygoteAnswers, &clean, sizeof clean)) breach("the clean run did not end");
    return clean;
}

}  // namespace

// Alt-X ends the program from inside any dialog by unwinding, as a real run ends
// the process: what the dialogs held is left unfreed, which is no leak there.
// Speed, as measured: a run allocates a few megabytes, and with the default quarantine
// (256 MB) each run touches fresh pages (the page faults were a fifth of the time);
// 16 MB still holds freed memory for many runs. Stacks of 8 frames name the
// allocation's caller, and new blocks are not filled with a pattern first.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0:quarantine_size_mb=16:malloc_context_size=8:max_malloc_fill_size=0";
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVANTE_FUZZ_ASAN 1
#endif
#endif

#ifndef MORVANTE_FUZZ_ASAN
// Without ASan (the fast build: UBSan alone), a sanitizer's report ends with its
// summary line: the keys follow it.
extern "C" void __sanitizer_report_error_summary(const char* summary) {
    std::fprintf(stderr, "%s\n", summary);
    printKeyLogAfterReport(summary);
}
#endif

// libFuzzer's flags with -detect_leaks=0 first (the caller's own come after it and
// win): a run ended by Alt-X leaves what the dialogs held unfreed, and libFuzzer
// would run each such input a second time to look for a leak.
static void noLeakSearch(int* count, char*** arguments) {
    static std::vector<char*> withFlag;
    static char flag[] = "-detect_leaks=0";
    withFlag.assign(*arguments, *arguments + *count);
    withFlag.insert(withFlag.begin() + (withFlag.empty() ? 0 : 1), flag);
    withFlag.push_back(nullptr);
    *count = static_cast<int>(withFlag.size()) - 1;
    *arguments = withFlag.data();
}

extern "C" int LLVMFuzzerInitialize(int* count, char*** arguments) {
#ifdef MORVANTE_FUZZ_ASAN
    __asan_set_error_report_callback(printKeyLogAfterReport);
#endif
    noLeakSearch(count, arguments);
    // Without ASan, the C library's allocator: a run's memory is freed at its end, and
    // by default the heap's top went back to the system (brk) and large blocks came
    // from mmap, to be unmapped again: a tenth of a run's time in the kernel. The
    // memory is kept for the next run instead.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
    makeScratch();
    if (runTwice) startZygote();
    if (const char* sessions = std::getenv("MORVANTE_FUZZ_SESSIONS")) {
        const char* seeds = std::getenv("MORVANTE_FUZZ_SEEDS");
        writeSeeds(sessions, seeds ? seeds : ".");
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Outcome first = runOnce(data, size);
    if (showKeys) std::fprintf(stderr, "\nstatus %d: %s\n", first.status, keyLog.c_str());
    if (runTwice) {
        const Outcome clean = cleanRun(data, size);
        if (clean.trace != first.trace || clean.status != first.status)
            breach(
                "the keys gave another run here than in a process that ran nothing before: "
                "state a reset misses");
    }
    return 0;
}
