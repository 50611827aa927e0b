// The entry-window family, through the class and the student-file entry windows: required
// fields, the duplicate test, removal, the grid click, what is stored, the grid's order, and a
// refusing database. A small window of the same family over Results_Table covers what the
// two do not use: the duplicate test on the texts as typed, "Remove" enabled at opening and a
// grid column copied by its position.

#include "kinds/ResultKind.h"
#include "classes/Frm_AddClass.h"
#include "forms/EntryForm.h"
#include "students/Frm_AddDangA.h"
#include "store/Dialect.h"
#include "store/Engine.h"
#include "store/FileConnection.h"
#include "store/Indexes.h"
#include "store/RecordStatements.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/DatePicker.h"
#include "ui/Grid.h"

#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <thread>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// A field of a window's complete record: the control, its column and a valid text.
struct Value {
    QString control;
    QString column;
    QString text;
};

struct Family {
    QString table;
    QString gridQuery;
    QList<Value> record; // a complete record that every check accepts
    QString remarks;     // the remarks field
    QStringList key;     // key columns, from the first two fields
    QString addRequired, duplicate, removeRequired;
    std::function<std::unique_ptr<forms::EntryForm>()> open;

    QStringList required() const
    {
        QStringList names;
        for (const Value &value : record) {
            if (value.control != remarks && !value.control.startsWith(u"DTPicker"_s))
                names << value.control;
        }
        return names;
    }
    QString column(const QString &control) const
    {
        for (const Value &value : record) {
            if (value.control == control)
                return value.column;
        }
        return {};
    }
};

const Family &family(const QString &which)
{
    static const Family classes{
        .table = u"Class_Table"_s,
        .gridQuery = u"select * from Class_Table order by Grade"_s,
        .record = {{u"Text1"_s, u"Grade"_s, u"2004"_s},
                   {u"Text2"_s, u"Professional"_s, u"Computer"_s},
                   {u"Text3"_s, u"PeopleNumber"_s, u"45"_s},
                   {u"Text4"_s, u"Counsellors"_s, u"Wang"_s},
                   {u"Text5"_s, u"Remarks"_s, u"evening class"_s}},
        .remarks = u"Text5"_s,
        .key = {u"Grade"_s, u"Professional"_s},
        .addRequired = u"ClassInformation can not be empty, please fill outComplete！"_s,
        .duplicate = u"Class Already exists，Please Re - Input！"_s,
        .removeRequired = u"Please fill out to RemoveClassInformation！"_s,
        .open = [] { return std::make_unique<Frm_AddClass>(); },
    };
    static const Family students{
        .table = u"Student_records"_s,
        .gridQuery = u"select * from Student_records order by Xue "_s,
        .record = {{u"Text1"_s, u"Xue"_s, u"1001"_s},
                   {u"Text2"_s, u"tName"_s, u"Zhang San"_s},
                   {u"Text3"_s, u"Grade"_s, u"2004"_s},
                   {u"Text4"_s, u"Professional"_s, u"Computer"_s},
                   {u"Combo2"_s, u"Gender"_s, u"M"_s},
                   {u"DTPicker2"_s, u"DateBirth"_s, u"2004-05-11"_s},
                   {u"Text7"_s, u"National"_s, u"Han"_s},
                   {u"Text8"_s, u"Origin"_s, u"Beijing"_s},
                   {u"Combo1"_s, u"PoliticalLandscape"_s, u"Members"_s},
                   {u"Text9"_s, u"HomeAddress"_s, u"1 Lake Road"_s},
                   {u"Text10"_s, u"PostalCode"_s, u"100000"_s},
                   {u"Text11"_s, u"Tel"_s, u"5551234"_s},
                   {u"DTPicker3"_s, u"AdmissionTime"_s, u"2004-05-11"_s},
                   {u"Text12"_s, u"Remarks"_s, u"transferred"_s}},
        .remarks = u"Text12"_s,
        .key = {u"Xue"_s, u"tName"_s},
        .addRequired = u"Student_recordsInformation can not be empty, please fill out！"_s,
        .duplicate = u"Student_records Already exists，Please Re - Input！"_s,
        .removeRequired = u"Please fill out to RemoveStudent_recordsInformation！"_s,
        .open = [] { return std::make_unique<Frm_AddDangA>(); },
    };
    return which == u"class"_s ? classes : students;
}

using Texts = QHash<QString, QString>; // control → text, overriding the complete record

