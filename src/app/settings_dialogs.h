// The two settings that have a dialog of their own: the GoldEd path and the colours.
#pragma once

void goldEdPathDialog();
void colourDialog();
