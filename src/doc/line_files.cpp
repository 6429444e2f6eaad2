/*
 * Moves a line store to and from files. loadFile empties the store, opens the file for reading and
 * writing, and hands over to readText. readText sizes the array with startOver, then adopts one
 * converted line for each physical line the reader gives. Any failure to allocate, thrown or
 * returned, ends with the store cleared and kOutOfMemory. Saving passes the store's lines straight
 * to the platform save functions.
 */
#include "doc/line_files.h"

#include <new>
#include <string_view>

#include "doc/line_text.h"
#include "platform/dos_text_mode.h"

namespace doc {

namespace {

// Every line of the reader into the (empty) store; false when memory ran out.
bool takeLines(LineStore& store, platform::TextReader& reader) {
    while (!reader.eof()) {
        std::string_view physical;
        reader.readPhysicalLine(physical);
        char* line = newLineTextFromFile(physical);
        // A null from the conversion or a failed adopt means memory ran out; adopt frees the line
        // it could not take.
        if (!line || !store.adopt(line)) return false;
    }
    return true;
}

}  // namespace

LoadResult loadFile(LineStore& store, const std::string& dosName, int32_t firstCapacity) {
    // Cleared first, so a file that cannot be opened leaves nothing held.
    store.clear();
    platform::TextReader reader;
    try {
        if (!reader.openReadWrite(dosName))
            return {LoadResult::Status::kCannotOpen, reader.error()};
    } catch (const std::bad_alloc&) {
        return {LoadResult::Status::kOutOfMemory};
    }
    return readText(store, reader, firstCapacity);
}

LoadResult readText(LineStore& store, platform::TextReader& reader, int32_t firstCapacity) {
    bool taken = false;
    if (store.startOver(firstCapacity)) {
        // The file is read in pieces as the lines are taken: memory can run out there too.
        try {
            taken = takeLines(store, reader);
        } catch (const std::bad_alloc&) {
            taken = false;
        }
    }
    // Reached both when startOver failed and when a line could not be taken; the lines taken so
    // far are freed.
    if (!taken) {
        store.clear();
        return {LoadResult::Status::kOutOfMemory};
    }
    return {LoadResult::Status::kLoaded, 0, reader.hasHiddenBytes(), reader.stamp()};
}

platform::SaveResult saveFile(const LineStore& store, const std::string& dosName,
                              const std::string& backupDosName, platform::WithoutOldCopy without) {
    return platform::saveTextFile(dosName, store.all(), backupDosName, without);
}

platform::SaveResult saveNewFile(const LineStore& store, const std::string& dosName,
                                 std::string& writtenDosName) {
    return platform::saveNewTextFile(dosName, store.all(), writtenDosName);
}

}  // namespace doc