// One entry window of a family, opened on the current test database.
struct Entry {
    const Family &family;
    std::unique_ptr<forms::EntryForm> window;

    explicit Entry(const Family &f)
        : family(f)
        , window(f.open())
    {
    }
    QWidget *control(const QString &name) const { return window->control(name); }
    QString text(const QString &name) const { return ui::textOf(control(name)); }
    ui::Grid *grid() const { return window->control<ui::Grid>(u"DataGrid1"_s); }
    QPushButton *button(const QString &name) const { return window->control<QPushButton>(name); }

    // Types the complete record with OVERRIDES into the text boxes and combo boxes.
    void fill(const Texts &overrides = {})
    {
        for (const Value &value : family.record) {
            if (!value.control.startsWith(u"DTPicker"_s))
                ui::setTextOf(control(value.control), overrides.value(value.control, value.text));
        }
    }
    void increase() { button(u"Command1"_s)->click(); }
    void remove() { button(u"Command2"_s)->click(); }
    // Clicks the grid row whose first column reads FIRST and second column SECOND.
    void clickRow(const QString &first, const QString &second)
    {
        const QList<QStringList> rows = grid()->allRows();
        for (int row = 0; row < rows.size(); ++row) {
            if (rows[row].value(0) == first && rows[row].value(1) == second) {
                grid()->clickRow(row);
                return;
            }
        }
        QFAIL("no such grid row");
    }
    bool fieldsEmpty() const
    {
        for (const Value &value : family.record) {
            if (!value.control.startsWith(u"DTPicker"_s) && !text(value.control).isEmpty())
                return false;
        }
        return true;
    }
};

// Stores the complete record with OVERRIDES straight into the family's table.
void storeRecord(testing::TestDatabase &db, const Family &family, const Texts &overrides = {})
{
    QStringList columns, marks;
    QVariantList values;
    for (const Value &value : family.record) {
        columns << value.column;
        marks << u"?"_s;
        values << overrides.value(value.control, value.text);
    }
    db.exec(u"insert into %1 (%2) values (%3)"_s.arg(family.table, columns.join(u", "_s), marks.join(u", "_s)),
            values);
}

// The key columns of every stored row, as stored, in insertion order.
QList<QStringList> storedKeys(testing::TestDatabase &db, const Family &family)
{
    return db.rows(u"select %1 from %2 order by %3"_s.arg(family.key.join(u", "_s), family.table, store::sql::rowId()));
}

void addFamilies()
{
    QTest::addColumn<QString>("which");
}

ui::Message ok(const QString &text) { return {text, u"Corvane"_s, ui::Buttons::Ok, ui::Icon::None, ui::Answer::Ok}; }
const ui::Message kQuestion{u"You Determined To Remove？"_s, u"Tips"_s, ui::Buttons::YesNo, ui::Icon::None,
                            ui::Answer::Yes};
const QString kDatabaseError = u"The database did not carry out the request"_s;

} // namespace

class EntryFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requiredBlank_data();
    void requiredBlank();
    void duplicate_data();
    void duplicate();
    void remove_data();
    void remove();
    void gridClickCopiesRow_data();
    void gridClickCopiesRow();
    void storedAsTyped_data();
    void storedAsTyped();
    void gridOrderAfterChanges_data();
    void gridOrderAfterChanges();
    void refusedStatement_data();
    void refusedStatement();
    void keyTakenByAnotherSeat_data();
    void keyTakenByAnotherSeat();
    void anotherCopyHoldsTheWriteLock_data();
    void anotherCopyHoldsTheWriteLock();
    void twinKeysAreNotRemoved_data();
    void twinKeysAreNotRemoved();
    void olderFileWithTwinsStillWorks();
    void asTypedKeyWindow();
    void requiredRefusedEmpties_data();
    void requiredRefusedEmpties();
};

void EntryFormTest::requiredBlank_data()
{
    addFamilies();
    QTest::addColumn<bool>("removing");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("blank");
    for (const QString &which : {u"class"_s, u"student"_s}) {
        for (const QString &field : family(which).required()) {
            for (const bool removing : {false, true}) {
                for (const QString &blank : {u""_s, u"   "_s}) {
                    const QString name = u"%1 %2 %3 %4"_s.arg(which, removing ? u"remove"_s : u"add"_s, field,
                                                              blank.isEmpty() ? u"empty"_s : u"blanks"_s);
                    QTest::newRow(qPrintable(name)) << which << removing << field << blank;
                }
            }
        }
    }
}

