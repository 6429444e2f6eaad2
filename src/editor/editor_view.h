// The editor's view of one file: the document's lines as a scrolling list with a
// bar on the current line, the line counter, the modified mark and the section name
// on the pane's frame, the block marked in it, and the section menu before the
// first pass. The lines stay in the document; this class gives them the editor's
// drawing, commands and block.
#pragma once

#include <cstdint>
#include <span>

#include "doc/edit_file.h"
#include "editor/sections.h"

namespace editor {

// What run and resume give back to the editing screen.
enum EditorResult : int32_t {
    kResultNotLoaded = 0,   // the file could not be loaded; an error box was shown
    kResultLeave = 1,       // the user left the pane (Esc)
    kResultSecondFile = 2,  // F3 with one pane: open a second file
    kResultSwitchPane = 3,  // F3 with two panes: the other pane has the keyboard
};

// The block of lines F4 marks in a file.
enum class BlockState : uint8_t {
    kNone,
    kMarked,   // from blockStart to blockEnd
    kMarking,  // follows the bar
};

class EditorView : public doc::EditFile {
  public:
    EditorView() = default;

    // The lines are on the screen in the view's window: false from the moment a new
    // window is opened for it until its loop (or the split screen) draws them, so
    // that a section menu shown first stands over a blank window, at any size.
    bool linesDrawn = false;
    // The lines' loop waits for a key (or for what runs over it): its bar shows.
    bool loopRunning = false;

    // Loads the file if needed, shows the section menu when the file has at least
    // minSection sections, then runs the editing loop. An EditorResult: how the
    // loop ended, or kResultNotLoaded.
    int32_t run(int32_t start) override;
    // Colours the row for its line, then draws it.
    void drawItem(int16_t row, int32_t index) override;
    // Follows the bar with the block while marking, then draws every row.
    void drawAll() override;
    // Writes the frame texts and puts the bar on (or takes it off) a row.
    void paintRow(int16_t row, screen::Attribute attr) override;
    // The editor's command handler: one key number in, one list command out. While
    // a block is being marked, the block then follows the bar.
    int16_t translateKey(int16_t key) override;
    // As run, from the kept position and without the section menu; the editor's
    // key-help line and help page come back with it.
    int32_t resume() override;

    // While marking, the block runs from the highest line the bar reached to the bar,
    // taken as a line of the document even before the loop has normalised it.
    void followBlock();
    // The normal colour of a line (commented or not, in the block or not).
    screen::Attribute lineColour(int32_t index) const;
    // 1 when the line at index is in the marked block.
    bool inBlock(int32_t index) const;

    // The section menu's records while it shows, built from the lines by run; empty
    // otherwise.
    std::span<const SectionRecord> sections() const { return sections_; }

    int32_t blockStart = -1;  // first line of the block, -1 for none
    int32_t blockEnd = -1;    // last line of the block, -1 for none
    BlockState blockState = BlockState::kNone;

  private:
    // The section name and the other frame texts of the current line.
    void paintFrameTexts();
    // The editing loop from start; how it ended.
    EditorResult runLines(int32_t start);
    // The section menu over the lines as they are, then the lines from the section
    // chosen. How it ended; kResultNotLoaded (0) when the menu was left with Esc.
    int32_t runFromSectionMenu(std::span<SectionRecord> table);

    std::span<const SectionRecord> sections_;

    // What the running loop ends with, unless a command asks for more.
    EditorResult ending_ = kResultLeave;
};

// The fileTable's maker: every entry is an EditorView. Null when memory ran out.
doc::EditFile* makeEditorView();

}  // namespace editor
