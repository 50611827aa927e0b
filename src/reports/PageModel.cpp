#include "reports/PageModel.h"

#include "reports/FieldText.h"
#include "reports/TextFit.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace reports {

namespace {

// How far each control of BAND may reach to the right of its own left edge: to a little
// before the next control on its line, or to the page area's right edge. A field stays inside
// its own width as well; a heading may use the room up to its neighbour.
QList<int> roomsOf(const BandLayout &band, int areaWidth)
{
    QList<int> rooms;
    for (const ReportControl &control : band.controls) {
        int right = areaWidth;
        for (const ReportControl &other : band.controls) {
            if (other.left > control.left)
                right = std::min(right, other.left - kColumnGap);
        }
        int room = std::max(right - control.left, 0);
        if (control.kind == ReportControl::Field)
            room = std::min(room, control.width);
        rooms << room;
    }
    return rooms;
}

} // namespace

store::Result<PageModel> buildPage(const ReportLayout &layout, const Pagination &pagination, int index,
                                   RowSource &rows, QSize paper)
{
    TextFitter fitter;
    return buildPage(layout, pagination, index, rows, fitter, paper);
}

store::Result<PageModel> buildPage(const ReportLayout &layout, const Pagination &pagination, int index,
                                   RowSource &rows, TextFitter &fitter, QSize paper)
{
    const QStringList columns = layout.fieldColumns();
    const int first = pagination.firstRow(index);
    const auto read = rows.rows(first, pagination.rowsOn(index), columns);
    if (!read)
        return read.failure();
    const QList<QVariantList> &values = *read;
    PageModel page{paper, {}};
    const int areaWidth = paper.width() - 2 * kMargin;

    for (const Placement &placement : pagination.page(index)) {
        const QVariantList *row = nullptr;
        if (placement.row >= 0) {
            const qsizetype offset = placement.row - first;
            if (offset >= values.size())
                continue; // the source gave fewer rows than it counted
            row = &values[offset];
        }
        const BandLayout &band = layout.band(placement.band);
        const QList<int> rooms = roomsOf(band, areaWidth);
        for (qsizetype i = 0; i < band.controls.size(); ++i) {
            const ReportControl &control = band.controls[i];
            const int room = rooms[i];
            FittedText fitted;
            int width = room;
            if (control.kind == ReportControl::Field) {
                const QString value = row ? oneLine(fieldText(row->value(columns.indexOf(control.text)))) : QString();
                fitted = fitter.value(value, control.font, room);
            } else {
                fitted = fitter.heading(oneLine(control.text), control.font, room);
                // As wide as the layout made it, or as its text needs where there is room.
                width = std::min(room, std::max(control.width, int(std::ceil(fitted.width))));
            }
            page.texts.append({control.name,
                               QRect(kMargin + control.left, kMargin + placement.top, width, control.height),
                               fitted.text, control.font, fitted.stretch});
        }
    }
    return page;
}

QString dump(const PageModel &page)
{
    QString out;
    for (const PageText &text : page.texts) {
        QString font = QString::number(text.font.points);
        if (text.font.bold)
            font += u'b';
        if (text.stretch != 100)
            font += u" %1%"_s.arg(text.stretch);
        out += u"%1 x=%2 y=%3 w=%4 h=%5 %6 \"%7\"\n"_s.arg(text.control)
                   .arg(text.box.left())
                   .arg(text.box.top())
                   .arg(text.box.width())
                   .arg(text.box.height())
                   .arg(font, text.text);
    }
    return out;
}

} // namespace reports