// A required field that is empty or holds only blanks stops both buttons before any question
// or statement, and the fields keep what was typed.
void EntryFormTest::requiredBlank()
{
    QFETCH(QString, which);
    QFETCH(bool, removing);
    QFETCH(QString, field);
    QFETCH(QString, blank);
    const Family &f = family(which);
    testing::TestDatabase db;
    storeRecord(db, f);
    Entry entry(f);
    entry.clickRow(f.record[0].text, f.record[1].text); // enables "Remove"
    entry.fill({{f.record[0].control, u"2005"_s}, {field, blank}});

    testing::ScriptedMessages messages;
    removing ? entry.remove() : entry.increase();
    QCOMPARE(messages.only(), ok(removing ? f.removeRequired : f.addRequired));
    QCOMPARE(storedKeys(db, f).size(), 1);
    QCOMPARE(entry.text(field), blank);
    QCOMPARE(entry.text(f.remarks), f.record.last().text);
}

void EntryFormTest::duplicate_data()
{
    addFamilies();
    QTest::addColumn<QStringList>("first");  // key texts of the first add
    QTest::addColumn<QStringList>("second"); // key texts of the second add
    QTest::addColumn<bool>("refused");

    struct Case {
        const char *name;
        QStringList first, second;
        bool refused;
    };
    const Case cases[] = {
        {"same key", {u"A1"_s, u"Bo"_s}, {u"A1"_s, u"Bo"_s}, true},
        {"other letter case", {u"a1"_s, u"bo"_s}, {u"A1"_s, u"BO"_s}, true},
        {"new key with surrounding blanks", {u"A1"_s, u"Bo"_s}, {u" A1 "_s, u"Bo  "_s}, true},
        {"stored key with blanks, typed without", {u"A1 "_s, u" Bo"_s}, {u"A1"_s, u"Bo"_s}, true},
        {"key with a blank typed twice", {u" A1"_s, u"Bo"_s}, {u" A1"_s, u"Bo"_s}, true},
        {"key with blanks typed twice", {u"A1 "_s, u"  Bo "_s}, {u"A1 "_s, u"  Bo "_s}, true},
        {"second part differs", {u"A1"_s, u"Bo"_s}, {u"A1"_s, u"Cy"_s}, false},
        {"first part differs", {u"A1"_s, u"Bo"_s}, {u"A2"_s, u"Bo"_s}, false},
        {"inner blank differs", {u"A1"_s, u"Bo Li"_s}, {u"A1"_s, u"BoLi"_s}, false},
        // An ideographic space is no blank to the database's trim: the same key typed twice.
        {"key ending in an ideographic space typed twice", {u"A1\u3000"_s, u"Bo"_s}, {u"A1\u3000"_s, u"Bo"_s}, true},
    };
    for (const QString &which : {u"class"_s, u"student"_s}) {
        for (const Case &c : cases)
            QTest::newRow(qPrintable(which + u": "_s + QLatin1StringView(c.name)))
                << which << c.first << c.second << c.refused;
    }
}

// A key that a row holds once compared without surrounding blanks and letter case is refused,
// whether the blanks are on the new key, on the stored one or on both; what is stored is the
// key as typed.
void EntryFormTest::duplicate()
{
    QFETCH(QString, which);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(bool, refused);
    const Family &f = family(which);
    testing::TestDatabase db;
    Entry entry(f);
    entry.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(entry.window.get()));

    testing::ScriptedMessages messages;
    entry.fill({{u"Text1"_s, first[0]}, {u"Text2"_s, first[1]}});
    entry.increase();
    entry.fill({{u"Text1"_s, second[0]}, {u"Text2"_s, second[1]}});
    entry.button(u"Command3"_s)->setFocus();
    entry.increase();

    if (refused) {
        QCOMPARE(messages.shown, (QList<ui::Message>{ok(u"AddSuccess!"_s), ok(f.duplicate)}));
        QCOMPARE(storedKeys(db, f), (QList<QStringList>{first}));
        QCOMPARE(entry.text(u"Text1"_s), second[0]); // the fields keep their contents
        QCOMPARE(entry.text(u"Text2"_s), second[1]);
        QCOMPARE(entry.window->focusWidget(), entry.control(u"Text1"_s));
    } else {
        QCOMPARE(messages.texts(), (QStringList{u"AddSuccess!"_s, u"AddSuccess!"_s}));
        QCOMPARE(storedKeys(db, f), (QList<QStringList>{first, second}));
        QVERIFY(entry.fieldsEmpty());
    }
}

