// A line of any bytes is read as a SoundOf line without reading past its end, and
// the tune it gives keeps its bounds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editor/sound_of_tune.h"

using editor::parseSoundOf;
using editor::SoundOfTune;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so reading one byte too far is caught.
    const std::string line(reinterpret_cast<const char*>(data), size);
    const auto tune = parseSoundOf(std::string_view(line.data(), line.size()));
    if (!tune) return 0;
    const int length = tune->length();
    if (length < 0 || length > SoundOfTune::kRecords) std::abort();
    for (int r = 0; r < length; ++r)
        if (tune->records[r].empty()) std::abort();
    return 0;
}
