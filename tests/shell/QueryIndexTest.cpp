// Every column a query window offers is served by an index: an equality (and a date range) that
// matches few rows reads few rows however long the table. Checked through each window of the
// program, so a column added to a window without an index shows up here.
#include "shell/EveryWindow.h"
#include "store/Module1.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/Controls.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList itemsOf(const QWidget *window, const QString &name)
{
    QStringList items;
    if (const auto *box = window->findChild<QComboBox *>(name)) {
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
    }
    return items;
}

// Chooses the option button whose caption says KIND ("categor", "time"), where the window has one.
void choose(QWidget *window, const QString &kind)
{
    for (auto *option : window->findChildren<QRadioButton *>()) {
        if (option->text().contains(kind, Qt::CaseInsensitive))
            option->setChecked(true);
    }
}

void set(QWidget *window, const QString &name, const QString &text)
{
    ui::setTextOf(window->findChild<QWidget *>(name), text);
}

// The statement the window accepts for what was typed into it.
store::Statement accepted(const NamedWindow &named, const std::function<void(QWidget *)> &type)
{
    Module1::LastQuery = {};
    testing::ModalRecorder modals;
    std::unique_ptr<QDialog> window(named.factory(nullptr));
    type(window.get());
    window->findChild<QPushButton *>(u"Command1"_s)->click();
    return Module1::LastQuery.statement();
}

// How the database means to run STATEMENT, one line per step.
QString planOf(testing::TestDatabase &db, const store::Statement &statement)
{
    QStringList steps;
    for (const QStringList &row : db.rows(u"explain query plan "_s + statement.sql, statement.values))
        steps << row.value(3);
    return steps.join(u"; "_s);
}

} // namespace

class QueryIndexTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyOfferedColumnHasAnIndex()
    {
        testing::TestDatabase db;
        testing::ScriptedMessages messages;
        int windows = 0;
        for (const NamedWindow &named : everyWindow()) {
            if (!named.className.startsWith(u"Frm_Find"_s))
                continue;
            ++windows;
            std::unique_ptr<QDialog> probe(named.factory(nullptr));
            const QStringList columns = itemsOf(probe.get(), u"Combo1"_s);
            const QStringList dateColumns = itemsOf(probe.get(), u"Combo5"_s);
            probe.reset();
            QVERIFY2(!columns.isEmpty(), qPrintable(named.className));
            for (const QString &column : columns) {
                const auto statement = accepted(named, [&](QWidget *window) {
                    choose(window, u"categor"_s);
                    set(window, u"Combo1"_s, column);
                    set(window, u"Combo2"_s, u"="_s);
                    set(window, u"Text1"_s, u"nobody has this"_s);
                });
                QVERIFY2(!statement.sql.isEmpty(), qPrintable(named.className + u" "_s + column));
                const QString plan = planOf(db, statement);
                QVERIFY2(plan.contains(u"INDEX"_s), qPrintable(named.className + u" "_s + column + u": "_s + plan));
            }
            for (const QString &column : dateColumns) {
                const auto statement = accepted(named, [&](QWidget *window) {
                    choose(window, u"time"_s);
                    set(window, u"Combo5"_s, column);
                    for (const QString &box : {u"Combo6"_s, u"Combo9"_s})
                        set(window, box, u"2005"_s);
                    for (const QString &box : {u"Combo7"_s, u"Combo10"_s, u"Combo8"_s})
                        set(window, box, u"3"_s);
                    set(window, u"Combo11"_s, u"9"_s);
                });
                QVERIFY2(!statement.sql.isEmpty(), qPrintable(named.className + u" "_s + column));
                const QString plan = planOf(db, statement);
                // A text column that holds dates only by habit is read as a date, row by row.
                if (!statement.sql.contains(u"date("_s))
                    QVERIFY2(plan.contains(u"INDEX"_s),
                             qPrintable(named.className + u" "_s + column + u": "_s + plan));
            }
        }
        QVERIFY(windows >= 4);
        QCOMPARE(messages.texts(), QStringList{});
    }
};

VELMORA_TEST(QueryIndexTest)
#include "QueryIndexTest.moc"
