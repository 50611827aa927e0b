// A record kind registered at run time, with no edit anywhere else in the program: it gets
// its tables and indexes on both engines, its menu with its permissions, its report command,
// sample rows, and CSV export and import under its entry rules.

#include "Exchange.h"
#include "SampleData.h"
#include "reports/Dat_Main.h"
#include "reports/KindWindows.h"
#include "shell/EveryWindow.h"
#include "shell/Frm_Main.h"
#include "shell/MenuCommands.h"
#include "shell/RecordWindows.h"
#include "store/Indexes.h"
#include "store/Kinds.h"
#include "store/Schema.h"
#include "store/ServerSchema.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Describes a club record kind with its windows and report, registers them at run time, and
// follows them through the schema, the menus, the sample rows and the CSV exchange. The three
// descriptions are function-local statics that refer to one another by address, so each call must
// return the same object. Registration happens once, before the first test, and the later tests
// only read what it led to. The column rules given here decide which messages the faulty CSV file
// must produce.
const store::RecordKind &clubs()
{
    using store::ColumnType;
    static const store::RecordKind kind{
        .table = u"Club_Table"_s,
        .indexStem = u"Club"_s,
        .columns = {
            {.name = u"ClubName"_s, .required = true},
            {.name = u"Founded"_s, .type = ColumnType::Date},
            {.name = u"Dues"_s, .type = ColumnType::Score},
            {.name = u"Pastime"_s, .choices = {u"Sport"_s, u"Music"_s}, .required = true},
            {.name = u"Remarks"_s, .remarksBlank = true},
        },
        .key = {u"ClubName"_s},
        .queried = {u"ClubName"_s, u"Founded"_s, u"Pastime"_s},
        .sampleRow = [](int i) -> QVariantList {
            // Values stand in the order of the columns. For i = 3 the row is Club 3, 2001-01-04,
            // 13, Sport and a single blank. The remainder by 28 keeps the day between 01 and 28,
            // so the date is valid for any i from 0 up; only the name and the dues keep growing.
            return {u"Club %1"_s.arg(i), u"2001-01-%1"_s.arg(i % 28 + 1, 2, 10, QChar(u'0')), 10 + i,
                    i % 2 ? u"Sport"_s : u"Music"_s, u" "_s};
        },
    };
    return kind;
}

ui::WindowFactory clubWindow(const QString &className)
{
    // The name is captured by value because the factory is called later, when the reference passed
    // in may no longer be valid.
    return [className](QWidget *parent) -> std::unique_ptr<ui::Window> {
        return std::make_unique<ui::Window>(className, u"Clubs"_s, QSize(3000, 2000), parent);
    };
}

// The layout holds no SQL; it ends with the address of the kind, which is where the report's
// statement gets its table.
const reports::ReportLayout &clubReport()
{
    using namespace reports::layout;
    static const reports::ReportLayout layout{
        u"Dat_Club"_s, u"Club statements"_s, {8000, 5000}, 0,
        {600, {title(u"Label1"_s, 3000, 1440, 567, u"Clubs"_s)}},
        {360, {label(u"Label2"_s, 0, 1290, u"ClubName:"_s)}},
        {240, {field(u"txtClubName"_s, 0, u"ClubName"_s)}},
        emptyFooter(), emptyFooter(), &clubs()};
    return layout;
}

// The flag after a command's window marks it as closed to accounts without full permissions: the
// increase and statistics commands have it, the find command does not. The find command also
// carries a shortcut.
const reports::KindWindows &clubWindows()
{
    static const reports::KindWindows windows{
        .kind = &clubs(),
        .menu = u"Mun_Club"_s,
        .menuCaption = u"Club Management(&K)"_s,
        .commands = {
            {u"Mun_AddClub"_s, u"Club increase(&W)"_s, clubWindow(u"Frm_AddClub"_s), true},
            {u"Mun_FindClub"_s, u"Club for(&Y)"_s, clubWindow(u"Frm_FindClub"_s), false, u"Ctrl+K"_s},
        },
        .statistics = {u"Mun_ClubCount"_s, u"Statistics clubs Print(&K)"_s, clubWindow(u"Frm_CountClub"_s), true},
        .report = &clubReport(),
    };
    return windows;
}

