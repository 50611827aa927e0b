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

inline constexpr int kColumnGap = 90;           // kept free before the next control: a blank's width

// One text as it is drawn: boxes never overlap, and the text ends inside its box. A control's
// box is cut short a little before the next control on its line; a heading too wide for the
// room it then has is drawn narrower, a value too long for its box ends in an ellipsis. TEXT
// is exactly what shows, so a PDF's text layer holds nothing the page does not.
struct PageText {
    QString control;
    QRect box; // twips, from the paper's corner
    QString text;
    ui::FontStyle font;
    int stretch = 100; // percent of its normal width the text is drawn at
    friend bool operator==(const PageText &, const PageText &) = default;
};

struct PageModel {
    QSize paper;
    QList<PageText> texts;
};

class TextFitter;

// Lays page INDEX out: the bands PAGINATION places there, with the values of ROWS in the fields.
// When the page's rows cannot be read, the failure (the database's reason), never a page
// without them.
store::Result<PageModel> buildPage(const ReportLayout &layout, const Pagination &pagination, int index,
                                   RowSource &rows, QSize paper = kA4Twips);
// The same with the texts fitted by FITTER, which keeps what it fitted for the pages before.
store::Result<PageModel> buildPage(const ReportLayout &layout, const Pagination &pagination, int index,
                                   RowSource &rows, TextFitter &fitter, QSize paper = kA4Twips);

// One text per line, for reading and for comparing with a reviewed copy:
//   Label6 x=5409 y=1440 w=1133 h=567 18b "Class"
// (a text drawn narrower adds its width: "9 76%").
QString dump(const PageModel &page);

} // namespace reports
