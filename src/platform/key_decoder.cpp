#include "platform/key_decoder.h"

#include <optional>

#include "platform/key_words.h"
#include "platform/modified_keys.h"

namespace platform {

namespace {

constexpr char kEsc = static_cast<char>(keys::kCharEsc);
// Longer than any key or mouse report; a run-away sequence is dropped at this length.
constexpr size_t kMaxSequence = 32;

enum class Status : uint8_t {
    kIncomplete,  // more bytes belong to the sequence
    kDone,        // the sequence ended with the last byte (it may mean nothing)
    kRejected,    // the last byte cannot be part of it: drop the rest, decode that byte anew
};

struct Examined {
    Status status = Status::kIncomplete;
    std::optional<DecodedInput> input;
    int repeat = 1;  // how many times the input counts (a wheel notch is three keys)
};

// A notch of the mouse wheel moves the bar this many lines: three Up or Down keys, as
// terminals send for the wheel on the alternate screen when no mouse report is asked.
constexpr int kWheelLines = 3;

DecodedInput keyInput(KeyStroke key) {
    return {DecodedInput::Kind::kKey, key, {}};
}

std::optional<DecodedInput> keyInput(std::optional<KeyStroke> key) {
    if (!key) return std::nullopt;
    return keyInput(*key);
}

DecodedInput named(NamedKey key, uint8_t modifiers) {
    return keyInput(namedKeyStroke(key, modifiers));
}

NamedKey functionKey(int n) {
    return static_cast<NamedKey>(static_cast<int>(NamedKey::kF1) + n - 1);
}

// The parameters of a CSI or SS3 sequence, "1;5" or "<0;12;3"; a missing one is -1.
// Only the first of colon-separated sub-parameters counts.
struct Params {
    char prefix = 0;  // '<', '=', '>' or '?' when the parameters start with one
    std::vector<int> values;

