// A fresh headless machine for each test: screen, key reader and colours reset.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/cp437.h"
#include "platform/headless_backend.h"
#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"
#include "screen/windows.h"

class HeadlessTest : public ::testing::Test {
  protected:
    explicit HeadlessTest(int rows = 25, bool withMouse = true, bool colour = true,
                          int columns = 80)
        : machine(std::make_unique<platform::HeadlessBackend>(rows, colour, withMouse, columns)) {
        platform::setBackend(machine.get());
        screen::resetWindows();
        screen::initScreen();
        screen::resetKeyReader();
        screen::resetColourScheme();
        screen::mouseReset();
    }
    ~HeadlessTest() override {
        screen::resetKeyReader();
        platform::setBackend(nullptr);
    }

    platform::HeadlessBackend& m() { return *machine; }

    // The characters of a row of the video buffer, UTF-8, from column `from` for `n` cells.
    static std::string row(int r, int from = 0, int n = -1) {
        if (n < 0) n = screen::screenColumns - from;
        std::string out;
        for (int c = from; c < from + n; ++c)
            platform::appendUtf8(
                out,
                platform::cp437ToUnicode(screen::videoBuffer[(r * screen::screenColumns + c) * 2]));
        return out;
    }
    static uint8_t charAt(int column, int r) {
        return screen::videoBuffer[(r * screen::screenColumns + column) * 2];
    }
    static uint8_t attrAt(int column, int r) {
        return screen::videoBuffer[(r * screen::screenColumns + column) * 2 + 1];
    }
    // Fills the screen with a pattern so that restoring can be checked cell by cell.
    static void fillPattern() {
        for (int i = 0; i < screen::screenRows * screen::screenColumns; ++i) {
            screen::videoBuffer[i * 2] = static_cast<uint8_t>('a' + i % 26);
            screen::videoBuffer[i * 2 + 1] = static_cast<uint8_t>(i % 128);
        }
    }
    static std::string snapshot() {
        return std::string(reinterpret_cast<char*>(screen::videoBuffer),
                           screen::screenRows * screen::screenColumns * 2);
    }

    std::unique_ptr<platform::HeadlessBackend> machine;
};
