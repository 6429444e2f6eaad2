#include "editor/sync_commands.h"

#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "editor/pane_state.h"
#include "platform/key_words.h"
#include "screen/key_reader.h"

namespace {

constexpr uint8_t kQueuedSync[] = {keys::kCharExtended, keys::scanOf(keys::kF8)};

}  // namespace

void queueAutoSync(int16_t key) {
    if (autoSync && twoPaneMode && key != keys::scanOf(keys::kF8))
        pushInput(kQueuedSync, sizeof kQueuedSync);
}

int16_t syncOtherPaneCommand(EditorView&, int16_t key) {
    return key;
}

int16_t switchAutoSync(EditorView&, int16_t key) {
    return key;
}

int16_t switchSyncCommented(EditorView&, int16_t key) {
    return key;
}