void EntryFormTest::remove_data()
{
    addFamilies();
    QTest::addColumn<QString>("retyped"); // Text2 after the grid click; empty: as the click left it
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("removed"); // index of the stored row that goes, -1 for none

    for (const QString &which : {u"class"_s, u"student"_s}) {
        const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(which + u": "_s + QLatin1StringView(name))); };
        row("clicked row, yes") << which << QString() << true << 1;
        row("clicked row, no") << which << QString() << false << -1;
        row("key typed in other letter case, yes") << which << u"PHYSICS"_s << true << 1;
        row("key that no row holds, yes") << which << u"Chemistry"_s << true << -1;
        row("key with a blank added, yes") << which << u"Physics "_s << true << -1;
        row("key that no row holds, no") << which << u"Chemistry"_s << false << -1;
    }
}

// Two rows share the first key part. "Remove" acts on the one row whose key the fields hold,
// asks first, tells when no row holds the key, and always re-reads the grid and empties the
// fields; "Remove" stays enabled.
void EntryFormTest::remove()
{
    QFETCH(QString, which);
    QFETCH(QString, retyped);
    QFETCH(bool, yes);
    QFETCH(int, removed);
    const Family &f = family(which);
    testing::TestDatabase db;
    storeRecord(db, f, {{u"Text2"_s, u"Computer"_s}});
    storeRecord(db, f, {{u"Text2"_s, u"Physics"_s}});
    const QList<QStringList> before = storedKeys(db, f);
    Entry entry(f);
    entry.clickRow(f.record[0].text, u"Physics"_s);
    if (!retyped.isEmpty())
        ui::setTextOf(entry.control(u"Text2"_s), retyped);
    // Rows added behind the grid's back show once it is re-read.
    storeRecord(db, f, {{u"Text1"_s, u"0999"_s}});

    testing::ScriptedMessages messages;
    messages.answer(yes ? ui::Answer::Yes : ui::Answer::No);
    entry.remove();

    QList<ui::Message> expected{kQuestion};
    if (yes && removed < 0)
        expected << ok(u"Without this record, nothing was Removed."_s);
    QCOMPARE(messages.shown, expected);
    QList<QStringList> after = before;
    if (removed >= 0)
        after.removeAt(removed);
    after << QStringList{u"0999"_s, f.record[1].text};
    QCOMPARE(storedKeys(db, f), after);
    QCOMPARE(entry.grid()->allRows(), db.rows(f.gridQuery));
    QVERIFY(entry.fieldsEmpty());
    QVERIFY(entry.button(u"Command2"_s)->isEnabled());
}

void EntryFormTest::gridClickCopiesRow_data()
{
    addFamilies();
    QTest::addColumn<Texts>("row");
    QTest::newRow("class") << u"class"_s
                           << Texts{{u"Text1"_s, u" 2004 "_s}, {u"Text4"_s, QString()}, {u"Text5"_s, u"a\nb"_s}};
    QTest::newRow("class, remarks one blank") << u"class"_s << Texts{{u"Text5"_s, u" "_s}};
    QTest::newRow("student") << u"student"_s
                             << Texts{{u"Combo2"_s, u"Male"_s}, {u"Text11"_s, QString()},
                                      {u"DTPicker2"_s, u"1986-03-02"_s}, {u"DTPicker3"_s, u"2003-09-01"_s}};
    QTest::newRow("student, remarks one blank") << u"student"_s << Texts{{u"Text12"_s, u" "_s}};
}

// A click copies the row's columns into their fields (a missing value gives an empty field);
// date pickers keep the dates they show; "Remove" becomes enabled.
void EntryFormTest::gridClickCopiesRow()
{
    QFETCH(QString, which);
    QFETCH(Texts, row);
    const Family &f = family(which);
    testing::TestDatabase db;
    storeRecord(db, f, row);
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        if (it.value().isNull())
            db.exec(u"update %1 set %2 = null"_s.arg(f.table, f.column(it.key())));
    }
    Entry entry(f);
    const auto pickers = entry.window->findChildren<ui::DatePicker *>();
    for (ui::DatePicker *picker : pickers)
        picker->setDate({2010, 7, 1});
    QVERIFY(!entry.button(u"Command2"_s)->isEnabled());

    entry.grid()->clickRow(0);
    for (const Value &value : f.record) {
        const QString expected = value.control.startsWith(u"DTPicker"_s) ? u"2010-07-01"_s
                                                                          : row.value(value.control, value.text);
        QCOMPARE(entry.text(value.control), expected);
    }
    QVERIFY(entry.button(u"Command2"_s)->isEnabled());
}

