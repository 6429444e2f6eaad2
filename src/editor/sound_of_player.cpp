#include "editor/sound_of_player.h"

void playSoundOf(const std::string& text) {}
