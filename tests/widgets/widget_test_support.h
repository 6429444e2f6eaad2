// Helpers shared by the widget tests: key words by name and screen regions as text.
#pragma once

#include "headless_fixture.h"
#include "platform/key_words.h"
#include "test_support.h"

namespace widgets {}  // namespace widgets
