// The gathering of the set-up's files from a T-MAIL.CTL text, on a disk in memory:
// every name listed is one the text, the companion files or the GoldEd path give,
// in upper case, on the disk, and no name twice; every include line's file that
// the disk has is listed; nothing but T-MAIL.CTL is loaded.
//
// Input: one byte that says which files the disk holds, the GoldEd path up to the
// first line feed, then the text of T-MAIL.CTL.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "doc/file_table.h"
#include "platform/ascii_case.h"
#include "platform/dos_text_mode.h"
#include "platform/headless_backend.h"
#include "screen/screen_model.h"

using doc::addFile;
using doc::createFileTable;
using doc::EditFile;
using doc::fileCount;
using doc::fileTable;
using doc::gatherFiles;
using doc::kFileTableSize;
using doc::kGoldEdFiles;
using doc::kLineValueSize;
using doc::lineValue;
using doc::releaseFileTable;
using doc::setRegularFileTest;

using screen::initScreen;

namespace {

// The disk: a file exists when the hash of its full name, mixed with the input's
// first byte, says so. Names are resolved as DOS resolves them, in memory: drive
// C: is current with C:\FIDO its folder, "\" and "/" separate, "." stays and ".."
// goes up but never above a root, letters in either case; so ".\X" and
// "C:\FIDO\X" are one file.
uint8_t diskSeed = 0;

uint32_t hashOf(std::string_view text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

std::string fullName(std::string_view name) {
    char drive = 'C';
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
        drive = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        name.remove_prefix(2);
    }
    std::vector<std::string> parts;
    if (drive == 'C' && (name.empty() || (name[0] != '\\' && name[0] != '/')))
        parts.push_back("FIDO");
    size_t i = 0;
    while (i < name.size()) {
        const size_t end = std::min(name.find_first_of("\\/", i), name.size());
        const std::string_view part = name.substr(i, end - i);
        i = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        std::string upperPart(part);
        for (char& c : upperPart)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        parts.push_back(upperPart);
    }
    std::string full{drive, ':'};
    for (const std::string& part : parts) full += "\\" + part;
    return full;
}

bool onDisk(const std::string& dosName) {
    if (dosName == "T-MAIL.CTL") return true;
    // Seed 0 has every file: the table fills up.
    return diskSeed == 0 || (hashOf(fullName(dosName)) + diskSeed) % 4 != 0;
}

std::string upper(std::string_view text) {
    std::string out(text);
    platform::asciiUpperInPlace(out.data());
    return out;
}

// The names the gathering may list: the companions, each line's value, and the
// GoldEd files under the path as addGoldEdFiles spells it.
std::set<std::string> namesGiven(const EditFile& main, const char* goldEd) {
    std::set<std::string> names = {"T-MAIL.CTL", "EVENTS.CTL", "TNC.CTL", "ANALOG.CTL"};
    char value[kLineValueSize];
    for (int32_t i = 0; i < main.count(); ++i)
        if (lineValue(main.lines()[i], value, sizeof value)) names.insert(upper(value));
    std::string_view folder = goldEd;
    while (!folder.empty() && folder.front() == ' ') folder.remove_prefix(1);
    while (!folder.empty() && folder.back() == ' ') folder.remove_suffix(1);
    std::string path(folder);
    if (!path.empty() && std::string_view("\\/:").find(path.back()) == std::string_view::npos)
        path += '\\';
    for (const char* name : kGoldEdFiles) names.insert(upper(path + name));
    return names;
}

bool listed(const std::string& name) {
    for (int i = 0; i < fileCount; ++i)
        if (name == fileTable[i]->fileName) return true;
    return false;
}

}  // namespace

// A run frees little: a quarantine of 16 MB still holds the frees of many runs, and
// spares the page faults of the default 256 MB of fresh memory, most of the time a
// run would take.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::HeadlessBackend machine;
    static const bool ready = [] {
        platform::setBackend(&machine);
        initScreen();
        setRegularFileTest(onDisk);
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;

    diskSeed = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t lf = rest.find('\n');
    const std::string goldEd(rest.substr(0, std::min<size_t>(lf, 131)));
    // A copy of exactly the text's size, so reading one byte too far is caught.
    const std::string text(lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1));

    if (!createFileTable()) std::abort();
    char mainName[] = "T-MAIL.CTL";
    if (!addFile(mainName)) std::abort();
    platform::TextReader reader;
    reader.openBytes(text);
    if (fileTable[0]->readLines(reader) != 1) std::abort();
    gatherFiles(goldEd.c_str());

    const EditFile& main = *fileTable[0];
    if (fileCount < 1 || fileCount > kFileTableSize || std::strcmp(main.fileName, "T-MAIL.CTL"))
        std::abort();
    const std::set<std::string> given = namesGiven(main, goldEd.c_str());
    std::set<std::string> seen;
    for (int i = 0; i < fileCount; ++i) {
        const std::string name = fileTable[i]->fileName;
        if (name != upper(name) || !given.count(name) || !onDisk(name)) std::abort();
        if (!seen.insert(name).second) std::abort();
        if (i > 0 && !fileTable[i]->notLoaded) std::abort();
    }
    // Every include line names a file that is listed, unless the disk lacks it, the
    // name does not fit, or the table is full.
    char value[kLineValueSize];
    for (int32_t i = 0; i < main.count(); ++i) {
        if (!platform::beginsWithIgnoringAsciiCase(main.lines()[i], "include") ||
            !lineValue(main.lines()[i], value, sizeof value))
            continue;
        const std::string name = upper(value);
        if (onDisk(name) && fileCount < kFileTableSize && !listed(name)) std::abort();
    }
    releaseFileTable();
    return 0;
}