void EntryFormTest::storedAsTyped_data()
{
    addFamilies();
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    for (const QString &which : {u"class"_s, u"student"_s}) {
        const Family &f = family(which);
        const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(which + u": "_s + QLatin1StringView(name))); };
        row("remarks empty") << which << f.remarks << QString() << u" "_s;
        row("remarks one blank") << which << f.remarks << u" "_s << u" "_s;
        row("remarks with blanks and lines") << which << f.remarks << u"  two\nlines "_s << u"  two\nlines "_s;
        row("key with surrounding blanks") << which << u"Text1"_s << u" 77 "_s << u" 77 "_s;
        row("other field with blanks") << which << u"Text3"_s << u"\t3 a "_s << u"\t3 a "_s;
        row("quote and percent") << which << u"Text4"_s << u"O'Neil 100%"_s << u"O'Neil 100%"_s;
    }
    QTest::newRow("student: gender not in the list") << u"student"_s << u"Combo2"_s << u" x "_s << u" x "_s;
}

// Values are stored exactly as typed; only an exactly empty remarks box becomes one blank, which
// a click on the row brings back.
void EntryFormTest::storedAsTyped()
{
    QFETCH(QString, which);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    const Family &f = family(which);
    testing::TestDatabase db;
    Entry entry(f);
    entry.fill({{field, typed}});
    testing::ScriptedMessages messages;
    entry.increase();
    QCOMPARE(messages.only(), ok(u"AddSuccess!"_s));
    QVERIFY(entry.fieldsEmpty());
    QCOMPARE(db.rows(u"select %1 from %2"_s.arg(f.column(field), f.table)), (QList<QStringList>{{stored}}));

    entry.grid()->clickRow(0);
    QCOMPARE(entry.text(field), stored);
}

void EntryFormTest::gridOrderAfterChanges_data()
{
    addFamilies();
    QTest::newRow("class") << u"class"_s;
    QTest::newRow("student") << u"student"_s;
}

// After each add and removal the grid shows the table's rows in its query's order.
void EntryFormTest::gridOrderAfterChanges()
{
    QFETCH(QString, which);
    const Family &f = family(which);
    testing::TestDatabase db;
    Entry entry(f);
    testing::ScriptedMessages messages;
    const auto firstColumn = [&] {
        QStringList keys;
        for (const QStringList &row : entry.grid()->allRows())
            keys << row.value(0);
        return keys;
    };
    for (const QString &key : {u"3"_s, u"1"_s, u"2"_s}) {
        entry.fill({{u"Text1"_s, key}});
        entry.increase();
        QCOMPARE(entry.grid()->allRows(), db.rows(f.gridQuery));
    }
    QCOMPARE(firstColumn(), (QStringList{u"1"_s, u"2"_s, u"3"_s}));

    entry.clickRow(u"2"_s, f.record[1].text);
    messages.answer(ui::Answer::Yes);
    entry.remove();
    QCOMPARE(firstColumn(), (QStringList{u"1"_s, u"3"_s}));
    QCOMPARE(entry.grid()->allRows(), db.rows(f.gridQuery));
    QCOMPARE(messages.texts().count(u"AddSuccess!"_s), 3);
}

void EntryFormTest::refusedStatement_data()
{
    addFamilies();
    QTest::addColumn<QString>("event"); // the statement the database refuses
    for (const QString &which : {u"class"_s, u"student"_s}) {
        QTest::newRow(qPrintable(which + u": add"_s)) << which << u"insert"_s;
        QTest::newRow(qPrintable(which + u": remove"_s)) << which << u"delete"_s;
    }
}

// A statement the database refuses is reported with its reason, never as a success; nothing is
// written and the fields keep what was typed.
void EntryFormTest::refusedStatement()
{
    QFETCH(QString, which);
    QFETCH(QString, event);
    const Family &f = family(which);
    testing::TestDatabase db;
    storeRecord(db, f);
    db.refuse(event, f.table, u"refused by the office"_s);
    Entry entry(f);
    entry.clickRow(f.record[0].text, f.record[1].text);
    if (event == u"insert"_s)
        entry.fill({{u"Text1"_s, u"2005"_s}});
    testing::ScriptedMessages messages;
    messages.answer(ui::Answer::Yes);
    event == u"insert"_s ? entry.increase() : entry.remove();

    const ui::Message last = messages.shown.value(messages.shown.size() - 1);
    QVERIFY2(last.text.startsWith(kDatabaseError) && last.text.contains(u"refused by the office"_s),
             qPrintable(last.text));
    QVERIFY(!messages.texts().contains(u"AddSuccess!"_s));
    QCOMPARE(storedKeys(db, f).size(), 1);
    QVERIFY(!entry.fieldsEmpty());
    QCOMPARE(entry.text(u"Text3"_s), f.record[2].text);
}

