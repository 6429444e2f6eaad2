// Letter case for ASCII letters only. Configuration files and DOS names are
// compared and upper-cased this way whatever the locale says: a byte above 7Fh is a
// code-page character, never a letter to fold.
#pragma once

#include <string_view>

namespace platform {

constexpr char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr unsigned char asciiUpper(unsigned char c) {
    return static_cast<unsigned char>(asciiUpper(static_cast<char>(c)));
}
constexpr unsigned char asciiLower(unsigned char c) {
    return static_cast<unsigned char>(asciiLower(static_cast<char>(c)));
}

constexpr bool isAsciiLetter(char c) {
    return asciiUpper(c) != asciiLower(c);
}

// Equal once both sides are folded, so "Tnc.Ctl" names TNC.CTL.
constexpr bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

// text begins with prefix, letters compared without regard to case.
constexpr bool beginsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           equalIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

// Upper-cases a NUL-terminated text in place.
inline void asciiUpperInPlace(char* text) {
    for (; *text; ++text) *text = asciiUpper(*text);
}

}  // namespace platform
