// A "contains" narrowed by the search table selects exactly the rows the plain statement
// selects, on one file, after inserts, corrections and removals, in the current form and in the
// older one a file not yet upgraded holds; and a file without the search table (or with one of
// its triggers gone) is queried the plain way. On a server, a "contains" read through its trigram
// index selects the rows a plain scan of the folded texts selects, on a database of a UTF-8
// locale and on one of the C locale alike.
#include "forms/QueryBuilder.h"
#include "store/Connection.h"
#include "store/Indexes.h"
#include "store/ServerSchema.h"
#include "store/Module1.h"
#include "students/Frm_FindDangA.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/Controls.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using forms::query::Condition;
using forms::query::Join;
using forms::query::Operator;

namespace {

// The columns both statements select. They are also the ones addStudents() fills, so a difference
// in any of them shows in the comparison.
const QStringList kListed{u"Xue"_s, u"tName"_s, u"Origin"_s, u"Tel"_s, u"DateBirth"_s};

// Names and places that try the edges: letter case in and beyond ASCII, Chinese, quotes, the
// search language's operators, blanks, empty and missing values.
void addStudents(testing::TestDatabase &db)
{
    const QList<QVariantList> students{
        {u"S1"_s, u"Ada Arden"_s, u"North Town"_s, u"555-0101"_s, u"1990-03-01"_s},
        {u"S2"_s, u"ADA ARDEN"_s, u"north town"_s, u"555-0102"_s, u"1990-03-02"_s},
        {u"S3"_s, u"Émile Éclair"_s, u"Île Verte"_s, u"555-0103"_s, u"1991-12-31"_s},
        {u"S4"_s, u"émile éclair"_s, u"île verte"_s, u"555 0104"_s, QVariant()},
        {u"S5"_s, u"张三丰"_s, u"北京市海淀区"_s, u"010-1234"_s, u"2000-02-29"_s},
        {u"S6"_s, u"O\"Neil \"Jr\""_s, u"Town OR Village"_s, u"*555*"_s, u"1985-01-01"_s},
        {u"S7"_s, u"  Bo  Brisk  "_s, u""_s, QVariant(), u"1985-01-02"_s},
        {u"S8"_s, QVariant(), QVariant(), u""_s, QVariant()},
        {u"S9"_s, u"Cai NEAR(Calder)"_s, u"Town-7"_s, u"555-0109"_s, u"1999-09-09"_s},
        // Each trigram of "Abcd" and of "Town 7" in the column, but not the texts themselves.
        {u"S11"_s, u"Abc Bcd"_s, u"Town 17 own 7 Tow"_s, u"555-0111"_s, u"1999-09-10"_s},
        {u"S12"_s, u"Ōtomo 𝄞𝄞𝄞 Straße"_s, u"ÅRHUS"_s, u"555-0112"_s, u"1999-09-11"_s},
    };
    for (const QVariantList &row : students)
        db.exec(u"insert into Student_records (Xue, tName, Origin, Tel, DateBirth) values (?, ?, ?, ?, ?)"_s, row);
}

QList<QStringList> rowsOf(testing::TestDatabase &db, const store::Statement &statement)
{
    // A fixed order makes the two lists comparable, as SQLite may return the rows differently when
    // it goes through the search table. The clause is simply appended, so the statement must not
    // end in an order of its own.
    return db.rows(statement.sql + u" order by rowid"_s, statement.values);
}

const store::SearchTable &studentSearch()
{
    const store::SearchTable *search = store::searchTableOf(u"Student_records"_s);
    Q_ASSERT(search);
    return *search;
}

// Names in several scripts and letter cases, and texts that a LIKE pattern would read as more
// than characters. Each row's key is its place in this list.
const QStringList kFoldedNames{
    u"Ärztin Müller"_s, u"ärztin"_s, u"ARZT"_s, u"Straße"_s, u"STRASSE"_s, u"İstanbul"_s, u"ISTANBUL"_s,
    u"istanbul"_s, u"ΣΊΣΥΦΟΣ"_s, u"σίσυφος"_s, u"ДМИТРИЙ"_s, u"Дмитрий"_s, u"50% off"_s, u"a_b"_s, u"a\\b"_s,
    u"axb"_s, u"O'Neil \"Jr\""_s, u"张三丰"_s, u""_s, u"Long "_s + QString(300, u'x') + u" Needle"_s};

// A server database of its own with the six tables, in LOCALE, made current while it lives.
class LocaleDatabase {
public:
    explicit LocaleDatabase(const QString &locale)
    {
        // A name of its own each time: the office's roles the tables come with are named after it.
        static int counter = 0;
        m_name = u"velmora_fold_%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(++counter);
        runShared(u"CREATE DATABASE %1 TEMPLATE template0 LOCALE '%2' ENCODING 'UTF8'"_s.arg(m_name, locale));
        store::ServerSettings own = *testing::testServer();
        own.name = m_name;
        store::useServer(own);
        store::Connection connection;
        QSqlDatabase db = connection.database();
        if (const auto created = store::schema::createServerTables(db, u"admin"_s, u"secret"_s); !created)
            qFatal("could not create the tables: %s", qPrintable(created.reason()));
    }
    ~LocaleDatabase()
    {
        runShared(u"DROP DATABASE %1 WITH (FORCE)"_s.arg(m_name));
        store::useFile();
    }

private:
    static void runShared(const QString &sql)
    {
        store::useServer(*testing::testServer());
        store::Connection connection;
        QSqlQuery query(connection.database());
        if (!query.exec(sql))
            qFatal("the test server refused %s: %s", qPrintable(sql), qPrintable(store::reasonOf(query.lastError())));
    }
    QString m_name;
};

// The keys of the rows STATEMENT selects, in order; the table scan is ruled out while it runs,
// so the trigram index serves it.
QStringList keysThroughIndex(const store::Statement &statement)
{
    store::Connection connection;
    QSqlQuery query(connection.database());
    QStringList keys;
    if (!query.exec(u"SET enable_seqscan = off"_s))
        return {store::reasonOf(query.lastError())};
    if (const auto ran = store::run(query, {u"select Xue from ("_s + statement.sql + u") as found order by Xue"_s,
                                            statement.values});
        !ran)
        keys << ran.reason();
    while (query.next())
        keys << query.value(0).toString();
    query.finish();
    query.exec(u"RESET enable_seqscan"_s);
    return keys;
}

// The keys of the rows whose tName holds VALUE, by a plain scan: both texts folded to small
// letters and searched for bytewise.
QStringList keysByPlainScan(const QString &value)
{
    store::Connection connection;
    QSqlQuery query(connection.database());
    QStringList keys;
    if (const auto ran = store::run(
            query, {u"select Xue from Student_records where tName <> '' and "
                    "strpos(lower(tName COLLATE velmora_nocase) COLLATE \"C\", "
                    "lower(CAST(? AS text) COLLATE velmora_nocase) COLLATE \"C\") > 0 order by Xue"_s,
                    {value}});
        !ran)
        keys << ran.reason();
    while (query.next())
        keys << query.value(0).toString();
    return keys;
}

void addFoldedNames()
{
    store::Connection connection;
    for (int i = 0; i < kFoldedNames.size(); ++i) {
        const auto added = connection.execute(
            {u"insert into Student_records (Xue, tName) values (?, ?)"_s,
             {u"F%1"_s.arg(i, 2, 10, QChar(u'0')), kFoldedNames[i]}});
        QVERIFY2(added, qPrintable(added ? QString() : added.reason()));
    }
    QVERIFY(connection.execute({u"insert into Student_records (Xue) values ('F99')"_s, {}}));
}
// Puts in place of the current search tables and triggers those of the form before
// (store::olderSearchObjects()), filled from the rows as an older init left them.
void makeSearchTablesOlder(testing::TestDatabase &db)
{
    for (const store::SchemaObject &object : store::indexes()) {
        if (object.type != u"index"_s && object.name.contains(u"_search"_s))
            db.exec(u"drop %1 %2"_s.arg(object.type, object.name));
    }
    for (const store::SchemaObject &object : store::olderSearchObjects()) {
        db.exec(object.sql);
        if (!object.fill.isEmpty())
            db.exec(object.fill);
    }
}

enum class Form { Current, Older };

} // namespace

class ContainsSearchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameRowsAsThePlainStatement_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("rows");
        QTest::newRow("letter case") << u"tName"_s << u"ada arden"_s << 2;
        QTest::newRow("three characters, one trigram") << u"tName"_s << u"ARD"_s << 2;
        QTest::newRow("every trigram, not the text") << u"tName"_s << u"Abcd"_s << 0;
        QTest::newRow("every trigram of a longer text, apart") << u"Origin"_s << u"Town 7"_s << 0;
        QTest::newRow("the text, trigrams apart in another row") << u"Origin"_s << u"own 7"_s << 1;
        QTest::newRow("held by another column only") << u"Origin"_s << u"Arden"_s << 0;
        QTest::newRow("beyond the basic plane") << u"tName"_s << u"𝄞𝄞"_s << 1;
        QTest::newRow("beyond the basic plane, trigram") << u"tName"_s << u"o 𝄞𝄞𝄞 S"_s << 1;
        QTest::newRow("sharp s and macron") << u"tName"_s << u"Straße"_s << 1;
        QTest::newRow("ring above, capitals as typed") << u"Origin"_s << u"ÅRH"_s << 1;
        QTest::newRow("ring above, small letters not folded") << u"Origin"_s << u"århus"_s << 0;
        QTest::newRow("a repeated trigram") << u"tName"_s << u"𝄞𝄞𝄞𝄞"_s << 0;
        QTest::newRow("a quote inside three characters") << u"tName"_s << u"O\"N"_s << 1;
        QTest::newRow("only quotes") << u"tName"_s << u"\"\"\""_s << 0;
        QTest::newRow("a long text") << u"Origin"_s << QString(400, u'w') << 0;
        QStringList numbers;
        for (int i = 0; i < 400; ++i)
            numbers << QString::number(i);
        QTest::newRow("a long text of many trigrams") << u"Tel"_s << numbers.join(u' ') << 0;
        QTest::newRow("inside a word") << u"tName"_s << u"rde"_s << 2;
        QTest::newRow("accented capitals are not folded") << u"tName"_s << u"Émile"_s << 1;
        QTest::newRow("accented small letters") << u"tName"_s << u"éclair"_s << 1;
        QTest::newRow("Chinese, three characters") << u"tName"_s << u"张三丰"_s << 1;
        QTest::newRow("Chinese, inside") << u"Origin"_s << u"海淀"_s << 1;
        QTest::newRow("two characters, not narrowed") << u"Origin"_s << u"Vi"_s << 1;
        QTest::newRow("one character") << u"Tel"_s << u"*"_s << 1;
        QTest::newRow("double quotes") << u"tName"_s << u"\"Jr\""_s << 1;
        QTest::newRow("a lone double quote and more") << u"tName"_s << u"O\"Ne"_s << 1;
        QTest::newRow("OR is a word") << u"Origin"_s << u"Town OR"_s << 1;
        QTest::newRow("NEAR( is text") << u"tName"_s << u"NEAR(Cal"_s << 1;
        QTest::newRow("star is text") << u"Tel"_s << u"*555"_s << 1;
        QTest::newRow("hyphen") << u"Origin"_s << u"Town-7"_s << 1;
        QTest::newRow("blanks inside") << u"tName"_s << u"Bo  Brisk"_s << 1;
        QTest::newRow("a blank at the start") << u"Tel"_s << u" 0104"_s << 1;
        QTest::newRow("no row") << u"tName"_s << u"Nobody Here"_s << 0;
        QTest::newRow("a date column") << u"DateBirth"_s << u"1990-03"_s << 2;
        QTest::newRow("a leap day") << u"DateBirth"_s << u"-02-29"_s << 1;
        QTest::newRow("the whole text") << u"Origin"_s << u"north town"_s << 2;
        QTest::newRow("longer than any text") << u"Origin"_s << u"North Town and far beyond"_s << 0;
    }
    // Each case in both forms: the search table that the query window would find on the file.
    // A date column is in the older form's search table only (no window offers a contains on
    // one); in the current form it is read the plain way.
    void sameRowsAsThePlainStatement()
    {
        VELMORA_FILE_ONLY("a file's search tables");
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(int, rows);
        for (const Form form : {Form::Current, Form::Older}) {
            testing::TestDatabase db;
            addStudents(db);
            if (form == Form::Older)
                makeSearchTablesOlder(db);
            const store::Connection connection;
            const store::SearchTable *search = store::usableSearchTable(connection.database(), u"Student_records"_s);
            QVERIFY(search);
            QCOMPARE(search->positions, form == Form::Older);
            const QList<Condition> conditions{Condition{column, Operator::Contains, value}};
            const auto plain = forms::query::category(u"Student_records"_s, {}, kListed, conditions);
            const auto narrowed =
                forms::query::category(u"Student_records"_s, {}, kListed, conditions, Join::And, search);
            QVERIFY(plain && narrowed);
            QCOMPARE(narrowed->where.tests.first().narrowedBy != nullptr,
                     store::narrows(value) && search->columns.contains(column));
            const QList<QStringList> expected = rowsOf(db, plain->statement());
            QCOMPARE(expected.size(), rows);
            QCOMPARE(rowsOf(db, narrowed->statement()), expected);
        }
    }

    // The search table may offer rows that do not hold the text, never miss one that does: each
    // row holding every trigram of the text in the column is offered.
    void offersEveryRowThatHoldsTheText()
    {
        VELMORA_FILE_ONLY("a file's search tables");
        testing::TestDatabase db;
        addStudents(db);
        const store::SearchTable &search = studentSearch();
        const auto offered = [&](const QString &column, const QString &value) {
            return db.rows(u"select Xue from Student_records where "_s + store::narrowing(search, column) + u" order by rowid"_s,
                           {store::matchOf(search, value)});
        };
        QCOMPARE(offered(u"Origin"_s, u"Town 7"_s), (QList<QStringList>{{u"S11"_s}}));
        QCOMPARE(offered(u"tName"_s, u"Abcd"_s), (QList<QStringList>{{u"S11"_s}}));
        QCOMPARE(offered(u"Origin"_s, u"TOWN"_s),
                 (QList<QStringList>{{u"S1"_s}, {u"S2"_s}, {u"S6"_s}, {u"S9"_s}, {u"S11"_s}}));
        QCOMPARE(offered(u"Origin"_s, u"Arden"_s), QList<QStringList>());
    }

    // Corrections and removals reach the search table through its triggers: after them both
    // statements still agree, for two conditions joined either way.
    void sameRowsAfterWrites_data()
    {
        QTest::addColumn<int>("join");
        QTest::newRow("and") << int(Join::And);
        QTest::newRow("or") << int(Join::Or);
    }
    void sameRowsAfterWrites()
    {
        VELMORA_FILE_ONLY("a file's search tables");
        QFETCH(int, join);
        testing::TestDatabase db;
        addStudents(db);
        db.exec(u"update Student_records set tName = 'Ada Moved', Origin = 'South Town' where Xue = 'S1'"_s);
        db.exec(u"delete from Student_records where Xue = 'S2'"_s);
        db.exec(u"update Student_records set Origin = 'North Town' where Xue = 'S8'"_s);
        db.exec(u"insert into Student_records (Xue, tName, Origin) values ('S10', 'Ada Again', 'NORTH TOWN')"_s);
        db.exec(u"insert into Student_search (Student_search, rank) values ('integrity-check', 1)"_s);
        for (const auto &[first, second] : std::initializer_list<std::pair<QString, QString>>{
                 {u"Ada"_s, u"North"_s}, {u"arden"_s, u"town"_s}, {u"Moved"_s, u"South Town"_s}, {u"Ad"_s, u"th T"_s}}) {
            const QList<Condition> conditions{Condition{u"tName"_s, Operator::Contains, first},
                                              Condition{u"Origin"_s, Operator::Contains, second}};
            const auto plain = forms::query::category(u"Student_records"_s, {}, kListed, conditions, Join(join));
            const auto narrowed = forms::query::category(u"Student_records"_s, {}, kListed, conditions, Join(join),
                                                         &studentSearch());
            QVERIFY(plain && narrowed);
            QCOMPARE(rowsOf(db, narrowed->statement()), rowsOf(db, plain->statement()));
        }
    }

    // The query window narrows where the file holds the search table whole, and reads the plain
    // way where it does not (a file made before it, or one that lost a trigger), with the same rows.
    void windowUsesTheSearchTableOnlyWhereWhole_data()
    {
        QTest::addColumn<QString>("removed");
        QTest::addColumn<bool>("narrowed");
        QTest::newRow("whole") << QString() << true;
        QTest::newRow("no search table") << u"drop table Student_search"_s << false;
        QTest::newRow("a trigger gone") << u"drop trigger Student_search_update"_s << false;
    }
    void windowUsesTheSearchTableOnlyWhereWhole()
    {
        VELMORA_FILE_ONLY("a file's search tables");
        QFETCH(QString, removed);
        QFETCH(bool, narrowed);
        testing::TestDatabase db;
        addStudents(db);
        if (!removed.isEmpty())
            db.exec(removed);
        if (!narrowed)
            db.exec(u"drop trigger if exists Student_search_insert"_s); // writes still work without the table
        db.exec(u"insert into Student_records (Xue, tName, Origin) values ('S10', 'Ada Again', 'NORTH TOWN')"_s);
        testing::ScriptedMessages messages;
        testing::ModalRecorder modals;
        Module1::LastQuery = {};
        Frm_FindDangA window;
        window.findChild<QRadioButton *>(u"Option1"_s)->setChecked(true);
        ui::setTextOf(window.control(u"Combo1"_s), u"Origin"_s);
        ui::setTextOf(window.control(u"Combo2"_s), u"like"_s);
        ui::setTextOf(window.control(u"Text1"_s), u"north TOWN"_s);
        window.control<QPushButton>(u"Command1"_s)->click();
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY(Module1::LastQuery.select());
        QCOMPARE(Module1::LastQuery.select()->where.tests.first().narrowedBy != nullptr, narrowed);
        const store::Statement accepted = Module1::LastQuery.statement();
        QCOMPARE(db.rows(u"select Xue from ("_s + accepted.sql + u") order by Xue"_s, accepted.values),
                 (QList<QStringList>{{u"S1"_s}, {u"S10"_s}, {u"S2"_s}}));
    }

    // Letter case is ignored by the case-blind collation's own rules whatever the database's
    // locale, and the value is only characters: a pattern's %, _ and \\ find themselves.
    void serverFoldsOnEveryLocale_data()
    {
        QTest::addColumn<QString>("locale"); // empty: the tests' own database (C.UTF-8)
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("rows");
        const QList<std::tuple<const char *, QString, int>> cases{
            {"capitals beyond ASCII", u"ÄRZTIN"_s, 2},
            {"small letters", u"ärztin"_s, 2},
            {"a is not ä", u"ARZT"_s, 1},
            {"sharp s", u"straße"_s, 1},
            {"capital sharp s", u"STRAẞE"_s, 1},
            {"double s", u"ss"_s, 1},
            {"dotted capital I", u"İ"_s, 1},
            {"dotless i", u"ISTANBUL"_s, 2},
            {"Greek final sigma", u"ΣΊΣΥΦΟΣ"_s, 2},
            {"Cyrillic", u"дмитрий"_s, 2},
            {"percent", u"%"_s, 1},
            {"underscore", u"_"_s, 1},
            {"backslash", u"\\"_s, 1},
            {"underscore inside", u"A_B"_s, 1},
            {"quotes", u"'Neil \"J"_s, 1},
            {"two characters", u"张三"_s, 1},
            {"one character", u"x"_s, 2},
            {"long", QString(200, u'X') + u" nee"_s, 1},
            {"longer than any", u"Long "_s + QString(301, u'x'), 0},
        };
        for (const QString &locale : {QString(), u"C"_s}) {
            for (const auto &[name, value, rows] : cases)
                QTest::addRow("%s, %s", locale.isEmpty() ? "UTF-8" : "C", name) << locale << value << rows;
        }
    }
    void serverFoldsOnEveryLocale()
    {
        if (!testing::onTestServer())
            QSKIP("a server's trigram indexes");
        QFETCH(QString, locale);
        QFETCH(QString, value);
        QFETCH(int, rows);
        std::optional<testing::TestDatabase> shared;
        std::optional<LocaleDatabase> own;
        if (locale.isEmpty())
            shared.emplace();
        else
            own.emplace(locale);
        addFoldedNames();
        const auto select = forms::query::category(u"Student_records"_s, {}, kListed,
                                                   {Condition{u"tName"_s, Operator::Contains, value}});
        QVERIFY(select);
        const QStringList expected = keysByPlainScan(value);
        QCOMPARE(expected.size(), rows);
        QCOMPARE(keysThroughIndex(select->statement()), expected);
    }
};

VELMORA_TEST(ContainsSearchTest)
#include "ContainsSearchTest.moc"