// Keeps the order of the menu, so a comparison with its result checks the places of the commands
// as well as their names.
QStringList actionNames(const QMenu *menu)
{
    QStringList names;
    for (const QAction *action : menu->actions())
        names << action->objectName();
    return names;
}

} // namespace

class AddedKindTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Before anything reads the list of kinds (the indexes are built once).
    void initTestCase()
    {
        // The list keeps this very object, not a copy, as the address comparison in the next test
        // shows; a kind added here must therefore outlive every use of the list.
        store::kinds::add(clubs());
        addRecordWindows(clubWindows());
    }

    void itsTablesAndIndexesOnBothEngines()
    {
        const auto count = [](const QStringList &statements, const QString &pattern) {
            return statements.filter(QRegularExpression(pattern)).size();
        };
        const QStringList file = store::schema::statements();
        // The pattern is anchored at both ends and fixes the order of the columns, while the open
        // parts let each engine choose its own types.
        QCOMPARE(count(file, u"^CREATE TABLE Club_Table \\(ClubName .*, Founded .*, Dues .*, Pastime .*, Remarks .*\\)$"_s), 1);
        const QStringList server = store::schema::serverStatements();
        QCOMPARE(count(server, u"^CREATE TABLE Club_Table \\(ClubName .*, Founded .*, Dues .*, Pastime .*, Remarks .*\\)$"_s), 1);
        QCOMPARE(count(server, u"^CREATE UNIQUE INDEX \\w+ ON Club_Table "_s), 1);
        // Its key, and each column its query windows compare, have indexes; its texts a search table.
        QStringList indexed;
        // The prefix comes from the kind's indexStem, not from its table name.
        for (const store::SchemaObject &object : store::indexes()) {
            if (object.name.startsWith(u"Club_"_s))
                indexed << object.name;
        }
        // ClubName is queried too, but as the whole key it is looked for under Club_key; the other
        // two queried columns are looked for under the stem and their own name.
        for (const QString &name : {u"Club_key"_s, u"Club_Founded"_s, u"Club_Pastime"_s})
            QVERIFY2(indexed.contains(name), qPrintable(indexed.join(u", "_s)));
        QVERIFY(store::searchTableOf(u"Club_Table"_s));
        // A database made now holds them.
        testing::TestDatabase db;
        QCOMPARE(db.rows(u"select count(*) from Club_Table"_s)[0][0], u"0"_s);
        // The record kinds keep their places before it.
        QCOMPARE(store::kinds::records().size(), 6);
        // Compares addresses, so an equal copy would fail.
        QCOMPARE(store::kinds::records().last(), &clubs());
    }

    void itsMenuAndPermissions()
    {
        testing::TestDatabase db;
        testing::ScriptedMessages messages;
        Frm_Main main;
        QStringList topLevel;
        for (const QAction *action : main.menuBar()->actions())
            topLevel << action->objectName();
        // Menus before Mun_JiaoF are cut off; the club menu must come right after it and before
        // Mun_Count.
        QCOMPARE(topLevel.mid(topLevel.indexOf(u"Mun_JiaoF"_s)),
                 (QStringList{u"Mun_JiaoF"_s, u"Mun_Club"_s, u"Mun_Count"_s, u"Mun_Hlep"_s}));
        QCOMPARE(actionNames(main.menu(u"Mun_Club"_s)), (QStringList{u"Mun_AddClub"_s, u"Mun_FindClub"_s}));
        QCOMPARE(main.command(u"Mun_FindClub"_s)->shortcut(), QKeySequence(u"Ctrl+K"_s));
        // The statistics command goes to the end of the shared Mun_Count menu, which is why the
        // club menu above lists only two commands.
        QCOMPARE(actionNames(main.menu(u"Mun_Count"_s)).last(), u"Mun_ClubCount"_s);
        main.applyPermissions(false);
        QVERIFY(!main.command(u"Mun_AddClub"_s)->isEnabled());
        QVERIFY(!main.command(u"Mun_ClubCount"_s)->isEnabled());
        QVERIFY(main.command(u"Mun_FindClub"_s)->isEnabled());
        QStringList windows;
        // The statistics window must be listed as well, although its command sits outside the club
        // menu.
        for (const NamedWindow &window : everyWindow())
            windows << window.className;
        for (const QString &name : {u"Frm_AddClub"_s, u"Frm_FindClub"_s, u"Frm_CountClub"_s})
            QVERIFY2(windows.contains(name), qPrintable(name));
        QCOMPARE(reports::Dat_Main::instance().command(clubReport()).statement().statement().sql, u"select * from Club_Table"_s);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(u" | "_s)));
    }

    void itsSampleRowsAndCsv()
    {
        VELMORA_FILE_ONLY("velmora-admin's CSV exchange works on a database file");
        QTemporaryDir dir;
        testing::TestDatabase source;
        // The call names no database: the rows land in the test database made just before it.
        QVERIFY(fillSampleData(5));
        QCOMPARE(source.rows(u"select count(*) from Club_Table"_s)[0][0], u"5"_s);
        // Only i = 3 gives the fourth of January among five rows, and its dues are 10 + 3.
        QCOMPARE(source.rows(u"select ClubName, Dues from Club_Table where Founded = '2001-01-04'"_s),
                 (QList<QStringList>{{u"Club 3"_s, u"13"_s}}));
        const QString csv = dir.filePath(u"clubs.csv"_s);
        QVERIFY(exportTable(u"Club_Table"_s, csv));
        // Read before the second test database is made, because from then on the import, which
        // names no database either, writes to that one.
        const QList<QStringList> before = source.rows(u"select * from Club_Table order by rowid"_s);

        testing::TestDatabase target;
        QString badRows;
        const auto imported = importTable(u"Club_Table"_s, csv, {}, badRows);
        QVERIFY2(imported, qPrintable(imported ? QString() : imported.reason()));
        // Compares every column as text in row order, so the single blank in Remarks must survive
        // the trip through the file.
        QCOMPARE(target.rows(u"select * from Club_Table order by rowid"_s), before);

        // Its rules: a required column blank, a date of no calendar, a score no number, a key
        // repeated as its duplicate rule compares it; nothing is written.
        const QString bad = dir.filePath(u"bad.csv"_s);
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ClubName,Founded,Dues,Pastime,Remarks\n"
                   "  ,2001-01-01,1,Sport,\n"
                   "Chess,2001-02-30,1,Sport,\n"
                   "Choir,2001-01-01,many,Music,\n"
                   "Darts,2001-01-01,1,,\n"
                   " club 0 ,2001-01-01,1,Sport,\n");
        // Closing writes out what QFile still buffers; the import opens the file by its path and
        // could otherwise find it incomplete.
        file.close();
        QVERIFY(!importTable(u"Club_Table"_s, bad, {}, badRows));
        // Each message starts with the line number, right-aligned in six places, then a tab.
        for (const QString &line : {u"     2\tClubName is required"_s, u"     3\tFounded \"2001-02-30\" is not a calendar date"_s,
                                    u"     4\tDues \"many\" is not a number"_s, u"     5\tPastime is required"_s,
                                    u"     6\tClubName \" club 0 \" is already held"_s})
            QVERIFY2(badRows.contains(line), qPrintable(line + u"\n---\n"_s + badRows));
        QCOMPARE(target.rows(u"select count(*) from Club_Table"_s)[0][0], u"5"_s);
    }
};

VELMORA_TEST(AddedKindTest)
#include "AddedKindTest.moc"
