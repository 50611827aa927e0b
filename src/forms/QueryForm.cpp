/*
 * Runs a query window from its table: the constructor builds the controls, checks the table's
 * names, empties the boxes and connects the buttons. A press of Command1 goes to enquire, which
 * picks the category or the time query by the chosen option. Either one reads the boxes, and on
 * faulty input shows a message and returns with the window still open. A successful query ends in
 * acceptQuery, which stores it in the shared Module1::LastQuery, names the next window and closes
 * this one.
 */
#include "forms/QueryForm.h"

#include "forms/Fields.h"
#include "forms/QueryBuilder.h"
#include "store/Module1.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QHash>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;

namespace forms {

const QString QueryForm::kChooseWay = u"Please selectEnquiriesWay！"_s;
const QString QueryForm::kChooseJoin = u"Please select a connectionWay！"_s;
const QString QueryForm::kYearOrder = u"Please correct choiceYear！"_s;
const QString QueryForm::kMonthOrder = u"Please correct choiceIn！"_s;
const QString QueryForm::kDayOrder = u"Please correct choicetDate！"_s;
const QString QueryForm::kCompleteDate = u"Please enterComplete Date"_s;
const QString QueryForm::kFindTime = u"Please enter Find Time！"_s;
// A from- or to-date that passed the order and completeness checks but names no day of the
// calendar (31 February, month 13, a year of letters, boxes holding only blanks).
const QString QueryForm::kNoCalendarDate = u"Please enter a real calendar Date！"_s;

namespace {

const QString kWarning = u"Warning"_s;
const QString kInformationTips = u"InformationTips"_s;

// Holds the names of a condition's three controls, not their contents; categoryQuery reads the
// texts when it needs them.
struct ConditionRow {
    QString column, op, value;
};

// The six date boxes: from-year, -month, -day, to-year, -month, -day.
const QString kDateBoxes[6] = {u"Combo6"_s, u"Combo7"_s, u"Combo8"_s, u"Combo9"_s, u"Combo10"_s, u"Combo11"_s};

// Both ends are included, and the list is empty when first is greater than last.
QStringList numbers(int first, int last)
{
    QStringList all;
    for (int n = first; n <= last; ++n)
        all << QString::number(n);
    return all;
}

} // namespace

QList<ui::ControlDef> QueryForm::withLists(const QueryTable &table)
{
    // Only "=" is offered as an operator. "like" is missing from the list even in windows where
    // categoryQuery recognises it.
    QHash<QString, QStringList> lists{
        {u"Combo1"_s, table.columns},
        {u"Combo3"_s, table.columns},
        {u"Combo2"_s, {u"="_s}},
        {u"Combo4"_s, {u"="_s}},
    };
    if (!table.timeButton.isEmpty()) {
        lists.insert(u"Combo5"_s, table.dateColumns);
        const QStringList years = table.firstYear > 0 ? numbers(table.firstYear, table.lastYear) : QStringList();
        for (int end = 0; end < 2; ++end) {
            // The boxes come in two groups of three: end 0 fills Combo6 to Combo8, end 1 fills
            // Combo9 to Combo11.
            lists.insert(kDateBoxes[3 * end], years);
            lists.insert(kDateBoxes[3 * end + 1], numbers(1, 12));
            lists.insert(kDateBoxes[3 * end + 2], numbers(1, 31));
        }
    }
    QList<ui::ControlDef> controls = table.controls;
    for (ui::ControlDef &def : controls) {
        // Entries given in the table itself take precedence. A combo box without a list here gets
        // an empty one from value().
        if (def.kind == ui::Kind::ComboBox && def.items.isEmpty())
            def.items = lists.value(def.name);
    }
    return controls;
}

// The window keeps a reference to the table, not a copy, so the table must live longer than the
// window.
QueryForm::QueryForm(const QueryTable &table, QWidget *parent)
    : ui::Window(table.className, table.caption, table.size, parent)
    , m_table(table)
    , m_controls(withLists(table))
{
    // The controls must exist before anything below, because the check, the clearing and the
    // connections all look them up by name.
    ui::buildControls(this, m_controls);
    checkTable();

    // The window opens with every box empty and nothing chosen.
    for (QComboBox *combo : findChildren<QComboBox *>())
        ui::clear(combo);
    for (const QString &value : {u"Text1"_s, m_table.secondValue})
        ui::clear(control(value));

    connect(control<QPushButton>(u"Command1"_s), &QPushButton::clicked, this, &QueryForm::enquire);
    // Leaving by this button bypasses acceptQuery, so the last query stays as it was.
    connect(control<QPushButton>(u"Command3"_s), &QPushButton::clicked, this, &QDialog::reject);
}

void QueryForm::checkTable()
{
    TableCheck check(*this, *m_table.kind);
    check.controls({u"Command1"_s, u"Command3"_s, u"Combo1"_s, u"Combo2"_s, u"Text1"_s, u"Combo3"_s, u"Combo4"_s,
                    m_table.secondValue, m_table.andButton, m_table.orButton},
                   "the category query");
    for (const QString &column : m_table.columns)
        check.column(column, "the listed columns");
    // The option buttons are checked only when the table names them, since an empty name means
    // that the window has no such choice.
    if (!m_table.categoryButton.isEmpty())
        check.control(m_table.categoryButton, "the category query's button");
    if (!m_table.timeButton.isEmpty()) {
        check.control(m_table.timeButton, "the time query's button");
        check.control(u"Combo5"_s, "the time query");
        for (const QString &box : kDateBoxes)
            check.control(box, "the time query");
        for (const QString &column : m_table.dateColumns)
            check.column(column, "the date columns");
        for (const QString &column : m_table.timeResult)
            check.column(column, "the time query's result");
    }
    reportTableProblems(check.problems());
}

QString QueryForm::text(const QString &name) const { return ui::textOf(control(name)); }

bool QueryForm::chosen(const QString &button) const
{
    const auto *option = control<QRadioButton>(button);
    return option && option->isChecked();
}

void QueryForm::warn(const QString &text) { ui::inform(this, text, kWarning); }

void QueryForm::enquire()
{
    // An empty categoryButton makes every press a category query, so a table that offers a time
    // query must name both buttons.
    if (m_table.categoryButton.isEmpty() || chosen(m_table.categoryButton))
        categoryQuery();
    else if (!m_table.timeButton.isEmpty() && chosen(m_table.timeButton))
        timeQuery();
    else
        warn(kChooseWay);
}

void QueryForm::categoryQuery()
{
    const ConditionRow rows[] = {{u"Combo1"_s, u"Combo2"_s, u"Text1"_s},
                                 {u"Combo3"_s, u"Combo4"_s, m_table.secondValue}};
    QList<query::Condition> conditions;
    for (const ConditionRow &row : rows) {
        const auto op = query::operatorOf(text(row.op), m_table.likeRecognised);
        if (!op)
            continue; // a row without a recognised operator gives no condition
        const QString column = text(row.column);
        // Once a row has a recognised operator, an empty or unlisted column ends the whole query.
        // Dropping just that row would silently widen or change the result.
        if (!m_table.columns.contains(column)) {
            warn(m_table.noCondition);
            return;
        }
        conditions << query::Condition{column, *op, text(row.value).trimmed()};
    }
    query::Join join = query::Join::And;
    // The AND and OR buttons matter only when both rows gave a condition. A single condition needs
    // no choice, and the preset And has no effect on it.
    if (conditions.size() == 2) {
        if (chosen(m_table.andButton))
            join = query::Join::And;
        else if (chosen(m_table.orButton))
            join = query::Join::Or;
        else {
            warn(kChooseJoin);
            return;
        }
    }
    // The file's search table, where it holds one, finds a contains condition's rows fast.
    const store::Connection connection;
    // Without an open connection the pointer stays null, and the query is built without a search
    // table.
    const store::SearchTable *search =
        connection.isOpen() ? store::usableSearchTable(connection.database(), m_table.kind->table) : nullptr;
    const auto select = query::category(m_table.kind->table, {}, m_table.columns, conditions, join, search);
    // Unlisted columns were already refused above, so a missing result here means that neither row
    // gave a condition.
    if (!select) {
        warn(m_table.noCondition);
        return;
    }
    acceptQuery(*select);
}

void QueryForm::timeQuery()
{
    qint64 part[6];
    // Reading is lenient at this stage: "12abc" counts as 12 and an empty box as 0. The strict
    // reading follows further down.
    for (int i = 0; i < 6; ++i)
        part[i] = query::leadingNumber(text(kDateBoxes[i]));

    const auto orderWrong = [this](const QString &message, const QString &focus) {
        ui::inform(this, message, kInformationTips, ui::Icon::Exclamation);
        control(focus)->setFocus();
    };
    // A month is compared only within equal years, and a day only within equal months, so
    // 2023-11-20 to 2024-2-5 passes. Equal dates pass too and give a range of one day. As this
    // precedes the test for empty boxes, a from-year of 2020 with an empty to-year reports the
    // year order, not the incomplete date.
    if (part[3] < part[0])
        return orderWrong(kYearOrder, kDateBoxes[0]);
    if (part[3] == part[0] && part[4] < part[1])
        return orderWrong(kMonthOrder, kDateBoxes[1]);
    if (part[3] == part[0] && part[4] == part[1] && part[5] < part[2])
        return orderWrong(kDayOrder, kDateBoxes[2]);
    for (const QString &box : kDateBoxes) {
        if (text(box).isEmpty()) {
            warn(kCompleteDate);
            return;
        }
    }
    const QString column = text(u"Combo5"_s).trimmed();
    if (!m_table.dateColumns.contains(column)) {
        ui::inform(this, kFindTime);
        return;
    }
    // Both dates must be days of the calendar; the focus goes to the first box at fault.
    QDate dates[2];
    for (int end = 0; end < 2; ++end) {
        const QString year = text(kDateBoxes[3 * end]);
        const QString month = text(kDateBoxes[3 * end + 1]);
        const QString day = text(kDateBoxes[3 * end + 2]);
        const query::DatePart wrong = query::invalidPart(year, month, day);
        if (wrong != query::DatePart::None) {
            warn(kNoCalendarDate);
            // DatePart counts Year, Month and Day from 1, hence the -1. A wrong month in the
            // to-date gives 3 * 1 + 2 - 1 = 4, which is Combo10.
            control(kDateBoxes[3 * end + int(wrong) - 1])->setFocus();
            return;
        }
        dates[end] = query::dateOf(year, month, day);
    }
    const auto select =
        query::timeRange(*m_table.kind, m_table.timeResult, m_table.dateColumns, column, dates[0], dates[1]);
    // The listed column and both dates have been checked by now, so this is reached only if the
    // kind itself lacks the column.
    if (!select) {
        ui::inform(this, kFindTime);
        return;
    }
    acceptQuery(*select);
}

void QueryForm::acceptQuery(const store::Query &query)
{
    // The query and the next window are set before accept() ends the dialog, so both are in place
    // once it has closed.
    Module1::LastQuery = query;
    setNext(m_table.editWindow);
    QDialog::accept();
}

} // namespace forms
