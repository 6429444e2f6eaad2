// One-line input fields bound to program variables: a ring of typed fields edited
// in turn, each value formatted into a fixed-width text, edited in place and read
// back (numbers only when they lie in the field's range).
#pragma once

#include <cstdint>
#include <optional>

enum FieldKind : uint16_t {
    kFieldInt = 1,           // int16_t
    kFieldLong = 2,          // int32_t
    kFieldUnsigned = 3,      // uint16_t
    kFieldFloat = 4,         // float
    kFieldDouble = 5,        // double
    kFieldString = 6,        // char array of at least width + 1 bytes
    kFieldUnsignedLong = 7,  // uint32_t
};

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

struct FieldSpec {
    int16_t x = 1, y = 1;    // first character, 1-based in the current text window
    int16_t fg = 0, bg = 0;  // colours of the text
    int16_t width = 1;       // length of the text
    int16_t visible = 1;     // columns shown; a longer text scrolls
    int16_t precision = 0;   // digits after the point (float, double)
    void* value = nullptr;   // the program's variable, not owned
    FieldKind kind = kFieldString;
    FieldSpec* next = nullptr;  // the ring, in the order of adding
    FieldSpec* previous = nullptr;
    double min = 0, max = 0;  // accepted range of a number
};

class InputField {
  public:
    InputField();
    virtual ~InputField();
    InputField(const InputField&) = delete;
    InputField& operator=(const InputField&) = delete;

    // Appends a field and makes it current; 0 when memory is exhausted. A width
    // beyond 255 is taken as 255, since the texts are 256-byte buffers.
    int addField(int16_t x, int16_t y, int16_t width, int16_t fg, int16_t bg, uint8_t options);
    int addStringField(int16_t x, int16_t y, int16_t width, int16_t visible, int16_t fg, int16_t bg,
                       char* value, uint8_t options);
    int addStringField(int16_t x, int16_t y, int16_t width, int16_t fg, int16_t bg, char* value,
                       uint8_t options);
    int addIntField(int16_t x, int16_t y, int16_t width, int16_t fg, int16_t bg, int16_t* value,
                    uint8_t options, int16_t min, int16_t max);
    int addUnsignedField(int16_t x, int16_t y, int16_t width, int16_t fg, int16_t bg,
                         uint16_t* value, uint8_t options, uint16_t min, uint16_t max);
    int addLongField(int16_t x, int16_t y, int16_t width, int16_t fg, int16_t bg, int32_t* value,
                     uint8_t options, int32_t min, int32_t max);
    int addUnsignedLongField(int16_t x, int16_t y, int16_t width, int16_t fg, int16_t bg,
                             uint32_t* value, uint8_t options, uint32_t min, uint32_t max);
    int addFloatField(int16_t x, int16_t y, int16_t width, int16_t precision, int16_t fg,
                      int16_t bg, float* value, uint8_t options, float min, float max);
    int addDoubleField(int16_t x, int16_t y, int16_t width, int16_t precision, int16_t fg,
                       int16_t bg, double* value, uint8_t options, double min, double max);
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
    FieldSpec* firstField = nullptr;
    FieldSpec* currentField = nullptr;
    uint16_t fieldCount = 0;
    uint16_t exitAtEnds = 0;
    int16_t scroll = 0;
    int16_t cursor = 0;      // 1-based position in the edited text; 0 before an edit
    int16_t insertMode = 0;  // the keyboard's Insert toggle, read after every key

  private:
    int bindValue(void* value, FieldKind kind, double min, double max);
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

    FieldSpec* clickedField_ = nullptr;  // what fieldAtMouse found for result 1
    bool freshText_ = false;             // the first character typed replaces the text
};
