// The number readers the input fields use: leading blanks, an optional sign, then
// digits (and for the floating-point reader a fraction and an exponent); reading
// stops at the first other character, and a text without a number reads as 0.
// Neither depends on the C library's locale: the decimal point is always ".".
#pragma once

#include <cstdint>

namespace widgets {

int64_t readInteger(const char* text);
double readFloating(const char* text);

}  // namespace widgets
