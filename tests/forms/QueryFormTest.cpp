// The query-window family, through the student-file query window (which has every feature)
// and the class query window (category queries only).

#include "kinds/CourseKind.h"
#include "kinds/ClassKind.h"
#include "classes/Frm_FindClass.h"
#include "forms/QueryBuilder.h"
#include "store/Module1.h"
#include "students/Frm_FindDangA.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/Grid.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
namespace {

// Stands for the query left by earlier work. init() puts it in LastQuery, so a refused or
// cancelled query is proved by LastQuery still being equal to it.
const store::Statement kEarlier{u"select 'earlier query'"_s, {u"kept"_s}};

// Student files: Xue, tName, Grade, Gender, DateBirth, AdmissionTime, Origin, Tel.
void addStudents(testing::TestDatabase &db)
{
    // The rows sit on the edges that the tests probe. S1 and S2 are born on the first and last day
    // of 1990, S3 one day before it and S4 one day after. Tel is empty in S2 but null in S3, and
    // Origin is null in S4 but empty in S7. S5 spells its grade g1, and the names of S4 to S7 hold
    // a quote, %, _ and ;.
    const QVariantList rows[] = {
        {u"S1"_s, u"Li Ming"_s, u"G1"_s, u"M"_s, u"1990-01-01"_s, u"2008-09-01"_s, u"Hebei"_s, u"111"_s},
        {u"S2"_s, u"Wang Fang"_s, u"G1"_s, u"F"_s, u"1990-12-31"_s, u"2008-09-01"_s, u"Hunan"_s, u""_s},
        {u"S3"_s, u"Zhao Li"_s, u"G2"_s, u"F"_s, u"1989-12-31"_s, u"2007-09-01"_s, u"Hebei"_s, QVariant()},
        {u"S4"_s, u"O'Brien"_s, u"G2"_s, u"M"_s, u"1991-01-01"_s, u"2009-09-01"_s, QVariant(), u"444"_s},
        {u"S5"_s, u"100%"_s, u"g1"_s, u"F"_s, u"2000-02-29"_s, u"2008-09-01"_s, u"Yunnan"_s, u"555"_s},
        {u"S6"_s, u"a_b"_s, u"G3"_s, u"M"_s, u"1985-06-15"_s, u"2003-09-01"_s, u"Hebei"_s, u"666"_s},
        {u"S7"_s, u"x;y"_s, u"G3"_s, u"M"_s, u"1985-06-16"_s, u"2003-09-01"_s, u""_s, u"777"_s},
    };
    // The values are bound in the order of the column list, so a row's order must follow it.
    // Binding also stores the quote of O'Brien and the nulls as they are.
    for (const QVariantList &row : rows)
        db.exec(u"insert into Student_records (Xue, tName, Grade, Gender, DateBirth, AdmissionTime, Origin, Tel) "
                "values (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                row);
}

// Types NAME=VALUE pairs (a flat list) into the window's boxes and checks the option buttons.
void fill(ui::Window &window, const QStringList &boxes, const QStringList &options)
{
    // A name left without a value at the end of the list is skipped, and an empty list types
    // nothing.
    for (qsizetype i = 0; i + 1 < boxes.size(); i += 2)
        ui::setTextOf(window.control(boxes.at(i)), boxes.at(i + 1));
    // Qt unchecks the other auto-exclusive radio buttons of the same parent, so two options of one
    // list both stay checked only if they belong to different groups.
    for (const QString &option : options)
        window.control<QRadioButton>(option)->setChecked(true);
}

// Key lists are compared sorted because row order is not under test. Duplicates are kept, so a row
// selected twice still fails the comparison. The list is taken by value, which leaves the caller's
// own list as it was.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The first column of the rows that LastQuery selects, read straight from the database.
QStringList lastQueryKeys()
{
    store::Connection connection;
    const auto rows = connection.select(Module1::LastQuery.statement());
    // A refused statement comes back as a list of one readable entry, so the caller's QCOMPARE
    // fails and shows the reason. QVERIFY cannot be used here, as its bare return does not fit a
    // function that returns a list.
    if (!rows)
        return {u"<refused: %1>"_s.arg(rows.reason())};
    QStringList keys;
    for (const auto &row : rows->rows)
        keys << row.value(0).toString();
    return sorted(keys);
}

// The first column of the rows that the edit window named by WINDOW shows when it opens.
QStringList editWindowKeys(ui::Window &window)
{
    // There is a next window only after a successful enquiry, so enquire() has to run first.
    // Without one the marker text makes the caller's comparison fail.
    const ui::WindowFactory next = window.takeNext();
    if (!next)
        return {u"<no edit window>"_s};
    std::unique_ptr<ui::Window> edit = next(nullptr);
    // The grid is read after show(), so whatever the window loads while opening is counted.
    edit->show();
    QStringList keys;
    for (const QStringList &row : edit->control<ui::Grid>(u"DataGrid1"_s)->allRows())
        keys << row.value(0);
    return sorted(keys);
}

// click() runs the connected slots before it returns, so messages, LastQuery and the next window
// can be checked straight afterwards. The boxes must be filled before the call.
void enquire(ui::Window &window) { window.control<QPushButton>(u"Command1"_s)->click(); }

} // namespace

// The tests that open a window create the database first, fill the boxes, click, and then look at
// three outcomes: the messages shown, Module1::LastQuery and the next window. A refusal gives one
// message and leaves the other two untouched, while a success gives no message and sets both. The
// last two tests call the statement maker directly, without a window.
class QueryFormTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init() before each data row too, so the global LastQuery of one row can't make
    // the next one pass.
    void init() { Module1::LastQuery = kEarlier; }

