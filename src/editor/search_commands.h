// F7 asks for a text and finds the next line that holds it, Latin letters in either
// case; Shift-F7 finds the next one after that.
#pragma once

#include <cstdint>

class EditorView;

// The search field's value; kept between searches, in upper case after a search.
extern char searchText[256];

int16_t search(EditorView& view, int16_t key);
int16_t continueSearch(EditorView& view, int16_t key);
