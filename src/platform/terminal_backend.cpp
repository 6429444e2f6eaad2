#include "platform/terminal_backend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
// term.h names every capability as a macro; these collide with ordinary words.
#undef columns
#undef lines
#undef buttons
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/child_process.h"
#include "platform/frame_writer.h"
#include "platform/pc_speaker.h"
#include "platform/terminal_signals.h"

namespace platform {

namespace {

constexpr int kColumns = 80;
constexpr int kMinRows = 24;  // the default window of most terminal emulators
constexpr int kMaxRows = 60;

// xterm mouse reporting: button presses and releases (1000), in SGR form (1006),
// which has no 223-column limit and tells which button was released.
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1000l";

// Key reporting asked of the terminal while the program holds it, each undone on
// every way out. Terminals that do not know a request ignore it.
// xterm's metaSendsEscape, the user's value saved first and put back after: without
// it xterm sends Alt+letter as an accented letter (Alt-X as U+00F8).
constexpr char kMetaEscapeOn[] = "\x1b[?1036s\x1b[?1036h";
constexpr char kMetaEscapeOff[] = "\x1b[?1036r";
// modifyOtherKeys level 1 (xterm, and tmux with extended-keys on): Ctrl-Enter and
// the like arrive as ESC[27;m;code~ instead of the plain control character.
// Without a value the resource goes back to the user's own setting.
constexpr char kOtherKeysOn[] = "\x1b[>4;1m";
constexpr char kOtherKeysOff[] = "\x1b[>4m";
// kitty's keyboard protocol, flag 1 (disambiguate): pushed, and popped again.
constexpr char kKittyKeysOn[] = "\x1b[>1u";
constexpr char kKittyKeysOff[] = "\x1b[<u";

// The backend whose terminal atexit puts back; there is one terminal.
TerminalBackend* owner = nullptr;

void restoreAtExit() {
    if (owner) owner->giveBackTerminal();
}

// What the terminal description offers.
struct TerminalAbilities {
    int colours = 0;  // 0 where the description has no way to set them
    bool mouse = false;
    bool addressing = false;  // the cursor can be put on any cell (cup)
};

// What the terminal can do, before it is taken.
bool probeTerminal(TerminalAbilities& abilities) {
    TerminalStrings strings;
    if (!TerminalStrings::load(nullptr, strings)) return false;
    const bool setsColours = (!strings.setaf.empty() && !strings.setab.empty()) ||
                             (!strings.setf.empty() && !strings.setb.empty());
    abilities.colours = setsColours ? strings.colours : 0;
    abilities.mouse = !strings.kmous.empty();
    abilities.addressing = !strings.cup.empty();
    return true;
}

std::string terminalName() {
    const char* term = std::getenv("TERM");
    return term ? term : "";
}

}  // namespace

TerminalBackend::Size TerminalBackend::terminalSize(int fd) {
    struct winsize ws;
    if (ioctl(fd, TIOCGWINSZ, &ws) != 0) return {};
    return {ws.ws_col, ws.ws_row};
}

std::string TerminalBackend::startProblem(int inFd, int outFd) {
    if (!isatty(inFd) || !isatty(outFd)) return "MORVANTE needs a terminal to run in.";
    TerminalAbilities abilities;
    if (!probeTerminal(abilities))
        return "MORVANTE does not know the terminal type \"" + terminalName() + "\".";
    // Without it (TERM=dumb) nothing could be drawn where it belongs.
    if (!abilities.addressing)
        return "MORVANTE cannot place the cursor on the terminal type \"" + terminalName() + "\".";
    const Size size = terminalSize(outFd);
    if (size.columns < kColumns || size.rows < kMinRows)
        return "MORVANTE needs a terminal of at least 80 x 24; this one is " +
               std::to_string(size.columns) + " x " + std::to_string(size.rows) + ".";
    return {};
}

TerminalBackend::TerminalBackend(int inFd, int outFd) : inFd_(inFd), outFd_(outFd) {
    // The glyphs go in the locale's encoding: UTF-8, or the terminal's line set and ASCII.
    std::setlocale(LC_CTYPE, "");
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    rows_ = std::clamp(terminalSize(outFd).rows, kMinRows, kMaxRows);
    TerminalAbilities abilities;
    if (probeTerminal(abilities)) {
        terminalColours_ = abilities.colours;
        mouseCapable_ = abilities.mouse;
    } else {
        terminalColours_ = 0;
    }
    colour_ = terminalColours_ >= 8;
    mouse.present = mouseCapable_;
    shown_.assign(static_cast<size_t>(rows_) * kColumns * 2, 0);
    speaker_ = std::make_unique<PcSpeaker>();
    installTerminalSignals();
    // The give-back at exit is registered once per process, for every backend made.
    static bool registered = false;
    if (!registered) std::atexit(restoreAtExit);
    registered = true;
    owner = this;
}

TerminalBackend::~TerminalBackend() {
    if (meminfoFd_ >= 0) close(meminfoFd_);
    speaker_.reset();
    giveBackTerminal();
    if (owner == this) owner = nullptr;
}

// ---- output ---------------------------------------------------------------------

void TerminalBackend::setUpOutput() {
    TerminalStrings strings;
    if (!TerminalStrings::load(nullptr, strings)) {
        const std::string text = "MORVANTE cannot drive this terminal.\n";
        [[maybe_unused]] ssize_t n = write(2, text.data(), text.size());
        std::exit(2);
    }
    // The PC's own colours where the terminal shows 24-bit colour, unless the user
    // keeps the terminal's palette (MORVANTE_PALETTE=terminal).
    const ColourModel model = colourModelFor(strings, std::getenv("COLORTERM"),
                                             std::getenv("MORVANTE_PALETTE"), std::getenv("TERM"));
    writer_ = std::make_unique<FrameWriter>(strings, rows_, model, utf8_);
    sgr0_ = strings.sgr0;
    cnorm_ = strings.cnorm;
    civis_ = strings.civis;
    cup_ = strings.cup;
    clear_ = strings.clear;
    // The alternate screen, and the line-drawing set made ready where the terminal
    // needs that first.
    enterScreen_ = strings.smcup + strings.enacs;
    leaveScreen_ = strings.rmcup;
    // Keypad-transmit mode: st, for one, sends Del, Ins and Ctrl-End outside it as
    // sequences that mean other keys elsewhere.
    takeModes_ = strings.smkx + kMetaEscapeOn + kOtherKeysOn + kKittyKeysOn;
    giveModes_ = std::string(kKittyKeysOff) + kOtherKeysOff + kMetaEscapeOff + strings.rmkx;
    if (mouseCapable_) {
        takeModes_ += kMouseOn;
        giveModes_.insert(0, kMouseOff);
    }
    // Without an alternate screen (the Linux console, vt100) the program's last screen
    // would stay under the user's shell: the terminal is cleared instead.
    // The scrollback (E3, part of some clear strings) stays: it is the user's.
    if (strings.smcup.empty()) {
        clearOnGiveBack_ = strings.clear;
        const std::string& scrollback = strings.clearScrollback;
        if (const size_t at =
                scrollback.empty() ? std::string::npos : clearOnGiveBack_.find(scrollback);
            at != std::string::npos)
            clearOnGiveBack_.erase(at, scrollback.size());
    }
    resetBytes_ = giveModes_ + sgr0_ + cnorm_ + leaveScreen_ + clearOnGiveBack_;
}

void TerminalBackend::present(const uint8_t* cells) {
    rememberVideo(cells);
    if (tooSmall_) return;  // drawn whole when the window is large enough again
    std::copy(cells, cells + shown_.size(), shown_.begin());
    if (!taken_ || !writer_) return;  // drawn whole when the terminal is taken
    frame_.clear();
    writer_->frame(cells, cursorType_ != 0, cursorColumn_, cursorRow_, frame_);
    writeOut(frame_);
}

void TerminalBackend::setCursor(int type, int column, int row) {
    // Shown with the next frame: the cells and the cursor go out together.
    cursorType_ = type;
    cursorColumn_ = std::clamp(column, 0, kColumns - 1);
    cursorRow_ = std::clamp(row, 0, rows_ - 1);
}

// ---- the terminal and the user's screen --------------------------------------

void TerminalBackend::writeOut(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(outFd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

void TerminalBackend::takeTerminal() {
    if (taken_) return;
    takeContinued();  // every mode is sent and the screen repainted here anyway
    if (!writer_) setUpOutput();
    // The modes the user's shell had, put back on every way out. Read once: what a
    // child leaves behind is not the user's.
    if (!haveShellModes_ && tcgetattr(inFd_, &shellModes_) == 0) {
        haveShellModes_ = true;
        // Raw: every key reaches the decoder as its bytes (Ctrl-C, Ctrl-S, Enter as
        // CR included), nothing is echoed, and output goes out unchanged.
        programModes_ = shellModes_;
        programModes_.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR |
                                                        IGNCR | ICRNL | IXON);
        programModes_.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        programModes_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
        programModes_.c_cc[VMIN] = 1;
        programModes_.c_cc[VTIME] = 0;
    }
    if (haveShellModes_) tcsetattr(inFd_, TCSADRAIN, &programModes_);
    taken_ = true;
    mouse.buttons = 0;  // a release made while away never came
    writeOut(enterScreen_ + takeModes_);
    // The child or the user's text may have been anywhere: the screen is drawn whole,
    // from the video buffer as it is now (the program may have drawn meanwhile).
    const Size size = terminalSize(outFd_);
    writer_->resize(size.columns > 0 ? size.columns : kColumns, size.rows > 0 ? size.rows : rows_);
    writer_->forget();
    // The window may have shrunk while the terminal was away.
    tooSmall_ = windowTooSmall();
    if (tooSmall_) {
        showSizeNotice();
    } else if (video()) {
        present(video());
    } else {
        std::vector<uint8_t> cells = shown_;
        present(cells.data());
        rememberVideo(nullptr);  // the copy dies here: only the program's own buffer is kept
    }
    if (haveShellModes_)
        armEmergencyReset(inFd_, outFd_, resetBytes_.data(), resetBytes_.size(), shellModes_);
}

void TerminalBackend::giveBackTerminal() {
    if (!taken_) return;
    disarmEmergencyReset();
    // Normal screen, the shell's modes, the cursor shown on the last line.
    const Size size = terminalSize(outFd_);
    const int lastRow = (size.rows > 0 ? size.rows : rows_) - 1;
    const char* home = cup_.empty() ? nullptr : tiparm(cup_.c_str(), lastRow, 0);
    writeOut(giveModes_ + sgr0_ + (home ? home : "") + cnorm_ + leaveScreen_ + clearOnGiveBack_);
    if (haveShellModes_) tcsetattr(inFd_, TCSADRAIN, &shellModes_);
    taken_ = false;
}

bool TerminalBackend::givingBackClears() const {
    if (writer_) return !clearOnGiveBack_.empty();
    // Not taken yet: what the description offers decides it, as setUpOutput does.
    TerminalStrings strings;
    return TerminalStrings::load(nullptr, strings) && strings.smcup.empty() &&
           !strings.clear.empty();
}

void TerminalBackend::printOnUserScreen(const std::string& text) {
    const bool wasTaken = taken_;
    giveBackTerminal();
    writeOut(text);
    if (wasTaken) takeTerminal();
}

int TerminalBackend::runChild(const std::string& program,
                              const std::vector<std::string>& arguments) {
    serveSignals();  // an ending already noted is not put off until the child ends
    const bool wasTaken = taken_;
    noSound();
    if (video()) present(video());  // what the user left is what the child's output follows
    giveBackTerminal();
    const int status = runProgram(program, arguments);
    // Before any terminal mode is set: a child that took the foreground and died
    // without giving it back would leave the editor stopped on SIGTTOU.
    takeForeground(inFd_);
    // An ending signal cut the wait short: the copies are written, the child hung up.
    if (const int sig = pendingTermination()) terminate(sig);
    if (wasTaken) takeTerminal();
    serveSignals();
    return status;
}

// ---- input ----------------------------------------------------------------------

bool TerminalBackend::deliver(const std::vector<DecodedInput>& inputs) {
    if (tooSmall_) return false;  // the user cannot see what a key would act on
    for (const DecodedInput& in : inputs) {
        if (in.kind == DecodedInput::Kind::kKey) {
            acceptKey(in.key);
            continue;
        }
        // Driver bits: 0 left, 1 right, 2 middle; 3 in a report means all buttons.
        static constexpr uint16_t kBits[4] = {0x01, 0x04, 0x02, 0x07};
        acceptButton(kBits[in.mouse.button & 3], in.mouse.pressed, in.mouse.column, in.mouse.row);
    }
    return !inputs.empty();
}

void TerminalBackend::readInput(int timeoutMs) {
    const uint64_t deadline = milliseconds() + static_cast<uint64_t>(std::max(timeoutMs, 0));
    bool delivered = false;
    bool drained = false;  // the last read emptied the terminal's queue
    bool quiet = false;    // the last wait ran out with nothing come
    for (;;) {
        serveSignals();
        const uint64_t now = milliseconds();
        delivered |= deliver(decoder_.expire(now));
        // Once something has come, only what is already there is read.
        int wait = !delivered && now < deadline ? static_cast<int>(deadline - now) : 0;
        const int escWait = decoder_.msUntilExpiry(now);
        if (escWait >= 0 && escWait < wait) wait = escWait;
        if (wait == 0 && (drained || quiet)) return;

        struct pollfd fds[2] = {{inFd_, POLLIN, 0}, {signalWakeFd(), POLLIN, 0}};
        const int ready = poll(fds, fds[1].fd >= 0 ? 2 : 1, wait);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (ready == 0) {
            if (wait == 0) return;
            quiet = true;
            continue;  // the Esc delay ran out, or the wait
        }
        if (fds[1].revents) {
            drainSignalWake();
            continue;
        }
        char buf[512];
        const ssize_t n = read(inFd_, buf, sizeof buf);
        if (n > 0) {
            delivered |= deliver(decoder_.feed(std::string_view(buf, n), milliseconds()));
            // A read that did not fill the buffer took all the terminal had: a poll
            // that does not wait would find nothing.
            drained = static_cast<size_t>(n) < sizeof buf;
            quiet = false;
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            terminate(SIGHUP);  // the terminal is gone: nobody can type a key again
        }
    }
}

void TerminalBackend::serveSignals() {
    if (const int sig = pendingTermination()) terminate(sig);
    if (takeStopRequest()) {
        // A stop from outside (kill -TSTP; the keys are raw, so not Ctrl-Z): the
        // user's shell gets the whole terminal back, as after the program's end.
        const bool wasTaken = taken_;
        speaker_->noSound();
        giveBackTerminal();
        stopProcess();
        if (wasTaken) takeTerminal();
    }
    if (takeContinued() && taken_) {
        // Continued after a stop that could not be caught (SIGSTOP): the shell may
        // have set its own modes and written over the screen meanwhile.
        giveBackTerminal();
        takeTerminal();
    }
    if (takeResize() && taken_) fitWindow();
}

// ---- a window made too small ------------------------------------------------------
// The geometry stays as at start. A window that cannot hold the screen would show it
// wrapped into garbage: it shows only a notice, no key acts meanwhile, and the whole
// screen comes back once the window is large enough. A larger window keeps the
// screen in its top-left corner.

bool TerminalBackend::windowTooSmall() const {
    const Size size = terminalSize(outFd_);
    if (size.columns == 0 && size.rows == 0) return false;  // no size known: as at start
    return size.columns < kColumns || size.rows < rows_;
}

void TerminalBackend::showSizeNotice() {
    const Size size = terminalSize(outFd_);
    const std::string needs = "MORVANTE needs at least 80 x " + std::to_string(rows_) + ":";
    const std::string enlarge = "enlarge the window";
    // One line where it fits, else two; each cut to the width.
    std::vector<std::string> lines = {needs + " " + enlarge};
    if (static_cast<int>(lines[0].size()) > size.columns && size.rows > 1) lines = {needs, enlarge};
    std::string notice = sgr0_ + clear_ + civis_;
    const int top = std::max(0, (size.rows - static_cast<int>(lines.size())) / 2);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int width = std::min(static_cast<int>(lines[i].size()), size.columns);
        const int left = std::max(0, (size.columns - width) / 2);
        if (const char* at = tiparm(cup_.c_str(), top + static_cast<int>(i), left)) notice += at;
        notice.append(lines[i], 0, static_cast<size_t>(std::max(width, 0)));
    }
    writeOut(notice);
    writer_->forget();  // the screen is drawn whole when the window is large enough
}

void TerminalBackend::fitWindow() {
    if (windowTooSmall()) {
        tooSmall_ = true;
        mouse.buttons = 0;  // a button let go while the notice shows is never reported
        showSizeNotice();
        return;
    }
    // The terminal needs everything again, in the window's new size.
    const Size size = terminalSize(outFd_);
    writer_->resize(size.columns, size.rows);
    writer_->forget();
    tooSmall_ = false;
    if (video()) {
        present(video());
    } else {
        std::vector<uint8_t> cells = shown_;  // nothing presented since the notice
        present(cells.data());
        rememberVideo(nullptr);
    }
}

void TerminalBackend::terminate(int sig) {
    blockEndingSignals();  // the ending runs to its end, the emergency copies included
    speaker_->noSound();
    giveBackTerminal();
    callTerminationHook();
    std::exit(128 + sig);
}

// ---- clock, memory, speaker ---------------------------------------------------

uint64_t TerminalBackend::milliseconds() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

LocalTime TerminalBackend::localTime() {
    // The status line asks at every wait for a key: the date is worked out once a second.
    const std::time_t now = std::time(nullptr);
    if (now != localTimeOf_) {
        struct tm t;
        localtime_r(&now, &t);
        localTime_ = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
        localTimeOf_ = now;
    }
    return localTime_;
}

void TerminalBackend::delay(int ms) {
    if (ms <= 0) return;
    if (video() && taken_) present(video());  // the user looks at the screen meanwhile
    struct timespec left = {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) serveSignals();
}

uint64_t TerminalBackend::freeMemory() {
    const uint64_t now = milliseconds();
    if (memoryRead_ && now - memoryReadAt_ < 1000) return memoryBytes_;
    memoryRead_ = true;
    memoryReadAt_ = now;
    // Kept open: each reading is one pread of the few lines before MemAvailable.
    if (meminfoFd_ < 0) meminfoFd_ = open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    char text[512];
    const ssize_t n = meminfoFd_ < 0 ? -1 : pread(meminfoFd_, text, sizeof text - 1, 0);
    if (n <= 0) return memoryBytes_;
    text[n] = '\0';
    if (const char* line = std::strstr(text, "MemAvailable:")) {
        unsigned long long kb = 0;
        if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) memoryBytes_ = kb * 1024;
    }
    return memoryBytes_;
}

void TerminalBackend::sound(int hz) {
    speaker_->sound(hz);
}
void TerminalBackend::noSound() {
    speaker_->noSound();
}

}  // namespace platform
