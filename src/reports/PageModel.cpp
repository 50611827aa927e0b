#include "reports/PageModel.h"

#include "reports/FieldText.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace reports {

PageModel buildPage(const ReportLayout &layout, const Pagination &pagination, int index, RowSource &rows,
                    QSize paper)
{
    PageModel page{paper, {}};
    const QStringList columns = layout.fieldColumns();
    const int first = pagination.firstRow(index);
    const QList<QVariantList> values = rows.rows(first, pagination.rowsOn(index), columns);

    for (const Placement &placement : pagination.page(index)) {
        const QVariantList *row = nullptr;
        if (placement.row >= 0) {
            const qsizetype offset = placement.row - first;
            if (offset >= values.size())
                continue; // the source gave fewer rows than it counted
            row = &values[offset];
        }
        int reach = -1; // where the band's controls so far end on the right
        for (const ReportControl &control : layout.band(placement.band).controls) {
            QString text = control.text;
            if (control.kind == ReportControl::Field)
                text = row ? fieldText(row->value(columns.indexOf(control.text))) : QString();
            page.texts.append({control.name,
                               QRect(kMargin + control.left, kMargin + placement.top, control.width, control.height),
                               text, control.font, control.kind == ReportControl::Field, control.left < reach});
            reach = std::max(reach, control.left + control.width);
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
