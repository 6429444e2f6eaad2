// The keys that act wherever the program reads a key: F1 help, F10 the DOS shell,
// Alt-X the end with saving.
#pragma once

namespace app {

// Added in the order Alt-X, F10, F1 and enabled in the order F10, Alt-X, F1.
void bindGlobalKeys();

}  // namespace app