    void opensEmpty()
    {
        // Declared before the window, so the database exists while the window is built and is
        // destroyed after it.
        testing::TestDatabase db;
        Frm_FindDangA window;
        // Looking the boxes up by type covers the date boxes as well. Having items in its list
        // must not make a box show the first of them.
        for (QComboBox *combo : window.findChildren<QComboBox *>())
            QVERIFY2(combo->currentText().isEmpty(), qPrintable(combo->objectName()));
        for (QRadioButton *option : window.findChildren<QRadioButton *>())
            QVERIFY2(!option->isChecked(), qPrintable(option->objectName()));
        auto *years = window.control<QComboBox>(u"Combo9"_s);
        // The years run from 1978 to 2010 with both ends included: 2010 - 1978 + 1 = 33, so the
        // last index is 32.
        QCOMPARE(years->count(), 33);
        QCOMPARE(years->itemText(0), u"1978"_s);
        QCOMPARE(years->itemText(32), u"2010"_s);
        // Months are listed without a leading zero.
        QCOMPARE(window.control<QComboBox>(u"Combo7"_s)->itemText(0), u"1"_s);
        QCOMPARE(window.control<QComboBox>(u"Combo11"_s)->count(), 31);
        QCOMPARE(window.control<QComboBox>(u"Combo4"_s)->itemText(0), u"="_s);
        QCOMPARE(window.control<QComboBox>(u"Combo5"_s)->itemText(1), u"AdmissionTime"_s);
    }

    // A category query (Option1) of the student-file window: boxes, options chosen, and either
    // the message shown or the student numbers selected (also what the edit window shows).
    void categoryQuery_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        // A row gives either a message or keys. With a message the keys stay empty and are not
        // looked at, so an empty message with empty keys would mean a query that runs and finds
        // nothing.
        QTest::addColumn<QStringList>("keys");

