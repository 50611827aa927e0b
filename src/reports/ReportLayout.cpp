/*
 * Looks up the bands of a report layout and builds the controls placed in them. The functions in
 * the layout namespace fix fonts and common sizes, so a layout gives little more than names,
 * positions and texts; fieldColumns() then reads the columns back out of the bands.
 */
#include "reports/ReportLayout.h"

using namespace Qt::Literals::StringLiterals;

namespace reports {

QString bandName(Band band)
{
    switch (band) {
    case Band::ReportHeader: return u"ReportHeader"_s;
    case Band::PageHeader: return u"PageHeader"_s;
    case Band::Detail: return u"Detail"_s;
    case Band::PageFooter: return u"PageFooter"_s;
    case Band::ReportFooter: return u"ReportFooter"_s;
    }
    return {};
}

// The reference is to a member of this layout and lives no longer than it. A value outside the
// enum gets the detail band.
const BandLayout &ReportLayout::band(Band which) const
{
    switch (which) {
    case Band::ReportHeader: return reportHeader;
    case Band::PageHeader: return pageHeader;
    case Band::Detail: return detail;
    case Band::PageFooter: return pageFooter;
    case Band::ReportFooter: return reportFooter;
    }
    return detail;
}

// Goes through all five bands, not the detail alone, and keeps a column at its first place: fields
// A, B, A give A, B.
QStringList ReportLayout::fieldColumns() const
{
    QStringList columns;
    for (const Band which : {Band::ReportHeader, Band::PageHeader, Band::Detail, Band::PageFooter,
                             Band::ReportFooter}) {
        for (const ReportControl &control : band(which).controls) {
            if (control.kind == ReportControl::Field && !columns.contains(control.text))
                columns << control.text;
        }
    }
    return columns;
}

namespace layout {

ReportControl title(const QString &name, int left, int width, int height, const QString &text)
{
    return {name, ReportControl::Label, left, width, height, text, ui::FontStyle{18.0, true}};
}
ReportControl label(const QString &name, int left, int width, const QString &text)
{
    return {name, ReportControl::Label, left, width, 240, text, ui::kSong9};
}
// The column's name travels in the control's text, where fieldColumns() finds it.
ReportControl field(const QString &name, int left, const QString &column)
{
    return {name, ReportControl::Field, left, 1440, 240, column, ui::kSong9};
}
BandLayout emptyFooter() { return {360, {}}; }

} // namespace layout
} // namespace reports
