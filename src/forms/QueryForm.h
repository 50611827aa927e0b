#pragma once
// The query windows: one or two conditions (column, operator, value) joined by AND or OR,
// and in some windows a time query over a date column. An accepted query becomes
// Module1::LastQuery; the window closes and names its edit window as the next to open.
//
// Control names shared by every window: Combo1/Combo2/Text1 are condition 1 (column,
// operator, value), Combo3/Combo4 and the second value box condition 2; Combo5 is the date
// column, Combo6/Combo7/Combo8 the from-year, -month and -day, Combo9/Combo10/Combo11 the
// to-year, -month and -day; Command1 "Enquiries", Command3 "Exit".

#include "store/Kinds.h"
#include "store/Query.h"
#include "ui/Controls.h"
#include "ui/Window.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

namespace forms {

struct QueryTable {
    QString className;
    QString caption;
    QSize size;                       // client size in twips
    QList<ui::ControlDef> controls;  // every control in tab order (frames before their contents)
    const store::RecordKind *kind;   // the table queried
    QStringList columns;              // offered in Combo1 and Combo3; the only columns a condition may name
    bool likeRecognised = true;       // whether "like" typed as an operator gives a contains condition
    QString categoryButton = {};      // chooses the category query; empty: every query is one
    QString timeButton = {};          // chooses the time query; empty: no time query
    QString andButton;
    QString orButton;
    QString secondValue = QStringLiteral("Text2"); // value box of condition 2
    int firstYear = 0;                // years offered in Combo6 and Combo9 (none when 0)
    int lastYear = 0;
    QStringList dateColumns = {};     // offered in Combo5
    QStringList timeResult = {};      // columns a time query returns; empty: every column
    QString noCondition;              // no condition given, or a column not in the list
    ui::WindowFactory editWindow;     // opens once an accepted query has closed this window
};

class QueryForm : public ui::Window {
    Q_OBJECT
public:
    QueryForm(const QueryTable &table, QWidget *parent);

    // The family's own texts (titles and messages shared by every query window).
    static const QString kChooseWay;
    static const QString kChooseJoin;
    static const QString kYearOrder;
    static const QString kMonthOrder;
    static const QString kDayOrder;
    static const QString kCompleteDate;
    static const QString kFindTime;
    static const QString kNoCalendarDate;

    QList<ui::WindowFactory> followingWindows() const override { return {m_table.editWindow}; }
    const QueryTable &table() const { return m_table; }

private:
    // The table's controls with the lists the window offers (columns, operators, dates).
    static QList<ui::ControlDef> withLists(const QueryTable &table);
    void checkTable();
    void enquire();
    void categoryQuery();
    void timeQuery();
    void acceptQuery(const store::Query &query);
    void warn(const QString &text);
    bool chosen(const QString &button) const;
    QString text(const QString &name) const;

    const QueryTable &m_table;
    const QList<ui::ControlDef> m_controls;
};

} // namespace forms
