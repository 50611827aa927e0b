#pragma once
// Screen readers tell the fields apart by their labels: each text box, combo box, list box and
// date picker is named after the label that stands before it on its line, or above it, and
// that label becomes its buddy (its access key, where it has one, moves to the field).

class QString;
class QWidget;

namespace ui {

// Names every field of WINDOW after its label, found from where the controls stand:
// - a label belongs to the nearest field on its line, on either side (so a unit such as
//   "Year" after a year box belongs to that box, not to the box after it); a caption ending
//   in a colon only to a field after it; a check box or option button whose caption ends in
//   a colon is the label of the field it leads on to;
// - a label with no field on its line belongs to the nearest field below it;
// - a field's name is the caption of its label before it (or above it), followed by that of a
//   unit label after it; a field with no label of its own takes its frame's caption;
// - fields that would so share a name get their place after it, in the Tab order:
//   "Operators： (first)", "Operators： (second)";
// - a grid is named by its window's caption and "rows": "Increasing class rows".
void nameFieldsByTheirLabels(QWidget *window);

// The caption a label shows, without the access-key marker.
QString shownCaption(const QString &caption);

} // namespace ui