void EntryFormTest::keyTakenByAnotherSeat_data()
{
    addFamilies();
    QTest::newRow("class") << u"class"_s;
    QTest::newRow("student") << u"student"_s;
}

// Another copy adds the same key between this window's duplicate test and its insert: the
// database's unique key index refuses the row, and the user hears of a duplicate, not of a
// failure; the fields keep what was typed and no second row is stored.
void EntryFormTest::keyTakenByAnotherSeat()
{
    QFETCH(QString, which);
    const Family &f = family(which);
    testing::TestDatabase db;
    db.refuseAsKeyTaken(f.table);
    Entry entry(f);
    entry.fill({{u"Text1"_s, f.record[0].text}, {u"Text2"_s, f.record[1].text}});
    testing::ScriptedMessages messages;
    entry.increase();
    QCOMPARE(messages.texts(), QStringList{f.duplicate});
    QCOMPARE(storedKeys(db, f).size(), 0);
    QCOMPARE(entry.text(u"Text1"_s), f.record[0].text);
}

void EntryFormTest::anotherCopyHoldsTheWriteLock_data()
{
    addFamilies();
    QTest::addColumn<bool>("uniqueIndex");
    for (const QString &which : {u"class"_s, u"student"_s}) {
        QTest::newRow(qPrintable(which + u": keys unique"_s)) << which << true;
        QTest::newRow(qPrintable(which + u": a file made before its keys were unique"_s)) << which << false;
    }
}

// Another copy of the program is in the middle of adding the same key (it holds the write lock,
// its row not yet committed) when "Increase" is pressed: the window waits for it, finds its
// row and says so; one row is stored, and the fields keep what was typed.
void EntryFormTest::anotherCopyHoldsTheWriteLock()
{
    QFETCH(QString, which);
    QFETCH(bool, uniqueIndex);
    if (!uniqueIndex && testing::onTestServer())
        QSKIP("a server's key rule is its unique index");
    const Family &f = family(which);
    const store::RecordKind &kind = *store::kinds::byTable(f.table);
    testing::TestDatabase db;
    if (!uniqueIndex)
        db.exec(u"DROP INDEX %1_keyUnique"_s.arg(kind.indexStem));
    Entry entry(f);
    entry.fill({{u"Text2"_s, f.record[1].text.toUpper()}});

    QSemaphore holding;
    QString otherFailure;
    std::thread other([&] {
        {
            store::Connection connection;
            store::WriteTransaction transaction(connection);
            store::records::ColumnValues row;
            for (const Value &value : f.record)
                row << store::records::ColumnValue{value.column, value.text};
            const auto added = connection.execute(store::records::insert(kind, row));
            if (!transaction.begun() || !added)
                otherFailure = transaction.begun().reason() + added.reason();
            holding.release();
            QThread::msleep(300); // the window's click comes meanwhile, and waits however long this is
            if (const auto committed = transaction.commit(); !committed)
                otherFailure += committed.reason();
        }
        if (!testing::onTestServer())
            store::closeKeptFileConnection();
    });
    holding.acquire();
    testing::ScriptedMessages messages;
    entry.increase();
    other.join();

    QVERIFY2(otherFailure.isEmpty(), qPrintable(otherFailure));
    QCOMPARE(messages.shown, QList<ui::Message>{ok(f.duplicate)});
    QCOMPARE(storedKeys(db, f), (QList<QStringList>{{f.record[0].text, f.record[1].text}}));
    QCOMPARE(entry.text(u"Text2"_s), f.record[1].text.toUpper());
}

void EntryFormTest::twinKeysAreNotRemoved_data()
{
    addFamilies();
    QTest::newRow("class") << u"class"_s;
    QTest::newRow("student") << u"student"_s;
}

