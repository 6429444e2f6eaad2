// The emergency copies a crash writes. A fatal signal (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT) may come at any point, in the middle of an edit or inside the
// allocator, so what its handler does must be async-signal-safe and allocate nothing:
// everything it needs is prepared here while the program runs. A document that holds
// lines has a slot with the addresses of its own fields, read only at the moment of
// the crash (so nothing needs refreshing as the user edits), and the names of its
// copy, worked out when it was loaded.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// One document as the crash handler reads it: the addresses of its fields, which
// must stay where they are while the slot is in use.
struct CrashCopySource {
    char** const* lines = nullptr;  // the line array: count texts in use, capacity slots
    const int32_t* count = nullptr;
    const int32_t* capacity = nullptr;
    const uint8_t* modified = nullptr;  // a copy is written only while this is set
};

// Takes a free slot for the document named dosName; its folder is resolved now, as
// the ordinary emergency copy would resolve it. -1 when the table is full or the name
// leads nowhere: that document then gets no copy on a crash.
int addCrashCopySource(const CrashCopySource& source, const std::string& dosName);
// Gives the slot back; call it before the document's lines go. -1 does nothing.
void removeCrashCopySource(int slot);
// For the fatal signal handler: each modified document's lines, joined with CR LF as a
// save joins them, go to a new file NAME.save, or NAME.save.1, .2, ... when that name
// is taken in any letter case (created with O_EXCL and O_NOFOLLOW, mode 0600), and one
// line on noticeFd says where, or that no copy could be written. A document's journal
// is left alone either way: the next start offers the changes back. Async-signal-safe
// and bounded: a crash in the middle of an edit may leave a count or a line pointer
// half-updated, and no loop here depends on one being right.
void writeCrashCopies(int noticeFd);

}  // namespace platform
