#include "doc/file_table.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "doc/file_question.h"
#include "doc/line_text.h"
#include "platform/ascii_case.h"
#include "platform/dos_file_handles.h"
#include "platform/same_file.h"

EditFile* FileTable[kFileTableSize] = {};
uint16_t fileCount = 0;
char valueBuffer[256];

namespace {

const char* const kCompanionFiles[] = {"EVENTS.CTL", "TNC.CTL", "ANALOG.CTL"};
const char* const kFileKeywords[] = {"Modem",       "Freq_Dir", "Freq_Ndx",
                                     "Freq_Policy", "Security", "SubstList"};

RegularFileTest regularFile = platform::isRegularFile;

// addFile on a copy, for names the program holds as constants.
void addFileNamed(const char* name) {
    char copy[sizeof valueBuffer];
    if (std::strlen(name) >= sizeof copy) return;
    std::strcpy(copy, name);
    addFile(copy);
}

}  // namespace

int createFileTable(FileEntryMaker make) {
    releaseFileTable();
    for (EditFile*& entry : FileTable) {
        entry = make ? make() : new (std::nothrow) EditFile;
        if (!entry) {
            releaseFileTable();
            return 0;
        }
    }
    return 1;
}

void releaseFileTable() {
    for (EditFile*& entry : FileTable) {
        delete entry;
        entry = nullptr;
    }
    fileCount = 0;
    valueBuffer[0] = '\0';
}

int findEntry(const char* name) {
    for (int i = 0; i < fileCount; ++i)
        if (std::strcmp(FileTable[i]->fileName, name) == 0 ||
            platform::sameFile(FileTable[i]->fileName, name))
            return i;
    return -1;
}

void setRegularFileTest(RegularFileTest test) {
    regularFile = test ? test : platform::isRegularFile;
}

int fillEntry(EditFile& entry, char* name) {
    platform::asciiUpperInPlace(name);
    if (std::strlen(name) >= sizeof entry.fileName) return 0;
    if (findEntry(name) >= 0) return 0;
    if (!regularFile(name)) return 0;
    std::strcpy(entry.fileName, name);
    entry.notLoaded = 1;
    return 1;
}

int addFile(char* name) {
    // The table is a fixed block: a file beyond it is refused like a listed one.
    if (fileCount >= kFileTableSize || !FileTable[fileCount]) return 0;
    if (!fillEntry(*FileTable[fileCount], name)) return 0;
    ++fileCount;
    return 1;
}

int fileTableFull() {
    return fileCount >= kFileTableSize ? 1 : 0;
}

void showFileTableFull() {
    const std::string text = " No room for more files (" + std::to_string(kFileTableSize) + ") ";
    showWideErrorBox(text.c_str());
}

int lineValue(const char* line, char* buffer, size_t size) {
    buffer[0] = '\0';
    const char* p = std::strchr(line, ' ');
    if (!p) return 0;
    while (*p == ' ') ++p;
    const size_t length = std::strcspn(p, " ;");
    // A name cut short would be another file's name.
    if (length == 0 || length >= size) return 0;
    std::memcpy(buffer, p, length);
    buffer[length] = '\0';
    return 1;
}

const char* keywordValue(const char* keyword) {
    valueBuffer[0] = '\0';
    if (!FileTable[0] || fileCount == 0 || FileTable[0]->notLoaded) return nullptr;
    const EditFile& main = *FileTable[0];
    const size_t length = std::strlen(keyword);
    for (int32_t i = 0; i < main.count(); ++i) {
        const char* line = main.lines[i];
        if (isCommented(line) || std::strncmp(line, keyword, length) != 0) continue;
        return lineValue(line, valueBuffer, sizeof valueBuffer) ? valueBuffer : nullptr;
    }
    return nullptr;
}

void addIncludeFiles(int entry) {
    if (entry < 0 || entry >= fileCount || !FileTable[entry] || FileTable[entry]->notLoaded) return;
    const EditFile& file = *FileTable[entry];
    for (int32_t i = 0; i < file.count(); ++i) {
        if (platform::beginsWithIgnoringAsciiCase(file.lines[i], "include") &&
            lineValue(file.lines[i], valueBuffer, sizeof valueBuffer))
            addFile(valueBuffer);
    }
}

void gatherFiles(const char* goldEdPath) {
    for (const char* name : kCompanionFiles) addFileNamed(name);
    for (const char* keyword : kFileKeywords)
        if (keywordValue(keyword)) addFile(valueBuffer);
    addGoldEdFiles(goldEdPath);
    addIncludeFiles(0);
}

void addGoldEdFiles(const char* goldEdPath) {
    // A folder name may hold spaces; only those around the path are padding.
    std::string_view folder = goldEdPath;
    while (!folder.empty() && folder.front() == ' ') folder.remove_prefix(1);
    while (!folder.empty() && folder.back() == ' ') folder.remove_suffix(1);
    const bool needsSeparator =
        !folder.empty() && std::string_view("\\/:").find(folder.back()) == std::string_view::npos;
    for (const char* name : kGoldEdFiles) {
        std::string path(folder);
        if (needsSeparator) path += '\\';
        path += name;
        if (path.size() >= sizeof valueBuffer) continue;
        char copy[sizeof valueBuffer];
        std::memcpy(copy, path.c_str(), path.size() + 1);
        addFile(copy);
    }
}