    int at(size_t i, int fallback) const {
        return i < values.size() && values[i] >= 0 ? values[i] : fallback;
    }
};

Params parseParams(std::string_view text) {
    Params p;
    if (!text.empty() && text[0] >= '<' && text[0] <= '?') {
        p.prefix = text[0];
        text.remove_prefix(1);
    }
    int value = -1;
    bool inSub = false;
    for (char c : text) {
        if (c == ';') {
            p.values.push_back(value);
            value = -1;
            inSub = false;
        } else if (c == ':') {
            inSub = true;
        } else if (c >= '0' && c <= '9' && !inSub) {
            value = (value < 0 ? 0 : value) * 10 + (c - '0');
            if (value > 0x10FFFF) value = 0x10FFFF;
        }
    }
    if (value >= 0 || !p.values.empty()) p.values.push_back(value);
    return p;
}

// The cursor-style finals shared by CSI and SS3: ESC[1;5A, ESCOA, ESC[1;2P, ESCO2P.
std::optional<NamedKey> cursorFinal(char final) {
    switch (final) {
        case 'A':
            return NamedKey::kUp;
        case 'B':
            return NamedKey::kDown;
        case 'C':
            return NamedKey::kRight;
        case 'D':
            return NamedKey::kLeft;
        case 'H':
            return NamedKey::kHome;
        case 'F':
            return NamedKey::kEnd;
        case 'E':
            return NamedKey::kCenter;
        case 'P':
            return NamedKey::kF1;
        case 'Q':
            return NamedKey::kF2;
        case 'R':
            return NamedKey::kF3;
        case 'S':
            return NamedKey::kF4;
        default:
            return std::nullopt;
    }
}

// rxvt's lower-case cursor finals: ESC[a is Shift-Up, ESCOa Ctrl-Up.
std::optional<NamedKey> rxvtCursorFinal(char final) {
    switch (final) {
        case 'a':
            return NamedKey::kUp;
        case 'b':
            return NamedKey::kDown;
        case 'c':
            return NamedKey::kRight;
        case 'd':
            return NamedKey::kLeft;
        default:
            return std::nullopt;
    }
}

// The number of ESC[n~. 25..34 are Shift-F3..Shift-F10 on rxvt and the Linux console.
std::optional<DecodedInput> tildeKey(int n, uint8_t mods) {
    switch (n) {
        case 1:
        case 7:
            return named(NamedKey::kHome, mods);  // 7: rxvt
        case 2:
            return named(NamedKey::kIns, mods);
        case 3:
            return named(NamedKey::kDel, mods);
        case 4:
        case 8:
            return named(NamedKey::kEnd, mods);  // 8: rxvt
        case 5:
            return named(NamedKey::kPgUp, mods);
        case 6:
            return named(NamedKey::kPgDn, mods);
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return named(functionKey(n - 10), mods);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return named(functionKey(n - 11), mods);
        case 23:
            return named(NamedKey::kF11, mods);
        case 24:
            return named(NamedKey::kF12, mods);
        case 25:
        case 26:
            return named(functionKey(n - 22), mods | kLeftShift);
        case 28:
        case 29:
            return named(functionKey(n - 23), mods | kLeftShift);
        case 31:
        case 32:
        case 33:
        case 34:
            return named(functionKey(n - 24), mods | kLeftShift);
        default:
            return std::nullopt;
    }
}

// The key of a wheel notch: button 64 up, 65 down, with any of Shift (4), Alt (8) and
// Ctrl (16); 66 and 67 (sideways) and motion (32) are none.
std::optional<DecodedInput> wheelKey(int b) {
    if ((b & (32 | 64 | 128)) != 64) return std::nullopt;
    if ((b & 3) == 0) return named(NamedKey::kUp, 0);
    if ((b & 3) == 1) return named(NamedKey::kDown, 0);
    return std::nullopt;
}

// ESC[<b;x;yM (press) or ...m (release), 1-based cells.
std::optional<DecodedInput> sgrMouse(const Params& p, char final) {
    const int b = p.at(0, -1), x = p.at(1, -1), y = p.at(2, -1);
    if (b < 0 || x < 1 || y < 1) return std::nullopt;
    // Motion, the wheel and buttons 8 and up (128: the back and forward thumb
    // buttons, whose low bits would read as left, middle and right) are no clicks.
    if (b & (32 | 64 | 128)) return std::nullopt;
    if ((b & 3) == 3) return std::nullopt;
    MouseReport m{final == 'M', b & 3, x - 1, y - 1};
    return DecodedInput{DecodedInput::Kind::kMouse, {}, m};
}

// ESC[Mbxy with the values offset by 32, as terminals send them without SGR mode.
std::optional<DecodedInput> x10Mouse(std::string_view seq) {
    const int b = static_cast<uint8_t>(seq[3]) - 32;
    const int x = static_cast<uint8_t>(seq[4]) - 33;
    const int y = static_cast<uint8_t>(seq[5]) - 33;
    if (b < 0 || x < 0 || y < 0 || (b & (32 | 64 | 128))) return std::nullopt;
    // A release does not say which button: 3 stands for all of them.
    const bool release = (b & 3) == 3;
    MouseReport m{!release, release ? 3 : b & 3, x, y};
    return DecodedInput{DecodedInput::Kind::kMouse, {}, m};
}

// Pre: seq is a complete CSI sequence, "\x1b[" ... final. extra holds modifiers the
// sequence does not carry itself (Alt, when rxvt sent an ESC in front of it).
std::optional<DecodedInput> interpretCsi(std::string_view seq, uint8_t extra) {
    const char final = seq.back();
    std::string_view body = seq.substr(2, seq.size() - 3);
    for (char c : body)
        if (c >= 0x20 && c <= 0x2F) return std::nullopt;  // intermediates: no key has them
    const Params p = parseParams(body);
    if (p.prefix == '<' && (final == 'M' || final == 'm')) return sgrMouse(p, final);
    if (p.prefix != 0) return std::nullopt;
    const auto mods = [extra](uint8_t own) { return static_cast<uint8_t>(own | extra); };
    const uint8_t reported = mods(xtermModifiers(p.at(1, 1)));
    if (auto key = cursorFinal(final)) return named(*key, reported);
    if (final == 'G') return named(NamedKey::kCenter, mods(0));  // Linux console keypad 5
    if (auto key = rxvtCursorFinal(final)) return named(*key, mods(kLeftShift));
    switch (final) {
        case 'Z':
            return named(NamedKey::kTab, mods(kLeftShift));  // Shift-Tab
        case '~':
            // xterm's modifyOtherKeys: ESC[27;m;code~.
            if (p.at(0, 0) == 27) return keyInput(characterKeyStroke(p.at(2, 0), reported));
            return tildeKey(p.at(0, 0), reported);
        // rxvt marks modified keys by the final: $ Shift, ^ Ctrl, @ both.
        case '$':
            return tildeKey(p.at(0, 0), mods(kLeftShift));
        case '^':
            return tildeKey(p.at(0, 0), mods(kCtrlDown));
        case '@':
            return tildeKey(p.at(0, 0), mods(kCtrlDown | kLeftShift));
        // st outside keypad mode (a terminal description without smkx): Ins, Ctrl-Ins,
        // Ctrl-End. Its Del there, ESC[P, stays F1: kitty's protocol sends that for F1.
        case 'h':
            if (p.at(0, 0) == 4) return named(NamedKey::kIns, mods(0));
            return std::nullopt;
        case 'L':
            return named(NamedKey::kIns, mods(kCtrlDown));
        case 'J':
            return named(NamedKey::kEnd, mods(kCtrlDown));
        // The "CSI u" form: ESC[code;mu, as ESC[13;5u for Ctrl-Enter.
        case 'u':
            return keyInput(characterKeyStroke(p.at(0, 0), reported));
        default:
            return std::nullopt;
    }
}

// The key of a keypad character, with Alt when the sequence came after an ESC.
std::optional<DecodedInput> keypadKey(char ch, uint8_t extra) {
    const auto byte = static_cast<uint8_t>(ch);
    return keyInput(extra & kAltDown ? altByteKeyStroke(byte) : plainByteKeyStroke(byte));
}

// Pre: seq is a complete SS3 sequence, "\x1bO" ... final.
std::optional<DecodedInput> interpretSs3(std::string_view seq, uint8_t extra) {
    const char final = seq.back();
    const Params p = parseParams(seq.substr(2, seq.size() - 3));
    // Old xterm and some others put the modifier alone: ESCO5A; newer ones ESCO1;5A.
    const int modParam = p.values.size() >= 2 ? p.at(1, 1) : p.at(0, 1);
    if (auto key = cursorFinal(final))
        return named(*key, static_cast<uint8_t>(xtermModifiers(modParam) | extra));
    if (auto key = rxvtCursorFinal(final))
        return named(*key, static_cast<uint8_t>(kCtrlDown | extra));
    if (final == 'M') return keypadKey(static_cast<char>(keys::kCharEnter), extra);
    if (final == 'X') return keypadKey('=', extra);
    if (final >= 'j' && final <= 'y') {
        // Application keypad: * + , - . / and the digits.
        static constexpr char kKeypad[] = "*+,-./0123456789";
        return keypadKey(kKeypad[final - 'j'], extra);
    }
    return std::nullopt;
}

// Pre: seq starts with "\x1b[" and has at least one byte after it.
Examined examineCsi(std::string_view seq, uint8_t extra) {
    const auto last = static_cast<uint8_t>(seq.back());
    // The Linux console's function keys: ESC[[A .. ESC[[E are F1 .. F5.
    if (seq[2] == '[') {
        if (seq.size() < 4) return {};
        if (last >= 'A' && last <= 'E')
            return {Status::kDone, named(functionKey(last - 'A' + 1), extra)};
        return {Status::kDone, std::nullopt};
    }
    // A mouse report without SGR mode: three raw bytes follow ESC[M.
    if (seq[2] == 'M') {
        if (seq.size() < 6) return {};
        if (auto wheel = wheelKey(static_cast<uint8_t>(seq[3]) - 32))
            return {Status::kDone, wheel, kWheelLines};
        return {Status::kDone, x10Mouse(seq)};
    }
    // The wheel in SGR form, ESC[<64;x;yM: turning it has no release.
    if (seq[2] == '<' && last == 'M') {
        if (auto wheel = wheelKey(parseParams(seq.substr(2, seq.size() - 3)).at(0, -1)))
            return {Status::kDone, wheel, kWheelLines};
    }
    if (last >= 0x40 && last <= 0x7E) return {Status::kDone, interpretCsi(seq, extra)};
    if (last == '$') {
        // rxvt ends Shift-modified keys with '$' (ESC[2$), which would otherwise be an
        // intermediate byte: it is final after plain digits.
        bool digits = seq.size() > 3;
        for (char c : seq.substr(2, seq.size() - 3)) digits = digits && c >= '0' && c <= '9';
        if (digits) return {Status::kDone, interpretCsi(seq, extra)};
    }
    if (last >= 0x20 && last <= 0x3F) return {};  // parameters and intermediates
    return {Status::kRejected, std::nullopt};
}

// Pre: seq starts with "\x1bO" and has at least one byte after it.
Examined examineSs3(std::string_view seq, uint8_t extra) {
    const auto last = static_cast<uint8_t>(seq.back());
    if ((last >= '0' && last <= '9') || last == ';') return {};
    if (last >= 0x40 && last <= 0x7E) return {Status::kDone, interpretSs3(seq, extra)};
    return {Status::kRejected, std::nullopt};
}

}  // namespace

std::vector<DecodedInput> KeyDecoder::feed(std::string_view bytes, uint64_t nowMs) {
    std::vector<DecodedInput> out = expire(nowMs);
    now_ = nowMs;
    for (char c : bytes) takeByte(static_cast<uint8_t>(c), out);
    return out;
}

std::vector<DecodedInput> KeyDecoder::expire(uint64_t nowMs) {
    std::vector<DecodedInput> out;
    if (!sequence_.empty() && msUntilExpiry(nowMs) == 0) resolve(out);
    return out;
}

std::vector<DecodedInput> KeyDecoder::flush() {
    std::vector<DecodedInput> out;
    if (!sequence_.empty()) resolve(out);
    return out;
}

int KeyDecoder::msUntilExpiry(uint64_t nowMs) const {
    if (sequence_.empty()) return -1;
    // A lone ESC (or two) may be the Esc key; once ESC [ or ESC O has come it is a
    // sequence, which a slow link may deliver in pieces.
    const uint64_t due = escTime_ + (sequence_.size() == 1 ? kEscDelayMs : kSequenceDelayMs);
    return nowMs >= due ? 0 : static_cast<int>(due - nowMs);
}

void KeyDecoder::takeByte(uint8_t byte, std::vector<DecodedInput>& out) {
    if (!sequence_.empty()) {
        continueSequence(byte, out);
        return;
    }
    if (byte >= 0x80 || utf8Missing_ > 0) {
        if (takeUtf8(byte, out)) return;
    }
    if (byte == kEsc) {
        sequence_.assign(1, kEsc);
        altPrefix_ = false;
        escTime_ = now_;
        return;
    }
    if (auto key = plainByteKeyStroke(byte)) out.push_back(keyInput(*key));
}

bool KeyDecoder::takeUtf8(uint8_t byte, std::vector<DecodedInput>& out) {
    if (utf8Missing_ > 0) {
        if ((byte & 0xC0) == 0x80) {
            utf8Code_ = utf8Code_ << 6 | (byte & 0x3F);
            if (--utf8Missing_ == 0 && utf8Code_ >= utf8Minimum_) {
                if (auto key = characterKeyStroke(utf8Code_, 0)) out.push_back(keyInput(*key));
            }
            return true;
        }
        utf8Missing_ = 0;  // a broken character is dropped; this byte starts afresh
    }
    if (byte >= 0xC2 && byte <= 0xDF) {
        utf8Code_ = byte & 0x1F;
        utf8Missing_ = 1;
        utf8Minimum_ = 0x80;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        utf8Code_ = byte & 0x0F;
        utf8Missing_ = 2;
        utf8Minimum_ = 0x800;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        utf8Code_ = byte & 0x07;
        utf8Missing_ = 3;
        utf8Minimum_ = 0x10000;
    } else if (byte >= 0x80) {
        return true;  // not UTF-8: dropped
    } else {
        return false;
    }
    return true;
}

void KeyDecoder::continueSequence(uint8_t byte, std::vector<DecodedInput>& out) {
    if (sequence_.size() == 1) {
        afterEsc(byte, out);
        return;
    }
    sequence_ += static_cast<char>(byte);
    const uint8_t extra = altPrefix_ ? kAltDown : 0;
    const Examined e =
        sequence_[1] == '[' ? examineCsi(sequence_, extra) : examineSs3(sequence_, extra);
    switch (e.status) {
        case Status::kIncomplete:
            if (sequence_.size() >= kMaxSequence) clearSequence();
            return;
        case Status::kDone:
            clearSequence();
            if (e.input) out.insert(out.end(), e.repeat, *e.input);
            return;
        case Status::kRejected:
            // Whatever came before is swallowed; the byte (often a new ESC) stands alone.
            clearSequence();
            takeByte(byte, out);
            return;
    }
}

void KeyDecoder::afterEsc(uint8_t byte, std::vector<DecodedInput>& out) {
    if (byte == '[' || byte == 'O') {
        sequence_ += static_cast<char>(byte);
        return;
    }
    if (byte == kEsc) {
        // ESC ESC: Esc typed twice, or rxvt's Alt in front of a whole key sequence.
        // Which one, the next byte tells; a third ESC makes the first an Esc of its own.
        if (altPrefix_) out.push_back(keyInput(KeyStroke{keys::kEsc, 0}));
        altPrefix_ = true;
        escTime_ = now_;
        return;
    }
    // ESC ESC and then no sequence: the first was an Esc key.
    if (altPrefix_) out.push_back(keyInput(KeyStroke{keys::kEsc, 0}));
    clearSequence();
    if (byte >= 0x80) {
        // Alt with a character outside ASCII has no word: the character alone.
        takeByte(byte, out);
    } else if (auto key = altByteKeyStroke(byte)) {
        out.push_back(keyInput(*key));
    }
}

void KeyDecoder::clearSequence() {
    sequence_.clear();
    altPrefix_ = false;
}

void KeyDecoder::resolve(std::vector<DecodedInput>& out) {
    if (sequence_.size() == 1) {
        if (altPrefix_) out.push_back(keyInput(KeyStroke{keys::kEsc, 0}));
        out.push_back(keyInput(KeyStroke{keys::kEsc, 0}));
    } else if (sequence_.size() == 2) {
        // ESC [ or ESC O and nothing more, even after the long wait: Alt-[ or Alt-O.
        if (altPrefix_) out.push_back(keyInput(KeyStroke{keys::kEsc, 0}));
        if (auto key = altByteKeyStroke(static_cast<uint8_t>(sequence_[1])))
            out.push_back(keyInput(*key));
    }
    // A longer unfinished sequence is a key cut short: dropped whole, never typed.
    clearSequence();
}

}  // namespace platform
