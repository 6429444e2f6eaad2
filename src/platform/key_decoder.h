// Terminal input bytes to BIOS key words and mouse reports. A pure unit: the caller
// reads the bytes and tells the time, so the Esc-versus-Alt delay is testable. A
// notch of the mouse wheel comes out as three Up or Down keys, never as a click.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace platform {

// A button going down or up, at a 0-based cell.
struct MouseReport {
    bool pressed = false;
    int button = 0;  // 0 left, 1 middle, 2 right
    int column = 0;
    int row = 0;
    bool operator==(const MouseReport&) const = default;
};

struct DecodedInput {
    enum class Kind : uint8_t { kKey, kMouse };
    Kind kind = Kind::kKey;
    KeyStroke key;      // when kind is kKey
    MouseReport mouse;  // when kind is kMouse
    bool operator==(const DecodedInput&) const = default;
};

class KeyDecoder {
  public:
    // How long an ESC waits for the rest of a sequence. Terminals send a sequence
    // in one write, a person cannot type ESC and a letter this fast, and a lone Esc
    // still feels immediate.
    static constexpr int kEscDelayMs = 40;
    // How long a begun sequence (ESC [ or ESC O) waits for its final byte. Over a slow
    // link a key may arrive in pieces; one left unfinished this long is dropped whole
    // rather than typed as text.
    static constexpr int kSequenceDelayMs = 500;

    // Decodes bytes that arrived at nowMs (any monotonic millisecond count).
    std::vector<DecodedInput> feed(std::string_view bytes, uint64_t nowMs);
    // Time passed without input: an escape sequence left unfinished for its delay
    // is resolved (a lone ESC becomes Esc, a cut sequence is dropped).
    std::vector<DecodedInput> expire(uint64_t nowMs);
    // Resolves an unfinished escape sequence now, whatever the time.
    std::vector<DecodedInput> flush();

    // Milliseconds until expire() would resolve something, or -1 when nothing waits.
    int msUntilExpiry(uint64_t nowMs) const;
    bool escapePending() const { return !sequence_.empty(); }

  private:
    void takeByte(uint8_t byte, std::vector<DecodedInput>& out);
    // False when the byte is plain ASCII outside a character, for takeByte to decode.
    bool takeUtf8(uint8_t byte, std::vector<DecodedInput>& out);
    void continueSequence(uint8_t byte, std::vector<DecodedInput>& out);
    void afterEsc(uint8_t byte, std::vector<DecodedInput>& out);
    void clearSequence();
    void resolve(std::vector<DecodedInput>& out);

    std::string sequence_;    // an escape sequence so far, ESC included
    bool altPrefix_ = false;  // an ESC came before the sequence's own ESC (rxvt's Alt)
    uint64_t escTime_ = 0;    // when its ESC arrived
    uint64_t now_ = 0;        // the time of the bytes being decoded
    char32_t utf8Code_ = 0;
    char32_t utf8Minimum_ = 0;  // smaller codes are overlong forms and are dropped
    int utf8Missing_ = 0;       // continuation bytes still owed
};

}  // namespace platform
