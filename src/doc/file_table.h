// The files the program edits: T-MAIL.CTL in entry 0, then every file of the
// mailer's set-up that exists, gathered at start-up, and whatever the user adds
// later. Entries are never removed; each name is upper case, and each file is listed
// once, whatever name it is given (two entries of one file would each save over the
// other's edits).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "doc/edit_file.h"

namespace doc {

constexpr int kFileTableSize = 50;

// kFileTableSize entries between createFileTable and releaseFileTable, else all null.
// Entries are pointers so that the editor can fill the table with its view class.
extern EditFile* fileTable[kFileTableSize];
// Makes one entry; null when memory ran out.
using FileEntryMaker = EditFile* (*)();
// Entries 0 .. fileCount - 1 are in use, in the order they were added.
extern uint16_t fileCount;
// Room for the value a keyword or include line gives (a file name), with its NUL.
constexpr size_t kLineValueSize = 256;

// Builds the table's entries with make, or the EditFile constructor when make is
// null (an existing table is released first). 0 when memory ran out, with nothing
// held. Pre: the screen geometry is set.
int createFileTable(FileEntryMaker make = nullptr);
// Frees the table and every line still held; fileCount becomes 0. Tests start here.
void releaseFileTable();

// The entry in use that names the same file as name, or -1. Files are compared, not
// names: C:\FIDO\EVENTS.CTL, .\EVENTS.CTL and a link to it are EVENTS.CTL's entry.
int findEntry(const char* name);

// What fillEntry asks of the disk: whether a DOS name is an existing regular file.
// platform::isRegularFile unless replaced (null puts it back); the gathering is
// fuzzed with a disk in memory.
using RegularFileTest = bool (*)(const std::string& dosName);
void setRegularFileTest(RegularFileTest test);

// Upper-cases name in place (a-z only; the caller's text changes too), then stores
// it in entry when no entry in use names that file and it names an existing regular
// file (a folder, FIFO or device is left out like a missing file). 1 when stored.
int fillEntry(EditFile& entry, char* name);
// fillEntry on the next free entry, counting it in when stored. 1 when added; 0 for a
// missing file, a file already listed, or a full table.
int addFile(char* name);
// How a name offered to the table fared.
enum class AddOutcome : uint8_t {
    kAdded,
    kListed,     // the file is listed already (listedAs: its entry), maybe under another name
    kMissing,    // no regular file of that name
    kTooLong,    // no room for the name in an entry
    kTableFull,  // an existing file not listed, and no entry left for it
};
// addFile, telling why a name was not added; listedAs, when given, receives the
// entry of a file listed already, else -1.
AddOutcome offerFile(char* name, int* listedAs = nullptr);
// 1 when every entry of the table is in use.
int fileTableFull();
// The box that says so, " No room for more files (50) ", until a key is pressed.
void showFileTableFull();

// The value of a line as keyword and include lines give it: from after the first
// space and the spaces that follow it, up to a space, a ";" or the end of the line.
// 1 with the value in buffer; 0 (buffer empty) for a line without a space, an empty
// value or one that does not fit in size - 1 characters.
int lineValue(const char* line, char* buffer, size_t size);

// The value of the first line of entry 0 that begins with keyword (compared
// case-sensitively over the keyword's length; commented lines never match), as
// lineValue takes it with kLineValueSize; empty when no line matches or that line
// has no value.
std::string keywordValue(const char* keyword);
// Adds the file named by every line of the entry that begins with "include", in any
// letter case.
void addIncludeFiles(int entry);
// One name the gathering offered to the table, and how it fared.
struct GatheredName {
    enum class Source : uint8_t { kCompanion, kKeyword, kGoldEd, kInclude };
    Source source;
    int32_t line;         // index of T-MAIL.CTL's line that names it; -1 for none
    const char* keyword;  // the keyword (kKeyword) or "include" (kInclude), else ""
    std::string name;     // upper case, as offered
    AddOutcome outcome;
    int listedAs;  // kListed: the entry, else -1
};

// The start-up gathering, once T-MAIL.CTL is entry 0 and loaded: the companion files,
// the six keywords' files, GoldEd's three files under goldEdPath (expected to end in
// "\"; empty means the current directory), then the include lines' files. report,
// when given, receives every name offered, in order.
void gatherFiles(const char* goldEdPath, std::vector<GatheredName>* report = nullptr);

// GoldEd's configuration files, by their names in its folder.
constexpr const char* kGoldEdFiles[] = {"GOLDED.CFG", "GOLDKEYS.CFG", "GOLDED.TPL"};
// addFile for each of GoldEd's files under goldEdPath (as gatherFiles takes it).
// Spaces around the path are dropped and a missing "\" is supplied, in a copy: the
// caller's text stays as stored. Spaces inside it belong to folder names.
void addGoldEdFiles(const char* goldEdPath);

}  // namespace doc
