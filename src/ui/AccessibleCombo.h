#pragma once
// What a screen reader is told about a combo box: its name is the caption of its label (its
// accessible name), its value is the text it holds. The platform's own reading on this
// desktop names a combo box by its text, so that two empty boxes and two boxes holding the
// same entry could not be told apart.

namespace ui {

// Installs the reading for every combo box of the program; once, before any window is built.
void installAccessibleCombo();

} // namespace ui
