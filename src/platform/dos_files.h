// The DOS file services the program was written against, on a Linux file system:
// one include for callers that use several of them.
#pragma once

#include "platform/directory_search.h"
#include "platform/dos_drives.h"
#include "platform/dos_file_handles.h"
#include "platform/dos_text_mode.h"
#include "platform/safe_save.h"