// Two rows whose keys differ in letter case only (kept by a file made before its keys were
// unique) both match the key "Remove" is given: neither is removed, the user is told how many
// hold it, and the fields keep the key.
void EntryFormTest::twinKeysAreNotRemoved()
{
    QFETCH(QString, which);
    const Family &f = family(which);
    testing::TestDatabase db;
    db.exec(u"DROP INDEX %1_keyUnique"_s.arg(store::kinds::byTable(f.table)->indexStem));
    storeRecord(db, f);
    storeRecord(db, f, {{u"Text2"_s, f.record[1].text.toUpper()}});
    const QList<QStringList> before = storedKeys(db, f);
    Entry entry(f);
    entry.clickRow(f.record[0].text, f.record[1].text);
    testing::ScriptedMessages messages;
    messages.answer(ui::Answer::Yes);
    entry.remove();

    QCOMPARE(messages.shown, (QList<ui::Message>{kQuestion, ok(forms::EntryForm::kSeveralRemoved.arg(2))}));
    QVERIFY(messages.shown.last().text.startsWith(u"2 records hold this key, so nothing was Removed."_s));
    QCOMPARE(storedKeys(db, f), before);
    QCOMPARE(entry.grid()->allRows(), db.rows(f.gridQuery));
    QCOMPARE(entry.text(u"Text1"_s), f.record[0].text);
    QCOMPARE(entry.text(u"Text2"_s), f.record[1].text);
}

// A file made before its keys were unique (schema version 4: a plain index on the trimmed key
// in place of the unique one) that holds two rows for one key: start-up takes it, the grid shows
// both rows, the duplicate test still refuses the key, and other keys are added and removed.
void EntryFormTest::olderFileWithTwinsStillWorks()
{
    VELMORA_FILE_ONLY("a server's keys have always been unique");
    const Family &f = family(u"class"_s);
    testing::TestDatabase db;
    for (const store::RecordKind *kind : store::kinds::all()) {
        db.exec(u"DROP INDEX %1_keyUnique"_s.arg(kind->indexStem));
        if (kind->duplicateTest == store::KeyMatch::Trimmed)
            db.exec(store::fileDialect().indexSql({.name = kind->indexStem + u"_keyTrimmed"_s, .table = kind->table,
                                                   .terms = store::duplicateTestTerms(*kind)}));
    }
    db.exec(u"PRAGMA user_version = 4"_s);
    storeRecord(db, f);
    storeRecord(db, f, {{u"Text1"_s, u" "_s + f.record[0].text}, {u"Text2"_s, f.record[1].text.toUpper()}});
    QVERIFY(store::checkDatabase());

    Entry entry(f);
    QCOMPARE(entry.grid()->allRows().size(), 2);
    testing::ScriptedMessages messages;
    entry.fill();
    entry.increase();
    entry.fill({{u"Text1"_s, u"2005"_s}});
    entry.increase();
    messages.answer(ui::Answer::Yes);
    entry.clickRow(u"2005"_s, f.record[1].text);
    entry.remove();
    QCOMPARE(messages.shown, (QList<ui::Message>{ok(f.duplicate), ok(u"AddSuccess!"_s), kQuestion}));
    QCOMPARE(storedKeys(db, f).size(), 2);
    QCOMPARE(entry.grid()->allRows(), db.rows(f.gridQuery));
}

namespace {

// A member of the family keyed by Xue alone, compared as typed, with "Remove" enabled at
// opening and a query that lists a column twice, copied by position.
const forms::EntryTable kResultsLike{
    .className = u"Frm_ResultsLike"_s,
    .caption = u"Results"_s,
    .size = {6000, 5000},
    .controls = {
        {.name = u"Text1"_s, .kind = ui::Kind::TextBox, .box = {120, 120, 1500, 375}},
        {.name = u"Text2"_s, .kind = ui::Kind::TextBox, .box = {1800, 120, 1500, 375}},
        {.name = u"DTPicker1"_s, .kind = ui::Kind::DatePicker, .box = {3480, 120, 1500, 375}},
        {.name = u"Text3"_s, .kind = ui::Kind::TextBox, .box = {120, 600, 1500, 375}},
        {.name = u"DataGrid1"_s, .kind = ui::Kind::Grid, .box = {120, 1100, 5700, 2800}},
        {.name = u"Command1"_s, .kind = ui::Kind::Button, .caption = u"Increase"_s, .box = {1200, 4200, 1215, 495}},
        {.name = u"Command2"_s, .kind = ui::Kind::Button, .caption = u"Remove"_s, .box = {2600, 4200, 1215, 495}},
        {.name = u"Command3"_s, .kind = ui::Kind::Button, .caption = u"Exit"_s, .box = {4000, 4200, 1215, 495}},
    },
    .kind = &results::recordKind(),
    .fields = {{u"Text1"_s, u"Xue"_s, true},
               {u"Text2"_s, u"tName"_s, true},
               {u"DTPicker1"_s, u"Semester"_s, false},
               {u"Text3"_s, u"ExaminationTime"_s, true}},
    .gridQuery = store::Select{.table = u"Results_Table"_s,
                               .columns = {u"Xue"_s, u"tName"_s, u"Semester"_s, u"ExaminationTime"_s, u"ExaminationTime"_s},
                               .order = u"Xue"_s},
    .gridCopy = {{u"Text1"_s, {}, 0}, {u"Text2"_s, {}, 1}, {u"DTPicker1"_s, {}, 2}, {u"Text3"_s, {}, 4}},
    .messages = {.addRequired = u"required"_s, .duplicate = u"duplicate"_s, .removeRequired = u"remove required"_s},
    .removeEnabledAtOpening = true,
    // Like a window whose combo boxes are emptied after a required-field message.
    .emptiedAfterRequired = {u"Text3"_s},
};

struct ResultsLike : forms::EntryForm {
    ResultsLike()
        : forms::EntryForm(kResultsLike, nullptr)
    {
    }
};

} // namespace

