#pragma once
// A laid-out page as plain data: the texts to print and where, in twips from the paper's top
// left corner. Nothing here touches a widget or a paint device.

#include "reports/Pagination.h"
#include "reports/RowSource.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

namespace reports {

inline constexpr int kMargin = 1440;              // all four sides
inline constexpr QSize kA4Twips{11906, 16838};    // the paper the preview and PDF files use

struct PageText {
    QString control;
    QRect box; // twips, from the paper's corner
    QString text;
    ui::FontStyle font;
    // A field's value is cut at its box's edge; a label's fixed text is never cut (it may run
    // over its neighbour, as the layouts' positions allow).
    bool clip = true;
    // The box starts inside its left neighbour's: it is painted white first, so that what runs
    // over from the left stops at its edge instead of being printed through.
    bool opaque = false;
    friend bool operator==(const PageText &, const PageText &) = default;
};

struct PageModel {
    QSize paper;
    QList<PageText> texts;
};

// Lays page INDEX out: the bands PAGINATION places there, with the values of ROWS in the fields.
PageModel buildPage(const ReportLayout &layout, const Pagination &pagination, int index, RowSource &rows,
                    QSize paper = kA4Twips);

// One text per line, for reading and for comparing with a reviewed copy:
//   Label6 x=5409 y=1440 w=1133 h=567 18b "Class"
QString dump(const PageModel &page);

} // namespace reports