        const QString none = u"Please enterEnquiries categories！"_s;
        const QStringList category{u"Option1"_s};
        QTest::newRow("equality ignores letter case")
            << QStringList{u"Combo1"_s, u"Grade"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"g1"_s} << category
            << QString() << QStringList{u"S1"_s, u"S2"_s, u"S5"_s};
        // Operator and value are trimmed before use, unlike the column name, which must match
        // exactly.
        QTest::newRow("operator and value with blanks around")
            << QStringList{u"Combo1"_s, u"Grade"_s, u"Combo2"_s, u"  = "_s, u"Text1"_s, u" G2  "_s} << category
            << QString() << QStringList{u"S3"_s, u"S4"_s};
        QTest::newRow("like typed: contains")
            << QStringList{u"Combo1"_s, u"tName"_s, u"Combo2"_s, u" like "_s, u"Text1"_s, u"li"_s} << category
            << QString() << QStringList{u"S1"_s, u"S3"_s};
        // The operator is compared with its letter case, so LIKE is unknown and row 1 counts as no
        // condition at all.
        QTest::newRow("LIKE in capitals gives no condition")
            << QStringList{u"Combo1"_s, u"tName"_s, u"Combo2"_s, u"LIKE"_s, u"Text1"_s, u"li"_s} << category
            << none << QStringList();
        QTest::newRow("empty operator: the row is ignored")
            << QStringList{u"Combo1"_s, u"Grade"_s, u"Text1"_s, u"G1"_s} << category << none << QStringList();
        QTest::newRow("nothing at all") << QStringList() << category << none << QStringList();
        // A lone condition needs neither AND nor OR. The f typed here also matches the stored F.
        QTest::newRow("only row 2, no connective needed")
            << QStringList{u"Combo3"_s, u"Gender"_s, u"Combo4"_s, u"="_s, u"Text2"_s, u"f"_s} << category
            << QString() << QStringList{u"S2"_s, u"S3"_s, u"S5"_s};
        // A connective without a second condition has no effect: the result is simply the four
        // rows with Gender M.
        QTest::newRow("only row 1 with OR chosen")
            << QStringList{u"Combo1"_s, u"Gender"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"M"_s}
            << QStringList{u"Option1"_s, u"Option3"_s} << QString()
            << QStringList{u"S1"_s, u"S4"_s, u"S6"_s, u"S7"_s};
        // Grade G1 holds S1, S2 and S5 (stored as g1), and Gender F holds S2, S3 and S5. Both
        // together leave S2 and S5.
        QTest::newRow("AND")
            << QStringList{u"Combo1"_s, u"Grade"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"G1"_s,
                           u"Combo3"_s, u"Gender"_s, u"Combo4"_s, u"="_s, u"Text2"_s, u"F"_s}
            << QStringList{u"Option1"_s, u"Option2"_s} << QString() << QStringList{u"S2"_s, u"S5"_s};
        // Grade G2 adds S3 and S4 to the F rows S2, S3 and S5. S3 meets both conditions and must
        // still come only once.
        QTest::newRow("OR")
            << QStringList{u"Combo1"_s, u"Grade"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"G2"_s,
                           u"Combo3"_s, u"Gender"_s, u"Combo4"_s, u"="_s, u"Text2"_s, u"F"_s}
            << QStringList{u"Option1"_s, u"Option3"_s} << QString()
            << QStringList{u"S2"_s, u"S3"_s, u"S4"_s, u"S5"_s};
        QTest::newRow("two conditions, neither AND nor OR")
            << QStringList{u"Combo1"_s, u"Grade"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"G2"_s,
                           u"Combo3"_s, u"Gender"_s, u"Combo4"_s, u"="_s, u"Text2"_s, u"F"_s}
            << category << u"Please select a connectionWay！"_s << QStringList();
        // A bad column stops the whole query. If it were dropped like a row with an empty
        // operator, row 2 alone would select S2, S3 and S5.
        QTest::newRow("unlisted column refused although row 2 is valid")
            << QStringList{u"Combo1"_s, u"HomeAddress"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"x"_s,
                           u"Combo3"_s, u"Gender"_s, u"Combo4"_s, u"="_s, u"Text2"_s, u"F"_s}
            << QStringList{u"Option1"_s, u"Option2"_s} << none << QStringList();
        QTest::newRow("column must be exactly a listed name")
            << QStringList{u"Combo1"_s, u"Grade "_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"G1"_s} << category
            << none << QStringList();
        // DateBirth is a column for time queries but not for category queries. Both faults are
        // present here, and the column is reported first.
        QTest::newRow("unlisted column precedes the missing connective")
            << QStringList{u"Combo1"_s, u"Grade"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"G2"_s,
                           u"Combo3"_s, u"DateBirth"_s, u"Combo4"_s, u"="_s, u"Text2"_s, u"F"_s}
            << category << none << QStringList();
        // S2 stores an empty Tel and is found. S3 stores null, which in SQL is equal to nothing,
        // not even the empty text.
        QTest::newRow("= with an empty value: the empty text only")
            << QStringList{u"Combo1"_s, u"Tel"_s, u"Combo2"_s, u"="_s} << category << QString()
            << QStringList{u"S2"_s};
        // S4 (null) and S7 (empty) are left out. A bare LIKE '%%' would also match the empty text
        // of S7, so the statement has to exclude it.
        QTest::newRow("like with an empty value: every non-empty text")
            << QStringList{u"Combo1"_s, u"Origin"_s, u"Combo2"_s, u"like"_s} << category << QString()
            << QStringList{u"S1"_s, u"S2"_s, u"S3"_s, u"S5"_s, u"S6"_s};
        QTest::newRow("no kind of query chosen")
            << QStringList{u"Combo1"_s, u"Grade"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"G1"_s} << QStringList()
            << u"Please selectEnquiriesWay！"_s << QStringList();
        // Nonsense is no date column and the other date boxes are empty. A time query would be
        // refused on this, so success shows that only the chosen kind's boxes are read.
        QTest::newRow("time boxes ignored by a category query")
            << QStringList{u"Combo1"_s, u"Grade"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"G3"_s,
                           u"Combo5"_s, u"Nonsense"_s, u"Combo6"_s, u"2000"_s}
            << category << QString() << QStringList{u"S6"_s, u"S7"_s};
    }

    void categoryQuery()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        QFETCH(QStringList, keys);
        testing::TestDatabase db;
        addStudents(db);
        testing::ScriptedMessages messages;
        Frm_FindDangA window;
        fill(window, boxes, options);
        enquire(window);

        // A refusal has to leave no trace besides its one message: the earlier query stays and no
        // edit window is prepared.
        if (!message.isEmpty()) {
            QCOMPARE(messages.only(), (ui::Message{message, u"Warning"_s}));
            QCOMPARE(Module1::LastQuery, kEarlier);
            QVERIFY(!window.takeNext());
            return;
        }
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(window.result(), int(QDialog::Accepted));
        // The keys are checked twice, once by running the statement directly and once through the
        // edit window's grid, so a window that shows other rows than the query selects is noticed.
        QCOMPARE(lastQueryKeys(), keys);
        QCOMPARE(editWindowKeys(window), keys);
    }

    // Whatever a value holds, it is only a value: it is bound, never part of the statement,
    // and its quotes, %, _ and ; match themselves.
    void valuesAreOnlyValues_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("quote") << u"like"_s << u"'"_s << QStringList{u"S4"_s};
        // Taken as a wildcard, % would match all seven names, and so would the _ of the next row.
        // Each must find only the name that holds it.
        QTest::newRow("percent") << u"like"_s << u"%"_s << QStringList{u"S5"_s};
        QTest::newRow("underscore") << u"like"_s << u"_"_s << QStringList{u"S6"_s};
        QTest::newRow("semicolon") << u"like"_s << u";"_s << QStringList{u"S7"_s};
        QTest::newRow("or 1=1, like") << u"like"_s << u"' or 1=1 --"_s << QStringList();
        // This value is written like a full-text search expression, because a longer contains also
        // goes through the search table. It must be looked up as plain text there too and so finds
        // nothing.
        QTest::newRow("search operators, like") << u"like"_s << u"\"x\" OR y* NEAR(z)"_s << QStringList();
        QTest::newRow("or 1=1, equal") << u"="_s << u"' or 1=1 --"_s << QStringList();
        QTest::newRow("a whole name with a quote") << u"="_s << u"o'brien"_s << QStringList{u"S4"_s};
        QTest::newRow("statement after a semicolon")
            << u"="_s << u"x'; delete from Student_records; --"_s << QStringList();
    }

    void valuesAreOnlyValues()
    {
        QFETCH(QString, op);
        QFETCH(QString, value);
        QFETCH(QStringList, keys);
        testing::TestDatabase db;
        addStudents(db);
        testing::ScriptedMessages messages;
        // Each call uses a fresh window and returns what that enquiry left in LastQuery. A refused
        // enquiry would return the earlier query instead, which the check for no messages below
        // rules out.
        const auto statementFor = [&op](const QString &typed) {
            Frm_FindDangA window;
            fill(window, {u"Combo1"_s, u"tName"_s, u"Combo2"_s, op, u"Text1"_s, typed}, {u"Option1"_s});
            enquire(window);
            return Module1::LastQuery.statement();
        };
        // A plain value as long: a contains of three or more characters is narrowed by the search table.
        const QString plain = statementFor(QString(value.size(), u'x')).sql;
        // The same SQL text for both values proves that nothing of the value gets into the
        // statement. For ' or 1=1 -- the plain value is eleven x's. The real value must be run
        // second, since the checks below read LastQuery.
        QCOMPARE(statementFor(value).sql, plain);
        QCOMPARE(messages.texts(), QStringList());
        QVariantList values{value};
        // A contains that is long enough to be narrowed binds a second value, the text for the
        // search table, after the value itself. An equality, a short value such as % or a run on
        // the test server binds just one.
        if (op == u"like"_s && store::narrows(value) && !testing::onTestServer())
            values << store::matchOf(*store::searchTableOf(u"Student_records"_s), value);
        QCOMPARE(Module1::LastQuery.statement().values, values);
        QCOMPARE(lastQueryKeys(), keys);
        // lastQueryKeys() has already run the statement here, so a delete hidden in the value
        // would show as fewer than seven rows.
        QCOMPARE(db.rows(u"select count(*) from Student_records"_s).value(0).value(0), u"7"_s);
    }

    // A time query (Option4): the date column and the six date boxes, then the message, its
    // title and icon, the box that takes the focus, or the student numbers selected.
    void timeQuery_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("from");
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        // The box expected to hold the focus after a refusal. Empty means that the focus stays on
        // Command1, where the test puts it first.
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QStringList>("keys");

        const QString tips = u"InformationTips"_s;
        const QString warning = u"Warning"_s;
        const QString year = u"Please correct choiceYear！"_s, month = u"Please correct choiceIn！"_s;
        const QString day = u"Please correct choicetDate！"_s, complete = u"Please enterComplete Date"_s;
        const QString calendar = u"Please enter a real calendar Date！"_s;
        const QString birth = u"DateBirth"_s;
        using L = QStringList;

        // S3 and S4 lie one day outside either end, so a range that is off by a day would show.
        QTest::newRow("born in 1990, both end days included")
            << birth << L{u"1990"_s, u"1"_s, u"1"_s} << L{u"1990"_s, u"12"_s, u"31"_s} << QString() << QString()
            << QString() << L{u"S1"_s, u"S2"_s};
        QTest::newRow("one day") << birth << L{u"1990"_s, u"12"_s, u"31"_s} << L{u"1990"_s, u"12"_s, u"31"_s}
                                 << QString() << QString() << QString() << L{u"S2"_s};
        // From month 12 to month 1 and from day 31 to day 1 would both look reversed. They are
        // accepted because the years differ.
        QTest::newRow("month and day only compared in the same year")
            << birth << L{u"1989"_s, u"12"_s, u"31"_s} << L{u"1990"_s, u"1"_s, u"1"_s} << QString() << QString()
            << QString() << L{u"S1"_s, u"S3"_s};
        QTest::newRow("29 February of a leap year")
            << birth << L{u"2000"_s, u"2"_s, u"29"_s} << L{u"2000"_s, u"2"_s, u"29"_s} << QString() << QString()
            << QString() << L{u"S5"_s};
        // All seven admissions lie between 2003-09-01 and 2009-09-01. The year 2020 is not in the
        // box's list but may be typed, and the blanks around the column name are removed.
        QTest::newRow("admission, column trimmed, year typed outside the list")
            << u" AdmissionTime "_s << L{u"2003"_s, u"1"_s, u"1"_s} << L{u"2020"_s, u"1"_s, u"1"_s} << QString()
            << QString() << QString() << L{u"S6"_s, u"S7"_s, u"S1"_s, u"S2"_s, u"S3"_s, u"S4"_s, u"S5"_s};
        // For a wrong order the focus goes to the from-box of the part at fault, here the
        // from-year.
        QTest::newRow("to-year before from-year")
            << birth << L{u"2000"_s, u"1"_s, u"1"_s} << L{u"1999"_s, u"12"_s, u"31"_s} << year << tips
            << u"Combo6"_s << L();
        // 0 is less than 2000, so the order check answers before the one for completeness is
        // reached.
        QTest::newRow("empty to-year counts as 0")
            << birth << L{u"2000"_s, u"1"_s, u"1"_s} << L{u""_s, u"1"_s, u"1"_s} << year << tips << u"Combo6"_s
            << L();
        QTest::newRow("to-month before from-month")
            << birth << L{u"2000"_s, u"5"_s, u"1"_s} << L{u"2000"_s, u"4"_s, u"30"_s} << month << tips
            << u"Combo7"_s << L();
        QTest::newRow("to-day before from-day")
            << birth << L{u"2000"_s, u"5"_s, u"9"_s} << L{u"2000"_s, u"5"_s, u"8"_s} << day << tips
            << u"Combo8"_s << L();
        // The order check reads " 2000x" as 2000, which is after 1999. The malformed year itself
        // is not reported, since the calendar check comes later.
        QTest::newRow("order read from the leading number")
            << birth << L{u" 2000x"_s, u"5"_s, u"9"_s} << L{u"1999"_s, u"5"_s, u"9"_s} << year << tips
            << u"Combo6"_s << L();
        // An empty from-year counts as 0, which is not after 2000, so only the completeness check
        // catches it.
        QTest::newRow("empty from-year passes the order checks")
            << birth << L{u""_s, u"1"_s, u"1"_s} << L{u"2000"_s, u"1"_s, u"1"_s} << complete << warning
            << QString() << L();
        // Year and month are equal, so the days are compared: the empty one counts as 0 and comes
        // before 1. In the next row the later month skips that comparison, and the empty day is
        // reported as incomplete.
        QTest::newRow("empty day") << birth << L{u"2000"_s, u"1"_s, u"1"_s} << L{u"2000"_s, u"1"_s, u""_s}
                                   << day << tips << u"Combo8"_s << L();
        QTest::newRow("empty to-day after a later month")
            << birth << L{u"2000"_s, u"1"_s, u"1"_s} << L{u"2000"_s, u"2"_s, u""_s} << complete << warning
            << QString() << L();
        QTest::newRow("unlisted date column")
            << u"HomeAddress"_s << L{u"2000"_s, u"1"_s, u"1"_s} << L{u"2000"_s, u"2"_s, u"1"_s}
            << u"Please enter Find Time！"_s << u"Corvane"_s << QString() << L();
        // Both the column and the to-day are empty, and the message for the incomplete date wins.
        QTest::newRow("completeness before the date column")
            << u""_s << L{u"2000"_s, u"1"_s, u"1"_s} << L{u"2000"_s, u"2"_s, u""_s} << complete << warning
            << QString() << L();
        QTest::newRow("31 February") << birth << L{u"2000"_s, u"2"_s, u"1"_s} << L{u"2000"_s, u"2"_s, u"31"_s}
                                     << calendar << warning << u"Combo11"_s << L();
        QTest::newRow("31 April from") << birth << L{u"2000"_s, u"4"_s, u"31"_s} << L{u"2000"_s, u"5"_s, u"1"_s}
                                       << calendar << warning << u"Combo8"_s << L();
        // The focus goes to the part that is wrong: the month box here, but the day box when the
        // month is valid and too short for the day.
        QTest::newRow("month 13") << birth << L{u"2000"_s, u"1"_s, u"1"_s} << L{u"2000"_s, u"13"_s, u"1"_s}
                                  << calendar << warning << u"Combo10"_s << L();
        // Letters count as 0 in the order check and the box is not empty, so the year gets as far
        // as the calendar check, which refuses it.
        QTest::newRow("year of letters") << birth << L{u"abcd"_s, u"1"_s, u"1"_s} << L{u"2000"_s, u"1"_s, u"1"_s}
                                         << calendar << warning << u"Combo6"_s << L();
        // 1x passes the order check as 1, but the calendar check wants the whole text to be a
        // number.
        QTest::newRow("digits then letters") << birth << L{u"1990"_s, u"1x"_s, u"1"_s}
                                             << L{u"1990"_s, u"2"_s, u"1"_s} << calendar << warning << u"Combo7"_s
                                             << L();
        // Blanks are not empty, so the date counts as complete and fails as a calendar date. Of
        // the three bad boxes the first takes the focus.
        QTest::newRow("boxes of blanks") << birth << L{u"  "_s, u" "_s, u" "_s} << L{u"2000"_s, u"1"_s, u"1"_s}
                                         << calendar << warning << u"Combo6"_s << L();
        QTest::newRow("day 0") << birth << L{u"2000"_s, u"1"_s, u"0"_s} << L{u"2000"_s, u"1"_s, u"1"_s} << calendar
                               << warning << u"Combo8"_s << L();
        QTest::newRow("year 0") << birth << L{u"0"_s, u"1"_s, u"1"_s} << L{u"2000"_s, u"1"_s, u"1"_s} << calendar
                                << warning << u"Combo6"_s << L();
    }

    void timeQuery()
    {
        QFETCH(QString, column);
        QFETCH(QStringList, from);
        QFETCH(QStringList, to);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        QFETCH(QStringList, keys);
        testing::TestDatabase db;
        addStudents(db);
        testing::ScriptedMessages messages;
        Frm_FindDangA window;
        window.show();
        // Gives the focus a known place. click() in enquire() does not move it, so any later
        // change comes from the window's own handling of the refusal.
        window.control(u"Command1"_s)->setFocus();
        // The category boxes hold a valid condition, which a time query ignores.
        fill(window,
             {u"Combo5"_s, column, u"Combo6"_s, from.at(0), u"Combo7"_s, from.at(1), u"Combo8"_s, from.at(2),
              u"Combo9"_s, to.at(0), u"Combo10"_s, to.at(1), u"Combo11"_s, to.at(2), u"Combo1"_s, u"Xue"_s,
              u"Combo2"_s, u"="_s, u"Text1"_s, u"S1"_s},
             {u"Option4"_s});
        enquire(window);

        if (!message.isEmpty()) {
            // Messages titled InformationTips are the order checks and carry the exclamation icon.
            // The others in the table have none.
            const ui::Icon icon = title == u"InformationTips"_s ? ui::Icon::Exclamation : ui::Icon::None;
            QCOMPARE(messages.only(), (ui::Message{message, title, ui::Buttons::Ok, icon}));
            QCOMPARE(window.focusWidget()->objectName(), focus.isEmpty() ? u"Command1"_s : focus);
            QCOMPARE(Module1::LastQuery, kEarlier);
            QVERIFY(!window.takeNext());
            return;
        }
        QCOMPARE(messages.texts(), QStringList());
        // The expected keys are sorted too, as the admission row of the table does not list them
        // in order.
        QCOMPARE(lastQueryKeys(), sorted(keys));
        QCOMPARE(editWindowKeys(window), sorted(keys));
    }

    // Two time queries in one run, each in a fresh window, select each its own range.
    void timeQueriesDoNotMix()
    {
        testing::TestDatabase db;
        addStudents(db);
        testing::ScriptedMessages messages;
        // Each range is one whole year with a single birth in it: 1989-12-31 for S3 and 2000-02-29
        // for S5. A range carried over from the first query would change the second result.
        for (const auto &[year, key] : {std::pair{u"1989"_s, u"S3"_s}, std::pair{u"2000"_s, u"S5"_s}}) {
            Frm_FindDangA window;
            fill(window,
                 {u"Combo5"_s, u"DateBirth"_s, u"Combo6"_s, year, u"Combo7"_s, u"1"_s, u"Combo8"_s, u"1"_s,
                  u"Combo9"_s, year, u"Combo10"_s, u"12"_s, u"Combo11"_s, u"31"_s},
                 {u"Option4"_s});
            enquire(window);
            QCOMPARE(lastQueryKeys(), QStringList{key});
        }
        QCOMPARE(messages.texts(), QStringList());
    }

    void exitLeavesLastQuery()
    {
        testing::TestDatabase db;
        testing::ScriptedMessages messages;
        // The class window answers category queries only, so no option is checked for it below.
        for (const bool student : {true, false}) {
            std::unique_ptr<ui::Window> window;
            if (student)
                window = std::make_unique<Frm_FindDangA>();
            else
                window = std::make_unique<Frm_FindClass>();
            // The condition is valid on purpose: if Command3 ran the query, LastQuery would change
            // and the test would fail.
            fill(*window, {u"Combo1"_s, u"Grade"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"G1"_s},
                 student ? QStringList{u"Option1"_s} : QStringList());
            window->control<QPushButton>(u"Command3"_s)->click();
            QCOMPARE(window->result(), int(QDialog::Rejected));
            QVERIFY(!window->takeNext());
            QCOMPARE(Module1::LastQuery, kEarlier);
        }
        QCOMPARE(messages.texts(), QStringList());
    }

    // The statement maker alone: a column outside the window's list is refused before any
    // statement text exists, whatever the column text holds.
    void unlistedColumnRefused_data()
    {
        QTest::addColumn<QString>("column");
        QTest::newRow("another column") << u"Remarks"_s;
        QTest::newRow("an expression") << u"1=1 or Grade"_s;
        QTest::newRow("a statement") << u"Grade; drop table Class_Table"_s;
        QTest::newRow("letter case differs") << u"grade"_s;
    }

    void unlistedColumnRefused()
    {
        QFETCH(QString, column);
        // Stands in for a window's list of allowed columns, against which names are compared
        // exactly, so grade does not pass for Grade.
        const QStringList listed{u"Grade"_s, u"Professional"_s};
        using forms::query::Condition;
        QVERIFY(!forms::query::category(u"Class_Table"_s, {}, listed, {Condition{column, {}, u"x"_s}}));
        // The bad column comes second, after a valid one, so checking only the first condition
        // would not be enough.
        QVERIFY(!forms::query::category(u"Class_Table"_s, {}, listed,
                                        {Condition{u"Grade"_s, {}, u"x"_s}, Condition{column, {}, u"y"_s}}));
        // The dates are real and in order, which leaves the column as the only reason to refuse.
        QVERIFY(!forms::query::timeRange(classes::recordKind(), {}, listed, column, {2000, 1, 1}, {2000, 1, 2}));
    }

    // A time query may return a list of columns, in the order given.
    void timeResultColumns()
    {
        // From and to are the same day, so only the row of 2005-03-01 may come back and not the
        // one of the day after.
        const auto statement = forms::query::timeRange(courses::recordKind(), {u"Grade"_s, u"Semester"_s},
                                                       {u"Semester"_s}, u"Semester"_s, {2005, 3, 1}, {2005, 3, 1});
        QVERIFY(statement);
        testing::TestDatabase db;
        db.exec(u"insert into Curriculum_Table (Professional, Grade, Semester) values "
                "('P', 'G1', '2005-03-01'), ('P', 'G2', '2005-03-02')"_s);
        store::Connection connection;
        const auto rows = connection.select(statement->statement());
        QVERIFY(rows);
        // Both the names and their order must match the requested list, since the first value of a
        // row is then read as the grade.
        QCOMPARE(rows->columns, (QStringList{u"Grade"_s, u"Semester"_s}));
        QCOMPARE(rows->rows.size(), 1);
        QCOMPARE(rows->rows.first().value(0).toString(), u"G1"_s);
    }
};

VELMORA_TEST(QueryFormTest)
#include "QueryFormTest.moc"
