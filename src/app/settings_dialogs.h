// The two settings that have a dialog of their own: the GoldEd path and the colours.
#pragma once

namespace app {

void goldEdPathDialog();
void colourDialog();

}  // namespace app
