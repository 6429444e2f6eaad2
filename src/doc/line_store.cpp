#include "doc/line_store.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "doc/line_text.h"
#include "platform/dos_text_mode.h"

namespace doc {

LineStore::~LineStore() {
    clear();
}

void LineStore::clear() {
    for (int32_t i = 0; i < count_; ++i) freeLineText(lines_[i]);
    std::free(lines_);
    lines_ = nullptr;
    count_ = 0;
    capacity_ = 0;
}

bool LineStore::resize(int32_t capacity) {
    auto* grown = static_cast<char**>(std::realloc(lines_, sizeof(char*) * capacity));
    if (!grown) return false;
    lines_ = grown;
    capacity_ = capacity;
    return true;
}

bool LineStore::makeRoom(int32_t more) {
    if (count_ + more < capacity_) return true;
    return resize(count_ + more + kGrowthStep);
}

// ---- changes ---------------------------------------------------------------------------

bool LineStore::insert(int32_t at, std::span<const std::string_view> texts) {
    const auto n = static_cast<int32_t>(texts.size());
    if (at < 0 || at > count_ || n < 1) return false;
    for (const std::string_view text : texts)
        if (!fitsInLine(text)) return false;
    if (!makeRoom(n)) return false;
    // The copies go to the free slots after the last line first, so that running out
    // of memory half-way leaves the lines as they were.
    for (int32_t k = 0; k < n; ++k) {
        char* copy = newLineText(texts[k]);
        if (!copy) {
            while (k > 0) freeLineText(lines_[count_ + --k]);
            return false;
        }
        lines_[count_ + k] = copy;
    }
    std::rotate(lines_ + at, lines_ + count_, lines_ + count_ + n);
    count_ += n;
    changed({LineChangeKind::kInsert, at, n, at, {}});
    return true;
}

bool LineStore::insert(int32_t at, std::string_view text) {
    return insert(at, std::span<const std::string_view>(&text, 1));
}

bool LineStore::erase(int32_t at, int32_t n) {
    if (at < 0 || n < 1 || n > count_ - at) return false;
    // The erased lines go behind the last one, where the observer can still read them.
    std::rotate(lines_ + at, lines_ + at + n, lines_ + count_);
    count_ -= n;
    changed({LineChangeKind::kErase, at, n, at, {lines_ + count_, static_cast<size_t>(n)}});
    for (int32_t k = 0; k < n; ++k) freeLineText(lines_[count_ + k]);
    return true;
}

bool LineStore::replace(int32_t at, std::string_view text) {
    if (at < 0 || at >= count_ || !fitsInLine(text)) return false;
    char* copy = newLineText(text);
    if (!copy) return false;
    char* old = lines_[at];
    lines_[at] = copy;
    const char* removed[] = {old};
    changed({LineChangeKind::kReplace, at, 1, at, removed});
    freeLineText(old);
    return true;
}

bool LineStore::move(int32_t from, int32_t n, int32_t to) {
    if (n < 1 || from < 0 || n > count_ - from || to < 0 || to > count_ - n) return false;
    if (to == from) return true;
    if (to < from)
        std::rotate(lines_ + to, lines_ + from, lines_ + from + n);
    else
        std::rotate(lines_ + from, lines_ + from + n, lines_ + to + n);
    changed({LineChangeKind::kMove, from, n, to, {}});
    return true;
}

// ---- load and save ---------------------------------------------------------------------

LoadResult LineStore::load(const std::string& dosName, int32_t firstCapacity) {
    clear();
    platform::TextReader reader;
    try {
        if (!reader.openReadWrite(dosName))
            return {LoadResult::Status::kCannotOpen, reader.error()};
    } catch (const std::bad_alloc&) {
        return {LoadResult::Status::kOutOfMemory};
    }
    return read(reader, firstCapacity);
}

LoadResult LineStore::read(platform::TextReader& reader, int32_t firstCapacity) {
    clear();
    bool taken = false;
    if (resize(firstCapacity > 0 ? firstCapacity : 1)) {
        // The file is read in pieces as the lines are taken: memory can run out there too.
        try {
            taken = takeLines(reader);
        } catch (const std::bad_alloc&) {
            taken = false;
        }
    }
    if (!taken) {
        clear();
        return {LoadResult::Status::kOutOfMemory};
    }
    return {LoadResult::Status::kLoaded, 0, reader.hasHiddenBytes(), reader.stamp()};
}

bool LineStore::takeLines(platform::TextReader& reader) {
    while (!reader.eof()) {
        std::string_view physical;
        reader.readPhysicalLine(physical);
        if (!makeRoom(1)) return false;
        char* line = newLineTextFromFile(physical);
        if (!line) return false;
        lines_[count_++] = line;
    }
    return true;
}

platform::SaveResult LineStore::save(const std::string& dosName, const std::string& backupDosName,
                                     platform::WithoutOldCopy without) const {
    return platform::saveTextFile(dosName, all(), backupDosName, without);
}

platform::SaveResult LineStore::saveNew(const std::string& dosName,
                                        std::string& writtenDosName) const {
    return platform::saveNewTextFile(dosName, all(), writtenDosName);
}

}  // namespace doc
