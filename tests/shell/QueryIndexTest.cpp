// Every column a query window offers is served by an index: an equality (and a date range) that
// matches few rows reads few rows however long the table. Checked through each window of the
// program, so a column added to a window without an index shows up here, on the file and on the
// server: the database's own plan for the window's statement names an index of that column. On
// the server a "contains" of a text or date column is served by the column's trigram index.
#include "shell/EveryWindow.h"
#include "store/Dialect.h"
#include "store/Engine.h"
#include "store/Indexes.h"
#include "store/Module1.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/Controls.h"

#include <QComboBox>
#include <QPushButton>
#include <QSqlQuery>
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

// How the database means to run STATEMENT, one line per step. The server plans an empty table
// as one it reads whole; told to avoid that where it can, it shows the index it would use.
QString planOf(testing::TestDatabase &db, const store::Statement &statement)
{
    QStringList steps;
    if (testing::onTestServer()) {
        // The server explains no statement of its driver's (each is prepared): the statement is
        // prepared here, its values bound by EXECUTE, and the explanation read as it stands.
        QString sql = statement.sql;
        for (qsizetype i = 0, n = 1; (i = sql.indexOf(u'?', i)) >= 0; ++n)
            sql.replace(i, 1, u"$%1"_s.arg(n));
        QStringList literals;
        for (const QVariant &value : statement.values)
            literals << u"'"_s + value.toString().replace(u"'"_s, u"''"_s) + u"'"_s;
        store::Connection connection;
        QSqlQuery query(connection.database());
        if (query.exec(u"SET enable_seqscan = off"_s) && query.exec(u"PREPARE velmora_probe AS "_s + sql) &&
            query.exec(u"EXPLAIN EXECUTE velmora_probe(%1)"_s.arg(literals.join(u", "_s)))) {
            while (query.next())
                steps << query.value(0).toString();
        } else {
            steps << store::reasonOf(query.lastError());
        }
        for (const QString &undo : {u"DEALLOCATE velmora_probe"_s, u"RESET enable_seqscan"_s})
            query.exec(undo);
    } else {
        for (const QStringList &row : db.rows(u"explain query plan "_s + statement.sql, statement.values))
            steps << row.value(3);
    }
    return steps.join(u"; "_s);
}

// The indexes of the running engine that lead with COLUMN as it is (not trimmed).
QStringList indexesLeadingWith(const QString &column)
{
    QStringList names;
    for (const store::IndexDefinition &index : store::indexModel()) {
        if (store::dialect().holds(index) && !index.trigrams && !index.terms.isEmpty() &&
            index.terms.first().column == column && !index.terms.first().trimmedCaseBlind)
            names << index.name;
    }
    return names;
}

// The server's trigram indexes of COLUMN.
QStringList trigramIndexesOf(const QString &column)
{
    QStringList names;
    for (const store::IndexDefinition &index : store::indexModel()) {
        if (index.trigrams && store::dialect().holds(index) && index.terms.first().column == column)
            names << index.name;
    }
    return names;
}

// Whether PLAN reads through one of INDEXES (the server names them in small letters).
bool usesOneOf(const QString &plan, const QStringList &indexes)
{
    for (const QString &index : indexes) {
        // The file: "SEARCH t USING INDEX i (c=?)"; the server: "Index Scan using i on t",
        // "Index Only Scan using i on t" or "Bitmap Index Scan on i".
        if (plan.contains(u"INDEX "_s + index + u" "_s, Qt::CaseInsensitive) ||
            plan.contains(u"using "_s + index + u" on"_s, Qt::CaseInsensitive) ||
            plan.contains(u"Index Scan on "_s + index + u" "_s, Qt::CaseInsensitive))
            return true;
    }
    return false;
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
        int containsPlans = 0;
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
                    // A number no row holds: a score column takes only numbers.
                    set(window, u"Text1"_s, u"90210"_s);
                });
                QVERIFY2(!statement.sql.isEmpty(), qPrintable(named.className + u" "_s + column));
                const QString plan = planOf(db, statement);
                QVERIFY2(usesOneOf(plan, indexesLeadingWith(column)),
                         qPrintable(named.className + u" "_s + column + u": "_s + plan));
                const QStringList trigrams = trigramIndexesOf(column);
                if (trigrams.isEmpty())
                    continue; // the file's search tables are tested by ContainsSearchTest
                const qsizetype told = messages.shown.size();
                const auto contains = accepted(named, [&](QWidget *window) {
                    choose(window, u"categor"_s);
                    set(window, u"Combo1"_s, column);
                    set(window, u"Combo2"_s, u"like"_s);
                    set(window, u"Text1"_s, u"ÄRZTIN 50%_"_s);
                });
                if (contains.sql.isEmpty()) {
                    // A window that takes no "like" asks for the categories again.
                    QCOMPARE(messages.shown.size(), told + 1);
                    messages.shown.removeLast();
                    continue;
                }
                const QString containsPlan = planOf(db, contains);
                QVERIFY2(usesOneOf(containsPlan, trigrams),
                         qPrintable(named.className + u" "_s + column + u" contains: "_s + containsPlan));
                ++containsPlans;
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
                // A text column that holds dates only by habit is read as a day, row by row.
                if (!statement.sql.contains(store::sql::dayOf(column)))
                    QVERIFY2(usesOneOf(plan, indexesLeadingWith(column)),
                             qPrintable(named.className + u" "_s + column + u": "_s + plan));
            }
        }
        QVERIFY(windows >= 4);
        QVERIFY(!testing::onTestServer() || containsPlans > 0);
        QCOMPARE(messages.texts(), QStringList{});
    }
};

VELMORA_TEST(QueryIndexTest)
#include "QueryIndexTest.moc"
