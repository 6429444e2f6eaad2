// One-line input fields bound to program variables: a ring of typed fields edited
// in turn, each value formatted into a fixed-width text, edited in place and read
// back (numbers only when they lie in the field's range).
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace widgets {

// Results of editText and edit.
enum FieldResult : int16_t {
    kFieldMouse = 1,   // a click on another field
    kFieldEsc = 0,     // cancelled; the text is left as it was
    kFieldEnter = -1,  // edit: the last field was left with Enter
    kFieldUp = -2,
    kFieldDown = -3,
    kFieldPgUp = -4,
    kFieldPgDn = -5,
};

// Where a field stands and how its text looks.
struct FieldPlace {
    int16_t x = 1, y = 1;    // first character, 1-based in the current text window
    int16_t width = 1;       // length of the text; beyond 255 taken as 255
    int16_t visible = 0;     // columns shown, a longer text scrolling; 0 for the width
    int16_t fg = 0, bg = 0;  // colours of the text
};

// A string field's variable: a char array of at least width + 1 bytes, not owned.
struct TextValue {
    char* value;
};

// A number field's variable, not owned, with the range a typed number must lie in
// (both ends included). Float and double show precision digits after the point.
template <class Number>
struct NumberValue {
    Number* value;
    Number min, max;
    int16_t precision = 0;
};

// What a field edits: the kind of a field is the alternative it holds.
using FieldValue =
    std::variant<TextValue, NumberValue<int16_t>, NumberValue<int32_t>, NumberValue<uint16_t>,
                 NumberValue<uint32_t>, NumberValue<float>, NumberValue<double>>;

inline FieldValue textValue(char* value) {
    return TextValue{value};
}

// The bounds are taken in the variable's own type.
template <class Number>
FieldValue numberValue(Number* value, std::type_identity_t<Number> min,
                       std::type_identity_t<Number> max, int16_t precision = 0) {
    return NumberValue<Number>{value, min, max, precision};
}

struct FieldSpec {
    int16_t x = 1, y = 1;    // first character, 1-based in the current text window
    int16_t fg = 0, bg = 0;  // colours of the text
    int16_t width = 1;       // length of the text
    int16_t visible = 1;     // columns shown; a longer text scrolls
    FieldValue value = TextValue{nullptr};

    bool isText() const { return std::holds_alternative<TextValue>(value); }
};

class InputField {
  public:
    InputField();
    virtual ~InputField();
    InputField(const InputField&) = delete;
    InputField& operator=(const InputField&) = delete;

    // Appends a field and makes it current; 0 when memory is exhausted.
    int addField(const FieldPlace& place, const FieldValue& value);
    // A ring of one field kept from one use to the next: the field is added the first
    // time, and stays as it is after that.
    InputField& withOneField(const FieldPlace& place, const FieldValue& value);
    void clearFields();

    // Draws every field's value; 0 when there is no field.
    int showFields();
    // Edits the fields in turn: -1 when the last one was left with Enter (values
    // stored), 0 on Esc.
    int16_t edit();
    // The line editor on one text of the current field's width; the text is
    // updated unless the edit ends with Esc.
    int16_t editText(char* t);

    virtual int16_t rangeError();
    virtual uint8_t filterKey(uint8_t key);
    virtual void placeCursor(int16_t position);
    virtual void showText(const char* t);
    virtual FieldSpec* fieldAtMouse();

    char text[256] = {};
    char editBuffer[256] = {};
    // The ring of fields in the order of adding: after the last comes the first.
    std::vector<FieldSpec> fields;
    FieldSpec* currentField = nullptr;  // in fields, or null when there is none
    uint16_t exitAtEnds = 0;
    int16_t scroll = 0;
    int16_t cursor = 0;      // 1-based position in the edited text; 0 before an edit
    int16_t insertMode = 0;  // the keyboard's Insert toggle, read after every key

  private:
    // The field after and before `field` in the ring.
    FieldSpec* nextField(const FieldSpec& field);
    FieldSpec* previousField(const FieldSpec& field);
    void formatValue(const FieldSpec& field);
    void storeValue(const FieldSpec& field);
    bool outOfRange(const FieldSpec& field) const;
    void typeCharacter(uint8_t ch);
    // Position just after the last non-blank character from position 2 on, or 0.
    int16_t endOfText() const;

    // The line editor's steps: each key's handler, and editText's result when the
    // key ends the edit.
    void beginEdit(const char* t);
    std::optional<int16_t> onExtendedKey(uint8_t scan);
    std::optional<int16_t> onCharacter(uint8_t key);
    void cursorToStart();
    void cursorToEnd();
    void cursorLeft();
    void cursorRight();
    void deleteAtCursor();
    void deleteLeft();
    int16_t acceptText();
    std::optional<int16_t> followClick();
    void typeKey(uint8_t key);

    // Ctrl-Z takes the text back to before the last step: a run of typing, or of
    // deleting, is one step; a move of the cursor ends a run. No step to take back,
    // and the key does nothing.
    enum class EditStep : uint8_t { kNone, kTyping, kDeleting };
    struct Snapshot {
        char text[256];
        int16_t cursor;
        bool fresh;
    };
    static constexpr int kUndoDepth = 16;
    void rememberForUndo(EditStep step);
    void endUndoRun() { lastStep_ = EditStep::kNone; }
    void undoLastStep();

    FieldSpec* clickedField_ = nullptr;  // what fieldAtMouse found for result 1
    bool freshText_ = false;             // the first character typed replaces the text
    Snapshot undo_[kUndoDepth] = {};     // a ring: the newest step before undoNext_
    int undoNext_ = 0;
    int undoCount_ = 0;
    EditStep lastStep_ = EditStep::kNone;
};

}  // namespace widgets
