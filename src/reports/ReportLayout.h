#pragma once
// A report layout as data: five bands, each a height and the controls printed at its top.
// Positions and sizes are twips; a control's left is measured from the left margin.

#include "store/Kinds.h"
#include "ui/Fonts.h"

#include <QList>
#include <QSize>
#include <QString>

namespace reports {

enum class Band { ReportHeader, PageHeader, Detail, PageFooter, ReportFooter };
QString bandName(Band band);

struct ReportControl {
    enum Kind { Label, Field };
    QString name;
    Kind kind = Label;
    int left = 0;
    int width = 1440;
    int height = 240;
    QString text; // a label's text, or the column a field shows
    ui::FontStyle font = ui::kSong9;
};

struct BandLayout {
    int height = 0;
    QList<ReportControl> controls;
};

struct ReportLayout {
    QString name;        // Dat_Class, …: also the preview window's objectName
    QString caption;     // the preview window's caption
    QSize windowTwips;   // the preview window's size
    int reportWidth = 0; // 0 where the layout sets none
    BandLayout reportHeader, pageHeader, detail, pageFooter, reportFooter;
    const store::RecordKind *kind = nullptr; // the table its rows come from

    const BandLayout &band(Band band) const;
    // The columns the detail fields show, in control order.
    QStringList fieldColumns() const;
};

// The pieces layouts are written with: each kind's report (in the kind's folder) is made of them.
namespace layout {
ReportControl title(const QString &name, int left, int width, int height, const QString &text); // 18 pt bold
ReportControl label(const QString &name, int left, int width, const QString &text);
ReportControl field(const QString &name, int left, const QString &column);
BandLayout emptyFooter(); // a footer band with nothing in it
} // namespace layout

} // namespace reports
