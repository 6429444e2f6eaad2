/*
 * Binds the keys that act wherever a key is read: Alt-X runs exitWithSave, F10 runs dosShell and
 * F1 runs showHelp. Each key is bound on the extended-key prefix with its scan code and is then
 * enabled.
 */
#include "app/global_keys.h"

#include "app/dos_shell.h"
#include "app/shut_down.h"
#include "platform/key_words.h"
#include "screen/key_reader.h"
#include "widgets/help_window.h"

namespace app {

using widgets::showHelp;

using screen::addKeyBinding;
using screen::enableKeyBinding;

void bindGlobalKeys() {
    const uint8_t altX = keys::scanOf(keys::kAltX);
    const uint8_t f10 = keys::scanOf(keys::kF10);
    const uint8_t f1 = keys::scanOf(keys::kF1);
    addKeyBinding(keys::kCharExtended, altX, exitWithSave);
    addKeyBinding(keys::kCharExtended, f10, dosShell);
    addKeyBinding(keys::kCharExtended, f1, showHelp);
    enableKeyBinding(keys::kCharExtended, f10);
    enableKeyBinding(keys::kCharExtended, altX);
    enableKeyBinding(keys::kCharExtended, f1);
}

}  // namespace app
