#pragma once
// The statistics windows: a few check-box criteria become a filtered statement, shown as the
// window's report. One machine; each window is its table.

#include "reports/ReportLayout.h"
#include "store/Query.h"
#include "ui/Controls.h"
#include "ui/Window.h"

#include <vector>

namespace reports {

struct Criterion {
    enum class Test { Number, NotEmpty, Always };
    enum class Condition { Equals, BelowSixty };
    QString check;   // the check box that turns it on
    QString value;   // the control holding its value; empty when it takes none
    Test test = Test::NotEmpty;
    QString column;
    Condition condition = Condition::Equals;
};

struct CountTable {
    QString className;
    QString caption;
    QSize size;
    std::vector<ui::ControlDef> controls;
    const store::RecordKind *kind; // the table the statistics select from
    QStringList baseColumns;   // a row is listed only when both hold a value
    QStringList resultColumns; // empty: every column
    std::vector<Criterion> criteria;
    const ReportLayout *report; // the report the statistics are shown in
};

// Whether TEXT reads as a number: its whole text, blanks around it allowed, is a decimal number
// with an optional sign and decimal point ("12", " -3.5 ", ".5"); the empty text does not.
bool readsAsNumber(const QString &text);

class CountForm : public ui::Window {
    Q_OBJECT
public:
    CountForm(const CountTable &table, QWidget *parent);

    // The select the checked criteria give now.
    store::Select statement() const;
    // " Statistics Print": shows the report with that statement, then empties the boxes.
    void statisticsPrint();

private:
    // What is wrong with TABLE's names: columns its kind lacks, controls the window lacks.
    QStringList tableProblemsOf(const CountTable &table) const;

    const CountTable &m_table;
};

} // namespace reports
