#include "screen/key_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_fixture.h"
#include "key_names.h"
#include "platform/bios_keys.h"
#include "platform/key_words.h"
#include "screen/text_writers.h"

namespace screen {

class KeyReaderTest : public HeadlessTest {};

namespace {
using platform::KeyByte;
using platform::KeyWord;
using platform::ShiftState;

// The reader's next byte and the shift state, named in a failure.
KeyByte nextByte() {
    return {readKey()};
}
ShiftState shiftState() {
    return {keyboardFlags()};
}

constexpr uint8_t kScanF10 = keys::scanOf(keys::kF10);
std::vector<int> calls;
void handlerA() {
    calls.push_back(1);
}
void handlerB() {
    calls.push_back(2);
}
// Help-like: waits for its own key with F1 disabled, so F1 closes it.
void helpLike() {
    calls.push_back(3);
    disableKeyBinding(0, platform::kScanF1);
    waitForAnyKey();
    enableKeyBinding(0, platform::kScanF1);
}
int idleCalls = 0;
void countIdle() {
    ++idleCalls;
}
}  // namespace

TEST_F(KeyReaderTest, ExtendedKeyComesInTwoCallsWithoutASecondWait) {
    m().key(keys::kUp);
    EXPECT_EQ(nextByte(), KeyByte{keys::kCharExtended});
    const int waits = m().waits;
    EXPECT_EQ(nextByte(), KeyByte{platform::kScanUp});
    EXPECT_EQ(m().waits, waits);
    EXPECT_EQ(inputState().pending, 0);
}

// What readEvent gives, written as the tests compare it.
std::string shown(const InputEvent& e) {
    if (e.isClick()) return "click " + std::to_string(e.column) + "," + std::to_string(e.row);
    return (e.isExtended() ? "extended " : "character ") +
           std::to_string(e.isExtended() ? e.scanCode : e.character) + " number " +
           std::to_string(e.number());
}

// Each key comes whole, a click with its cell; a character and the extended key
// with the same number stay apart, so a command can tell Ins from R.
TEST_F(KeyReaderTest, ReadEventGivesEachKeyWholeAndAClickWithItsCell) {
    m().key(keys::kUp);
    m().text("R");
    m().key(keys::kIns);
    m().quickClick(10, 3);
    m().key(keys::kEnter);
    const std::vector<std::string> expected = {"extended 72 number 72", "character 82 number 82",
                                               "extended 82 number 82", "click 10,3",
                                               "character 13 number 13"};
    for (const std::string& event : expected) EXPECT_EQ(shown(readEvent()), event);
    EXPECT_EQ(inputState().pending, 0);
}

// A 255 the program queued as a character acts like a click in the lists, yet is no
// click.
TEST_F(KeyReaderTest, ACharacter255IsNoClick) {
    static const uint8_t character255[] = {keys::kCharMouseClick};
    pushInput(character255, 1);
    const InputEvent event = readEvent();
    EXPECT_FALSE(event.isClick());
    EXPECT_EQ(event.number(), keys::kCharMouseClick);
}

// A key readKey has begun is finished by readEvent: its scan code, then the next key.
TEST_F(KeyReaderTest, ReadEventFinishesAKeyReadKeyBegan) {
    m().key(keys::kF10);
    m().text("x");
    EXPECT_EQ(readKey(), keys::kCharExtended);
    EXPECT_EQ(shown(readEvent()), "extended 68 number 68");
    EXPECT_EQ(shown(readEvent()), "character 120 number 120");
}

TEST_F(KeyReaderTest, OrdinaryKeysAndControlCharacters) {
    m().text("aZ");
    m().key(platform::ctrlLetterWord('c'));  // Ctrl-C is just character 3
    m().key(keys::kEnter);
    EXPECT_EQ(nextByte(), KeyByte{'a'});
    EXPECT_EQ(nextByte(), KeyByte{'Z'});
    EXPECT_EQ(nextByte(), KeyByte{3});
    EXPECT_EQ(nextByte(), KeyByte{keys::kCharEnter});
}

TEST_F(KeyReaderTest, WaitForAnyKeyConsumesAnExtendedKeyWhole) {
    m().key(keys::kDown);
    m().text("x");
    waitForAnyKey();
    EXPECT_EQ(nextByte(), KeyByte{'x'});
}

TEST_F(KeyReaderTest, QueuedInputIsLastInFirstOutAndBeforeTheKeyboard) {
    static const char a[] = "A";
    static const char b[] = "B";
    static const uint8_t down[] = {keys::kCharExtended, platform::kScanDown};
    m().typeAhead(platform::keyWordForChar('k'));
    pushInput(a, 1);
    pushInput(b, 1);
    pushInput(down, 2);
    EXPECT_EQ(nextByte(), KeyByte{keys::kCharExtended});
    EXPECT_EQ(nextByte(), KeyByte{platform::kScanDown});
    EXPECT_EQ(nextByte(), KeyByte{'B'});
    EXPECT_EQ(nextByte(), KeyByte{'A'});
    EXPECT_EQ(nextByte(), KeyByte{'k'}) << "the typed key waits until the queue is empty";
}

TEST_F(KeyReaderTest, BindingsRunInsideTheWaitAndTheFirstOfAPairWins) {
    calls.clear();
    addKeyBinding(0, kScanF10, handlerA);
    addKeyBinding(0, kScanF10, handlerB);
    m().key(keys::kF10);  // disabled bindings let the key through
    EXPECT_EQ(nextByte(), KeyByte{keys::kCharExtended});
    EXPECT_EQ(nextByte(), KeyByte{kScanF10});
    EXPECT_TRUE(calls.empty());

    enableKeyBinding(0, kScanF10);
    m().key(keys::kF10);
    m().text("q");
    EXPECT_EQ(nextByte(), KeyByte{'q'});
    EXPECT_EQ(calls, std::vector<int>{1});

    removeKeyBinding(0, kScanF10);  // removes the first; the second is still disabled
    m().key(keys::kF10);
    m().text("r");
    EXPECT_EQ(nextByte(), KeyByte{keys::kCharExtended});
    EXPECT_EQ(nextByte(), KeyByte{kScanF10});
    EXPECT_EQ(nextByte(), KeyByte{'r'});
    enableKeyBinding(0, kScanF10);
    m().key(keys::kF10);
    m().text("s");
    EXPECT_EQ(nextByte(), KeyByte{'s'});
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(KeyReaderTest, QueuedKeysMatchBindingsToo) {
    calls.clear();
    addKeyBinding(0, kScanF10, handlerA);
    enableKeyBinding(0, kScanF10);
    static const uint8_t f10x[] = {keys::kCharExtended, kScanF10, 'x'};
    pushInput(f10x, 3);
    EXPECT_EQ(nextByte(), KeyByte{'x'});
    EXPECT_EQ(calls, std::vector<int>{1});
}

TEST_F(KeyReaderTest, ReentrantHandlerClosedByItsOwnKeyLeavesNothingBehind) {
    calls.clear();
    addKeyBinding(0, platform::kScanF1, helpLike);
    enableKeyBinding(0, platform::kScanF1);
    m().key(keys::kF1);  // opens "help"
    m().key(keys::kF1);  // closes it: F1 is disabled while it waits
    m().text("z");
    EXPECT_EQ(nextByte(), KeyByte{'z'});
    EXPECT_EQ(calls, std::vector<int>{3});
    EXPECT_EQ(inputState().pending, 0);
}

TEST_F(KeyReaderTest, RemoveOnEmptyRingAndUnknownPairIsHarmless) {
    removeKeyBinding(0, 1);
    enableKeyBinding(0, 1);
    disableKeyBinding(0, 1);
    addKeyBinding(0, 2, handlerA);
    removeKeyBinding(0, 1);
    removeKeyBinding(0, 2);
    m().key(keys::scanWord(2));
    EXPECT_EQ(nextByte(), KeyByte{keys::kCharExtended});
    EXPECT_EQ(nextByte(), KeyByte{2});
}

TEST_F(KeyReaderTest, HeldButtonReadsAsClicksUntilFlushSeesTheRelease) {
    m().click(10, 3);
    EXPECT_EQ(nextByte(), KeyByte{keys::kCharMouseClick});
    EXPECT_EQ(inputState().mouse.column, 10);
    EXPECT_EQ(inputState().mouse.row, 3);
    EXPECT_EQ(nextByte(), KeyByte{keys::kCharMouseClick})
        << "a held button keeps reading as a click";
    EXPECT_TRUE(mouseIn(10, 3, 10, 3));
    EXPECT_FALSE(mouseIn(11, 3, 20, 3));
    m().step([] {
        platform::backend().acceptKey({platform::keyWordForChar('a'), 0});
    });  // typed while held: discarded
    m().release();
    flushInput();
    EXPECT_FALSE(mouseButtonDown());
    EXPECT_FALSE(platform::backend().keyWaiting());
    m().text("n");
    EXPECT_EQ(nextByte(), KeyByte{'n'});
}

// A press and its release in one read (a quick click, a tap): one click, at the
// press's cell, in its place between the keys that came before and after it.
TEST_F(KeyReaderTest, PressAndReleaseInOneReadAreOneClickInItsPlaceAmongTheKeys) {
    m().step([] {
        platform::Backend& b = platform::backend();
        b.acceptKey({platform::keyWordForChar('a'), 0});
        b.acceptButton(1, true, 10, 3);
        b.acceptButton(1, false, 30, 8);  // let go elsewhere: the press counts
        b.acceptKey({platform::keyWordForChar('b'), 0});
        b.acceptButton(2, true, 6, 6);  // the right button alone is no event
        b.acceptButton(2, false, 6, 6);
        b.acceptButton(4, true, 5, 6);  // the middle one is
        b.acceptButton(4, false, 5, 6);
    });
    m().text("z");
    EXPECT_EQ(nextByte(), KeyByte{'a'});
    EXPECT_EQ(nextByte(), KeyByte{keys::kCharMouseClick});
    EXPECT_TRUE(mouseIn(10, 3, 10, 3))
        << inputState().mouse.column << "," << inputState().mouse.row;
    EXPECT_EQ(nextByte(), KeyByte{'b'});
    EXPECT_EQ(nextByte(), KeyByte{keys::kCharMouseClick});
    EXPECT_TRUE(mouseIn(5, 6, 5, 6)) << inputState().mouse.column << "," << inputState().mouse.row;
    EXPECT_EQ(inputState().mouse.middleButton, 1);
    EXPECT_EQ(nextByte(), KeyByte{'z'}) << "each click is read once";
}

// Whatever waits when a flush comes is gone: keys, and clicks the buttons have
// already been let go of.
TEST_F(KeyReaderTest, AFlushDropsQueuedClicksToo) {
    m().quickClick(10, 3);
    m().text("k");
    waitForInput();  // the click comes in
    flushInput();
    EXPECT_EQ(nextByte(), KeyByte{'k'});
}

TEST_F(KeyReaderTest, RightButtonAloneIsNoEvent) {
    m().click(5, 5, 2);
    m().text("y");
    EXPECT_EQ(nextByte(), KeyByte{'y'});
}

class KeyReaderNoMouse : public HeadlessTest {
  protected:
    KeyReaderNoMouse() : HeadlessTest(25, false) {}
};

TEST_F(KeyReaderNoMouse, WithoutADriverThereAreNoClicks) {
    EXPECT_EQ(inputState().mousePresent, 0);
    m().click(5, 5);
    m().text("y");
    EXPECT_EQ(nextByte(), KeyByte{'y'});
    EXPECT_FALSE(mouseButtonDown());
}

// A colourless terminal is text mode 7, and its driver still counts 8 x 8 pixels
// to a cell: a click must be tested in cells there too.
class KeyReaderMonochrome : public HeadlessTest {
  protected:
    KeyReaderMonochrome() : HeadlessTest(25, true, false) {}
};

TEST_F(KeyReaderMonochrome, ClicksAreTestedInCells) {
    ASSERT_EQ(isColourTextMode(), 0);
    m().click(10, 3);
    EXPECT_EQ(nextByte(), KeyByte{keys::kCharMouseClick});
    EXPECT_EQ(inputState().mouse.x, 80);
    EXPECT_TRUE(mouseIn(10, 3, 10, 3));
    EXPECT_FALSE(mouseIn(80, 24, 80, 24)) << "the pixel position is no cell";
}

TEST_F(KeyReaderTest, IdleHookRunsWhileWaitingAndTheScreenIsPresented) {
    idleCalls = 0;
    setIdleHook(countIdle);
    putText(0, 0, "seen", 7, 0);
    m().step([] {});
    m().step([] {});
    m().text("k");
    EXPECT_EQ(nextByte(), KeyByte{'k'});
    EXPECT_EQ(idleCalls, 3);
    EXPECT_EQ(m().shownRow(0).substr(0, 4), "seen") << "the screen is presented before the wait";
}

// Each key costs the terminal one wait: a look for typed-ahead keys before it, or
// one after it for more, finds nothing the wait does not find, and costs a call.
// A key decoded in the same read as another is taken from the buffer without one.
TEST_F(KeyReaderTest, KeysAreReadByTheWaitAlone) {
    setIdleHook(countIdle);
    m().text("ab");
    m().step([] {  // two keys in one read
        platform::backend().acceptKey({'c', 0});
        platform::backend().acceptKey({'d', 0});
    });
    m().typeAhead('x');
    EXPECT_EQ(readKey(), 'x');
    EXPECT_EQ(m().waits, 0) << "a key already in the buffer needs no wait";
    for (const char want : {'a', 'b', 'c', 'd'}) EXPECT_EQ(readKey(), want);
    EXPECT_EQ(m().waits, 3);
    EXPECT_EQ(m().polls, 0);
}

// A held button reads as a click without a wait, so only a look at the terminal
// each time can see its release.
TEST_F(KeyReaderTest, HeldButtonLooksForItsReleaseAtEveryRead) {
    m().click(10, 3);
    EXPECT_EQ(readKey(), keys::kCharMouseClick);
    const int polls = m().polls;
    EXPECT_EQ(readKey(), keys::kCharMouseClick);
    EXPECT_EQ(m().polls, polls + 1);
}

TEST_F(KeyReaderTest, InsertFlagFlipsOnEveryInsKey) {
    m().setKeyboardFlags(0);
    m().key(keys::kIns);
    m().key(keys::kCtrlIns, platform::kCtrlDown);
    readKey();
    readKey();
    EXPECT_EQ(shiftState(), ShiftState{platform::kInsertActive});
    readKey();
    readKey();
    EXPECT_EQ(shiftState(), ShiftState{platform::kCtrlDown}) << "Insert off, Ctrl of the last key";
}

// A command that takes the Ins key for itself gives the Insert toggle back; any
// other key, or a second undo, leaves the state alone.
TEST_F(KeyReaderTest, UndoingTheInsertToggleAnswersOnlyTheInsKeyJustRead) {
    struct Case {
        const char* name;
        uint16_t word;
        uint8_t modifiers;
        int undos;
        uint8_t insertAfter;
    };
    const uint8_t on = platform::kInsertActive;
    const Case kCases[] = {
        {"Ins, undone", keys::kIns, 0, 1, 0},
        {"Ctrl-Ins, undone", keys::kCtrlIns, platform::kCtrlDown, 1, 0},
        {"Ins, not undone", keys::kIns, 0, 0, on},
        {"Ins, undone twice: only once counts", keys::kIns, 0, 2, 0},
        {"R, the character with Ins's number", platform::keyWordForChar('R'), platform::kLeftShift,
         1, 0},
        {"keypad 0 with Num Lock shares Ins's scan code", 0x5230, 0, 1, 0},
    };
    for (const Case& c : kCases) {
        m().setKeyboardFlags(0);
        m().key(c.word, c.modifiers);
        if (readKey() == keys::kCharExtended) readKey();
        for (int i = 0; i < c.undos; ++i) undoInsertToggle();
        EXPECT_EQ(keyboardFlags() & on, c.insertAfter) << c.name;
    }
}

TEST_F(KeyReaderTest, AWithdrawnKeyLeavesTheOthersInOrder) {
    m().typeAhead(keys::kDown);
    m().typeAhead(keys::kEsc);
    m().typeAhead(keys::kUp);
    m().typeAhead(keys::kEsc);
    EXPECT_TRUE(withdrawTypedKey(keys::kEsc));
    EXPECT_FALSE(withdrawTypedKey(keys::kF1)) << "nothing taken when none was typed";
    std::vector<uint16_t> left;
    for (const platform::KeyStroke& k : m().waitingKeys()) left.push_back(k.word);
    EXPECT_EQ(left, (std::vector<uint16_t>{keys::kDown, keys::kUp, keys::kEsc}));
    EXPECT_EQ(m().waits, 0) << "withdrawing never waits";
}

TEST_F(KeyReaderTest, BiosWordBypassesQueueAndBindings) {
    calls.clear();
    addKeyBinding(0, kScanF10, handlerA);
    enableKeyBinding(0, kScanF10);
    static const char q[] = "Q";
    pushInput(q, 1);
    m().key(keys::kF10);
    EXPECT_EQ(KeyWord{readBiosKeyWord()}, KeyWord{keys::kF10});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(nextByte(), KeyByte{'Q'});
}

TEST_F(KeyReaderTest, RunningOutOfScriptFailsInsteadOfHanging) {
    EXPECT_THROW(readKey(), platform::ScriptExhausted);
}

// Keys decoded in one read (a paste, a burst over a slow link, a held Shift-Down):
// each is seen with its own modifiers, not with those of the last one decoded.
TEST_F(KeyReaderTest, EachKeyCarriesItsOwnModifiersWhenTaken) {
    m().setKeyboardFlags(platform::kInsertActive);
    m().step([] {
        platform::backend().acceptKey({keys::kDown, platform::kLeftShift});
        platform::backend().acceptKey({keys::kDown, 0});
        platform::backend().acceptKey({keys::kCtrlHome, platform::kCtrlDown});
    });
    EXPECT_EQ(nextByte(), KeyByte{keys::kCharExtended});
    EXPECT_EQ(shiftState(), ShiftState{platform::kInsertActive | platform::kLeftShift});
    EXPECT_EQ(nextByte(), KeyByte{platform::kScanDown});
    EXPECT_EQ(nextByte(), KeyByte{keys::kCharExtended});
    EXPECT_EQ(shiftState(), ShiftState{platform::kInsertActive}) << "the plain Down has no Shift";
    readKey();
    EXPECT_EQ(KeyWord{readBiosKeyWord()}, KeyWord{keys::kCtrlHome});
    EXPECT_EQ(shiftState(), ShiftState{platform::kInsertActive | platform::kCtrlDown});
}

TEST_F(KeyReaderTest, ClickThatClosesAMessageBoxDoesNotReachWhatIsUnder) {
    m().click(40, 11);
    m().release();
    m().text("k");
    showMessageBox(" Saved ", 30, 50);
    EXPECT_EQ(nextByte(), KeyByte{'k'});
}

// The user sees the screen while a tune plays or a child runs, and the screen is the
// video buffer as drawn, not as last shown.
TEST_F(KeyReaderTest, ScreenIsPresentedBeforeADelayAndBeforeAChild) {
    presentScreen();
    putText(0, 0, "before the tune", 7, 0);
    platform::backend().delay(100);
    EXPECT_EQ(m().shownRow(0).substr(0, 15), "before the tune");
    putText(0, 1, "before the shell", 7, 0);
    platform::backend().runChild("/bin/sh", {});
    EXPECT_EQ(m().shownRow(1).substr(0, 16), "before the shell");
}

}  // namespace screen
