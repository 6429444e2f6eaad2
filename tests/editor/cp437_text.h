// Screen texts for comparisons: code page 437 bytes as the UTF-8 the row helpers give.
#pragma once

#include <string>

#include "platform/cp437.h"

namespace editor {

inline std::string cp437Text(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) platform::appendUtf8(out, platform::cp437ToUnicode(c));
    return out;
}

}  // namespace editor