void EntryFormTest::requiredRefusedEmpties_data()
{
    QTest::addColumn<bool>("removing");
    QTest::newRow("add") << false;
    QTest::newRow("remove") << true;
}

// A window may empty fields after either required-field message; the others keep their texts.
void EntryFormTest::requiredRefusedEmpties()
{
    QFETCH(bool, removing);
    testing::TestDatabase db;
    ResultsLike window;
    ui::setTextOf(window.control(u"Text1"_s), u"S1"_s);
    ui::setTextOf(window.control(u"Text3"_s), u"June"_s);
    testing::ScriptedMessages messages;
    window.control<QPushButton>(removing ? u"Command2"_s : u"Command1"_s)->click();
    QCOMPARE(messages.texts(), QStringList{removing ? u"remove required"_s : u"required"_s});
    QCOMPARE(ui::textOf(window.control(u"Text1"_s)), u"S1"_s);
    QCOMPARE(ui::textOf(window.control(u"Text3"_s)), QString());
    QCOMPARE(db.rows(u"select count(*) from Results_Table"_s), (QList<QStringList>{{u"0"_s}}));
}

void EntryFormTest::asTypedKeyWindow()
{
    testing::TestDatabase db;
    ResultsLike window;
    QVERIFY(window.control<QPushButton>(u"Command2"_s)->isEnabled());
    QVERIFY(window.control<QPushButton>(u"Command1"_s)->isEnabled());
    window.control<ui::DatePicker>(u"DTPicker1"_s)->setDate({2009, 2, 28});
    testing::ScriptedMessages messages;
    const auto add = [&](const QString &xue) {
        ui::setTextOf(window.control(u"Text1"_s), xue);
        ui::setTextOf(window.control(u"Text2"_s), u"Li"_s);
        ui::setTextOf(window.control(u"Text3"_s), u"June"_s);
        window.control<QPushButton>(u"Command1"_s)->click();
    };
    add(u"S1"_s);
    add(u"S1 "_s); // another text as typed
    add(u"s1"_s);  // the database ignores letter case
    add(u"S1"_s);
    QCOMPARE(messages.texts(), (QStringList{u"AddSuccess!"_s, u"AddSuccess!"_s, u"duplicate"_s, u"duplicate"_s}));
    QCOMPARE(db.rows(u"select Xue, Semester, TypeDiscipline is null from Results_Table order by "_s + store::sql::rowId()),
             (QList<QStringList>{{u"S1"_s, u"2009-02-28"_s, u"1"_s}, {u"S1 "_s, u"2009-02-28"_s, u"1"_s}}));

    window.control<ui::DatePicker>(u"DTPicker1"_s)->setDate({2011, 1, 1});
    auto *grid = window.control<ui::Grid>(u"DataGrid1"_s);
    QCOMPARE(grid->columns().count(u"ExaminationTime"_s), 2);
    grid->clickRow(1);
    QCOMPARE(ui::textOf(window.control(u"Text1"_s)), u"S1 "_s);
    QCOMPARE(ui::textOf(window.control(u"Text3"_s)), u"June"_s);
    QCOMPARE(ui::textOf(window.control(u"DTPicker1"_s)), u"2011-01-01"_s);
}

VELMORA_TEST(EntryFormTest)
#include "EntryFormTest.moc"
