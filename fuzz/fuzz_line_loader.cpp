// Any file loads: every line free of line feeds and tabs, the lines written back
// with CR LF give the file's text as text mode reads it, and bytes the lines cannot
// hold are noted. The bytes are fed from memory, as the reader takes a file's, to
// the line store alone: no screen is involved.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "doc/line_files.h"
#include "doc/line_store.h"
#include "platform/dos_text_mode.h"

using doc::LineStore;
using doc::LoadResult;

namespace {
// What the text-mode reader should make of the bytes: Ctrl-Z ends the text, CR LF
// and a lone LF end lines, a tab becomes eight blanks.
std::string expected(const uint8_t* data, size_t size) {
    std::string out;
    for (size_t i = 0; i < size && data[i] != 0x1A; ++i) {
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') continue;
        if (data[i] == '\t')
            out += "        ";
        else if (data[i] == '\n')
            out += "\r\n";
        else
            out += static_cast<char>(data[i]);
    }
    return out;
}

// A NUL before the end of the text, or anything after a Ctrl-Z but the last byte.
bool hidesBytes(const uint8_t* data, size_t size) {
    const void* z = size ? std::memchr(data, 0x1A, size) : nullptr;
    const size_t text = z ? static_cast<size_t>(static_cast<const uint8_t*>(z) - data) : size;
    return (text > 0 && std::memchr(data, 0, text)) || (z && text + 1 < size);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so reading one byte too far is caught.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    platform::TextReader reader;
    reader.openBytes(bytes);
    LineStore store;
    const LoadResult loaded = readText(store, reader);
    if (!loaded || store.count() < 1 || store.count() >= store.capacity()) std::abort();
    std::string joined;
    for (int32_t i = 0; i < store.count(); ++i) {
        const char* line = store[i];
        if (std::strchr(line, '\n') || std::strchr(line, '\t')) std::abort();
        if (i > 0) joined += "\r\n";
        joined += line;
    }
    if (loaded.hiddenBytes != hidesBytes(data, size)) std::abort();
    // A NUL inside a line ends that line's text; compare only files without one.
    if (!std::memchr(data, 0, size) && joined != expected(data, size)) std::abort();
    if (joined != platform::joinDosLines(store.all())) std::abort();
    return 0;
}
