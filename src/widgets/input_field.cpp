#include "widgets/input_field.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <type_traits>
#include <variant>

#include "platform/backend.h"
#include "platform/key_words.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"
#include "screen/text_writers.h"
#include "widgets/number_readers.h"

namespace widgets {

using screen::flushInput;
using screen::getTextInfo;
using screen::gotoXY;
using screen::keyboardFlags;
using screen::mouseButtonDown;
using screen::mouseHide;
using screen::mouseIn;
using screen::mouseShow;
using screen::readKey;
using screen::setTextBackground;
using screen::setTextColour;
using screen::TextInfo;
using screen::writeAtCursorBios;

namespace {

constexpr int16_t kMaxWidth = 255;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool numericKeyAccepted(uint8_t ch) {
    return isDigit(static_cast<char>(ch)) || ch == '.' || ch == '-' || ch == 'e' || ch == 'E';
}

// Writes s right-aligned in width columns (like "%*s") into out, which holds
// kFormatBuffer bytes.
constexpr size_t kFormatBuffer = 512;
void rightAlign(char* out, const char* s, int width) {
    const size_t length = std::min(std::strlen(s), kFormatBuffer - 1);
    const size_t pad = std::min(static_cast<size_t>(std::max(width, 0)), kFormatBuffer - 1);
    const size_t blanks = pad > length ? pad - length : 0;
    std::memset(out, ' ', blanks);
    std::memcpy(out + blanks, s, std::min(length, kFormatBuffer - 1 - blanks));
    out[std::min(blanks + length, kFormatBuffer - 1)] = '\0';
}

// "%*.*g" and "%*.*lf" without the C library's locale: the decimal point is always ".".
void formatFloating(char* out, double v, int width, int precision, std::chars_format format) {
    char digits[512];
    precision = std::clamp(precision, 0, 50);
    const auto r = std::to_chars(digits, digits + sizeof digits - 1, v, format, precision);
    *(r.ec == std::errc() ? r.ptr : digits) = '\0';
    rightAlign(out, digits, width);
}

}  // namespace

InputField::InputField() = default;

InputField::~InputField() {
    clearFields();
}

int InputField::addField(const FieldPlace& place, const FieldValue& value) {
    FieldSpec field;
    const int16_t width = std::clamp<int16_t>(place.width, 1, kMaxWidth);
    field.x = place.x;
    field.y = place.y;
    field.width = width;
    field.visible = place.visible > 0 ? place.visible : width;
    field.fg = place.fg;
    field.bg = place.bg;
    field.value = value;
    try {
        fields.push_back(field);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    currentField = &fields.back();
    return 1;
}

InputField& InputField::withOneField(const FieldPlace& place, const FieldValue& value) {
    if (fields.empty()) addField(place, value);
    return *this;
}

void InputField::clearFields() {
    fields.clear();
    currentField = nullptr;
    clickedField_ = nullptr;
}

FieldSpec* InputField::nextField(const FieldSpec& field) {
    const auto at = static_cast<size_t>(&field - fields.data());
    return &fields[(at + 1) % fields.size()];
}

FieldSpec* InputField::previousField(const FieldSpec& field) {
    const auto at = static_cast<size_t>(&field - fields.data());
    return &fields[(at + fields.size() - 1) % fields.size()];
}

void InputField::formatValue(const FieldSpec& field) {
    char out[kFormatBuffer];
    const auto w = static_cast<uint8_t>(field.width);  // at most 255
    std::visit(
        [&](const auto& bound) {
            using Value = std::decay_t<decltype(bound)>;
            if constexpr (std::is_same_v<Value, TextValue>) {
                std::snprintf(out, sizeof out, "%s", bound.value);
            } else {
                using Number = std::remove_pointer_t<decltype(bound.value)>;
                // The DOS formats: "%*.*g" for float, "%*.*lf" for double, "%*i" and
                // its kin for the integers.
                if constexpr (std::is_same_v<Number, float>)
                    formatFloating(out, *bound.value, w, bound.precision,
                                   std::chars_format::general);
                else if constexpr (std::is_same_v<Number, double>)
                    formatFloating(out, *bound.value, w, bound.precision, std::chars_format::fixed);
                else
                    std::snprintf(out, sizeof out, "%*lld", w,
                                  static_cast<long long>(*bound.value));
            }
        },
        field.value);
    // Padded with blanks to the width and cut there.
    const size_t length = std::min(std::strlen(out), static_cast<size_t>(w));
    std::memcpy(text, out, length);
    std::memset(text + length, ' ', w - length);
    text[w] = '\0';
}

bool InputField::outOfRange(const FieldSpec& field) const {
    return std::visit(
        [&](const auto& bound) {
            if constexpr (std::is_same_v<std::decay_t<decltype(bound)>, TextValue>) {
                return false;
            } else {
                // Every kind is tested as a floating-point number, whatever it stores.
                const double v = readFloating(text);
                return v < static_cast<double>(bound.min) || v > static_cast<double>(bound.max);
            }
        },
        field.value);
}

void InputField::storeValue(const FieldSpec& field) {
    std::visit(
        [&](const auto& bound) {
            if constexpr (std::is_same_v<std::decay_t<decltype(bound)>, TextValue>) {
                // The text is at most width characters; the variable holds width + 1 bytes.
                const size_t length = std::min(std::strlen(text), static_cast<size_t>(field.width));
                std::memcpy(bound.value, text, length);
                bound.value[length] = '\0';
            } else {
                using Number = std::remove_pointer_t<decltype(bound.value)>;
                // An integer keeps the low bits of what was read, as the DOS types did.
                if constexpr (std::is_floating_point_v<Number>)
                    *bound.value = static_cast<Number>(readFloating(text));
                else
                    *bound.value = static_cast<Number>(readInteger(text));
            }
        },
        field.value);
}

int InputField::showFields() {
    if (fields.empty()) return 0;
    for (FieldSpec& field : fields) {
        currentField = &field;
        formatValue(field);
        showText(text);
    }
    currentField = &fields.front();
    return 1;
}

int16_t InputField::edit() {
    if (fields.empty()) return kFieldEsc;
    currentField = &fields.front();
    for (;;) {
        FieldSpec& field = *currentField;
        formatValue(field);
        int16_t result = editText(text);
        // A number out of range is not stored; rangeError decides whether the user
        // gets another go at it. Esc is not tested: after Esc on a second go the text
        // is still the refused number, and testing it would leave no way out of the
        // field but typing a valid number.
        bool refused = false;
        while (result != kFieldEsc && outOfRange(field)) {
            if (!rangeError()) {
                refused = true;
                break;
            }
            result = editText(text);
        }
        if (result == kFieldEsc) return kFieldEsc;

        if (!refused) storeValue(field);
        if (const auto* bound = std::get_if<TextValue>(&field.value)) {
            showText(bound->value);
        } else {
            formatValue(field);
            showText(text);
        }

        switch (result) {
            case kFieldEnter:
                currentField = nextField(field);
                if (currentField == &fields.front()) return kFieldEnter;
                break;
            case kFieldUp:
                currentField = previousField(field);
                break;
            case kFieldDown:
                currentField = nextField(field);
                break;
            case kFieldPgUp:
                currentField = &fields.front();
                break;
            case kFieldPgDn:
                currentField = &fields.back();
                break;
            case kFieldMouse:
                if (clickedField_) currentField = clickedField_;
                break;
            default:
                break;
        }
    }
}

int16_t InputField::endOfText() const {
    const int16_t width = currentField->width;
    for (int16_t position = width; position >= 2; --position)
        if (editBuffer[position - 1] != ' ') return std::min<int16_t>(position + 1, width);
    return 0;
}

// ---- the line editor ------------------------------------------------------------------

int16_t InputField::editText(char* t) {
    beginEdit(t);
    std::optional<int16_t> result;
    while (!result) {
        placeCursor(cursor);
        mouseShow();
        const uint8_t key = filterKey(readKey());
        const uint8_t scan = key == keys::kCharExtended ? readKey() : 0;
        mouseHide();
        insertMode = (keyboardFlags() & platform::kInsertActive) ? 1 : 0;
        result = key == keys::kCharExtended ? onExtendedKey(scan) : onCharacter(key);
    }
    if (*result != kFieldEsc) std::strcpy(t, editBuffer);
    return *result;
}

void InputField::beginEdit(const char* t) {
    const int16_t width = currentField->width;
    scroll = 0;
    cursor = 0;
    // Every position up to the width is a character: a shorter text (such as the
    // one Enter cut before a range error) is filled out with blanks.
    const size_t length = std::min(std::strlen(t), static_cast<size_t>(width));
    std::memcpy(editBuffer, t, length);
    std::memset(editBuffer + length, ' ', width - length);
    editBuffer[width] = '\0';
    showText(editBuffer);
    cursor = 1;
    freshText_ = true;
    undoCount_ = 0;
    endUndoRun();
}

std::optional<int16_t> InputField::onExtendedKey(uint8_t scan) {
    // Keys that leave the field, and where the edit goes next.
    static constexpr struct {
        uint16_t key;
        FieldResult result;
    } kLeavingKeys[] = {
        {keys::kUp, kFieldUp},
        {keys::kDown, kFieldDown},
        {keys::kPgUp, kFieldPgUp},
        {keys::kPgDn, kFieldPgDn},
    };
    for (const auto& k : kLeavingKeys)
        if (keys::scanOf(k.key) == scan) return k.result;

    static constexpr struct {
        uint16_t key;
        void (InputField::*handler)();
    } kEditingKeys[] = {
        {keys::kHome, &InputField::cursorToStart}, {keys::kEnd, &InputField::cursorToEnd},
        {keys::kLeft, &InputField::cursorLeft},    {keys::kRight, &InputField::cursorRight},
        {keys::kDel, &InputField::deleteAtCursor},
    };
    // Ins and the rest do nothing here: the Insert toggle is read after every key.
    for (const auto& k : kEditingKeys)
        if (keys::scanOf(k.key) == scan) (this->*k.handler)();
    return std::nullopt;
}

std::optional<int16_t> InputField::onCharacter(uint8_t key) {
    switch (key) {
        case keys::kCharEnter:
            return acceptText();
        case keys::kCharEsc:
            return kFieldEsc;
        case keys::kCharBackspace:
            deleteLeft();
            return std::nullopt;
        case keys::kCharMouseClick:
            return followClick();
        case keys::kCharCtrlZ:
            undoLastStep();
            return std::nullopt;
        case keys::kCharCtrlEnter:
            // Ctrl-J and Ctrl-Enter: a line feed has no place in a line of text, and
            // the edit goes on.
            return std::nullopt;
        default:
            typeKey(key);
            return std::nullopt;
    }
}

void InputField::cursorToStart() {
    endUndoRun();
    cursor = 1;
    freshText_ = false;
}

void InputField::cursorToEnd() {
    endUndoRun();
    if (const int16_t end = endOfText()) cursor = end;
    freshText_ = false;
}

void InputField::cursorLeft() {
    endUndoRun();
    if (cursor > 1) {
        --cursor;
        freshText_ = false;
    }
}

void InputField::cursorRight() {
    endUndoRun();
    if (cursor < currentField->width) {
        ++cursor;
        freshText_ = false;
    }
}

void InputField::deleteAtCursor() {
    rememberForUndo(EditStep::kDeleting);
    const int16_t width = currentField->width;
    std::memmove(editBuffer + cursor - 1, editBuffer + cursor, width - cursor);
    editBuffer[width - 1] = ' ';
    showText(editBuffer);
    freshText_ = false;
}

void InputField::deleteLeft() {
    const int16_t width = currentField->width;
    if (cursor > 1) {
        rememberForUndo(EditStep::kDeleting);
        std::memmove(editBuffer + cursor - 2, editBuffer + cursor - 1, width - cursor + 1);
        editBuffer[width - 1] = ' ';
        showText(editBuffer);
        --cursor;
    }
    freshText_ = false;
}

int16_t InputField::acceptText() {
    // One trailing blank stays after the last character from position 2 on; a
    // text with none keeps all its positions.
    if (const int16_t end = endOfText()) {
        cursor = end;
        editBuffer[end] = '\0';
    }
    return kFieldEnter;
}

std::optional<int16_t> InputField::followClick() {
    FieldSpec* clicked = fieldAtMouse();
    freshText_ = false;
    // The button is still down; without waiting for its release every read would
    // return the same click again.
    if (mouseButtonDown()) flushInput();
    if (!clicked || clicked == currentField) return std::nullopt;
    clickedField_ = clicked;
    return kFieldMouse;
}

void InputField::typeKey(uint8_t key) {
    // A key a number field refuses changes nothing, unless it blanks a fresh text.
    if (currentField->isText() || numericKeyAccepted(key) || freshText_)
        rememberForUndo(EditStep::kTyping);
    if (freshText_) {
        // The first character typed replaces the whole text.
        std::memset(editBuffer, ' ', currentField->width);
        freshText_ = false;
        // Shown at once, so that the screen holds what Enter would store even when
        // the key itself is refused below.
        if (!currentField->isText() && !numericKeyAccepted(key)) showText(editBuffer);
    }
    typeCharacter(key);
}

void InputField::typeCharacter(uint8_t ch) {
    const int16_t width = currentField->width;
    if (!currentField->isText() && !numericKeyAccepted(ch)) return;
    if (insertMode) std::memmove(editBuffer + cursor, editBuffer + cursor - 1, width - cursor);
    editBuffer[cursor - 1] = static_cast<char>(ch);
    showText(editBuffer);
    if (cursor < width) ++cursor;
}

void InputField::rememberForUndo(EditStep step) {
    if (step == lastStep_) return;
    lastStep_ = step;
    Snapshot& s = undo_[undoNext_];
    std::memcpy(s.text, editBuffer, sizeof s.text);
    s.cursor = cursor;
    s.fresh = freshText_;
    undoNext_ = (undoNext_ + 1) % kUndoDepth;
    undoCount_ = std::min(undoCount_ + 1, kUndoDepth);
}

void InputField::undoLastStep() {
    endUndoRun();
    if (undoCount_ == 0) return;
    --undoCount_;
    undoNext_ = (undoNext_ + kUndoDepth - 1) % kUndoDepth;
    const Snapshot& s = undo_[undoNext_];
    std::memcpy(editBuffer, s.text, sizeof editBuffer);
    cursor = s.cursor;
    freshText_ = s.fresh;
    showText(editBuffer);
}

int16_t InputField::rangeError() {
    return 1;
}

uint8_t InputField::filterKey(uint8_t key) {
    return key;
}

void InputField::placeCursor(int16_t position) {
    const FieldSpec& field = *currentField;
    const int16_t start = position > field.visible ? position - field.visible : 0;
    if (start != scroll) showText(editBuffer);
    gotoXY(field.x + position - 1 - scroll, field.y);
}

void InputField::showText(const char* t) {
    const FieldSpec& field = *currentField;
    scroll = cursor > field.visible ? cursor - field.visible : 0;
    gotoXY(field.x, field.y);
    setTextColour(field.fg);
    setTextBackground(field.bg);
    char shown[256] = {};
    const size_t length = std::strlen(t);
    if (static_cast<size_t>(scroll) < length) {
        const size_t n =
            std::min({length - scroll, static_cast<size_t>(std::max<int16_t>(field.visible, 0)),
                      sizeof shown - 1});
        std::memcpy(shown, t + scroll, n);
    }
    writeAtCursorBios(shown);
}

FieldSpec* InputField::fieldAtMouse() {
    const TextInfo info = getTextInfo();
    for (FieldSpec& field : fields) {
        const int16_t left = info.windowLeft + field.x - 2;
        const int16_t row = info.windowTop + field.y - 2;
        if (mouseIn(left, row, left + field.visible - 1, row)) return &field;
    }
    return nullptr;
}

}  // namespace widgets
