#include "widgets/number_readers.h"

#include <charconv>
#include <limits>

namespace widgets {

namespace {

bool isBlankChar(char c) {
    return c == ' ' || c == '\t';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Steps over blanks and a sign; true when the sign was "-".
bool skipBlanksAndSign(const char*& p) {
    while (isBlankChar(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    return negative;
}

// The end of an exponent that has digits after its "e" and sign, or p itself: "1e"
// reads as 1. tiny tells whether the exponent is negative.
const char* exponentEnd(const char* p, bool& tiny) {
    tiny = false;
    if (*p != 'e' && *p != 'E') return p;
    const char* e = p + 1;
    const bool minus = *e == '-';
    if (*e == '+' || *e == '-') ++e;
    if (!isDigit(*e)) return p;
    while (isDigit(*e)) ++e;
    tiny = minus;
    return e;
}

}  // namespace

int64_t readInteger(const char* text) {
    const char* p = text;
    const bool negative = skipBlanksAndSign(p);
    uint64_t value = 0;  // wraps like the 16- and 32-bit readers it stands for
    while (isDigit(*p)) value = value * 10 + static_cast<uint64_t>(*p++ - '0');
    return static_cast<int64_t>(negative ? 0 - value : value);
}

double readFloating(const char* text) {
    const char* p = text;
    const bool negative = skipBlanksAndSign(p);
    const char* start = p;
    int digits = 0;
    while (isDigit(*p)) ++p, ++digits;
    if (*p == '.') {
        ++p;
        while (isDigit(*p)) ++p, ++digits;
    }
    if (digits == 0) return 0.0;
    bool tinyExponent = false;
    p = exponentEnd(p, tinyExponent);
    double value = 0.0;
    const auto r = std::from_chars(start, p, value, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range)
        value = tinyExponent ? 0.0 : std::numeric_limits<double>::infinity();
    return negative ? -value : value;
}

}  // namespace widgets
