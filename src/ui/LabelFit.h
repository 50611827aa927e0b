#pragma once
// Labels (and button captions) longer than the room their layout gives them: each is made to show
// its whole text without covering the box beside it.

class QWidget;

namespace ui {

// For every label of WINDOW (and its frames) whose text does not fit before the next control
// on its line: a label tall enough for several lines wraps its text inside its own box;
// another is first moved left into free room, then wrapped onto two lines at a blank, and
// only then drawn narrower; its text stays as it is. Option buttons and check boxes are
// widened to their caption where the line has room, and drawn narrower where it has not; a
// push button's caption longer than the button is drawn narrower.
void fitLabels(QWidget *window);

} // namespace ui
