#pragma once
// What a screen reader is told about the page in a report's preview: its name is its place
// ("Page 3 of 12"), its text what the page says, row by row as a PDF file's text layer holds it,
// or why its rows could not be read.

#include "reports/PageModel.h"

#include <QList>
#include <QRect>
#include <QString>

namespace reports {

// One text of the page inside the reading: where it starts and how long it is, and its box on
// the paper (twips).
struct ReadSpan {
    int start = 0;
    int length = 0;
    QRect box;
};

// A page as it is read aloud: one line for each line of the page, top to bottom; on a line the
// texts from left to right, separated by a tab (an empty value stays an empty place between
// two tabs, so a value keeps its column).
struct PageReading {
    QString text;
    QList<ReadSpan> spans;
};

PageReading readingOf(const PageModel &page);

// Installs the reading for every page view of the program; once, before a preview is built.
void installAccessiblePage();

} // namespace reports
