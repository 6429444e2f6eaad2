// F5: asks for a line number and puts the bar on that line.
#pragma once

#include <cstdint>

class EditorView;

// The go-to field's value: the last number entered.
extern int16_t gotoLineNumber;

int16_t goToLine(EditorView& view, int16_t key);
