// Letter case for ASCII letters only. Configuration files and DOS names are
// compared and upper-cased this way whatever the locale says: a byte above 7Fh is a
// code-page character, never a letter to fold.
#pragma once

namespace platform {

constexpr char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr unsigned char asciiUpper(unsigned char c) {
    return static_cast<unsigned char>(asciiUpper(static_cast<char>(c)));
}
constexpr unsigned char asciiLower(unsigned char c) {
    return static_cast<unsigned char>(asciiLower(static_cast<char>(c)));
}

}  // namespace platform
