// velmora-admin check on sound and faulty files, and upgrade of a file an older init made.

#include "store/History.h"
#include "AdminRun.h"
#include "store/Dialect.h"
#include "store/Indexes.h"
#include "store/Kinds.h"
#include "store/Query.h"
#include "store/Schema.h"
#include "store/SqliteFile.h"
#include "store/StartupCheck.h"
#include "store/StoredSchema.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using testing::admin;
using testing::Run;

class CheckTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // On a server run these hold nothing new: they work on files (ServerToolTest covers the server).
    void init() { VELMORA_FILE_ONLY("velmora-admin on a database file"); }
    void aSoundFileIsWell();
    void aPlantedFaultIsFound_data();
    void aPlantedFaultIsFound();
    void upgradeAddsWhatAnOlderFileLacksAndNothingElse();
    void upgradeRefusesAFileWhoseKeysTwoRowsHold();
    void upgradeBeginsTheHistoryOfAVersion5File();
    void upgradeRebuildsTheOlderSearchTables();
};

namespace {

// Makes DB a file of schema version 4: its keys held by plain indexes (the trimmed key where the
// kind trims), none unique.
void makeVersion4(testing::TestDatabase &db)
{
    for (const store::RecordKind *kind : store::kinds::all()) {
        // Without its unique index the table accepts two rows of one key, which the caller relies
        // on when it plants such pairs.
        db.exec(u"drop index %1_keyUnique"_s.arg(kind->indexStem));
        // A kind that trims gets a plain index such as Class_keyTrimmed, built from the same terms
        // as its duplicate test; a kind compared as typed gets nothing in place of the dropped
        // one. The upgrade has to remove these plain indexes again.
        if (kind->duplicateTest == store::KeyMatch::Trimmed)
            db.exec(store::fileDialect().indexSql({.name = kind->indexStem + u"_keyTrimmed"_s, .table = kind->table,
                                                   .terms = store::duplicateTestTerms(*kind)}));
    }
    // SQLite keeps this number in the file header for the application's own use; it is what marks
    // the file as an older one.
    db.exec(u"PRAGMA user_version = 4"_s);
}

} // namespace

void CheckTest::aSoundFileIsWell()
{
    testing::TestDatabase db;
    QCOMPARE(admin({u"sample"_s, u"--rows"_s, u"30"_s, db.path()}).exitCode, 0);
    const Run run = admin({u"check"_s, db.path()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    // The verdict is looked for in standard output alone, so it must not be printed among the
    // errors.
    QVERIFY2(run.out.contains(u"All is well."_s), qPrintable(run.output));
}

// Each row pairs the statements that plant a fault with the phrase check must print for it. The
// row numbers in the phrases rest on the 300 rows per table that aPlantedFaultIsFound() writes
// first: the next row inserted is row 301.
void CheckTest::aPlantedFaultIsFound_data()
{
    QTest::addColumn<QStringList>("plant"); // statements, or "damage" for bytes written over a page
    QTest::addColumn<QString>("reported");
    // The unique index has to go first, or the second insert would fail and the planting with it.
    // Trimmed and compared without regard to case, both keys are 1A / Biology, yet the report must
    // show each as it was typed, blanks included.
    QTest::newRow("duplicate key, trimmed and in other letters")
        << QStringList{u"drop index Class_keyUnique"_s, // as a file made before its keys were unique
                       u"insert into Class_Table (Grade, Professional) values ('1A', 'Biology')"_s,
                       u"insert into Class_Table (Grade, Professional) values (' 1a ', 'BIOLOGY')"_s}
        << u"Class_Table: 2 rows hold one key (Grade / Professional): row 301 \"1A\" / \"Biology\", "
           "row 302 \" 1a \" / \"BIOLOGY\""_s;
    // The key here is Xue alone, so the different names Li and Wu do not keep the rows apart; s-1
    // and S-1 differ in nothing but case.
    QTest::newRow("duplicate key compared as typed, in other letters")
        << QStringList{u"drop index Results_keyUnique"_s,
                       u"insert into Results_Table (Xue, tName) values ('s-1', 'Li')"_s,
                       u"insert into Results_Table (Xue, tName) values ('S-1', 'Wu')"_s}
        << u"Results_Table: 2 rows hold one key (Xue): row 301 \"s-1\", row 302 \"S-1\""_s;
    // No insert follows the planting, so the trigger has not fired and no row is lost yet: check
    // must find it by reading the schema.
    QTest::newRow("a trigger that empties tables")
        << QStringList{u"create trigger wipe after insert on Class_Table begin delete from Student_records; "
                       "delete from Profile; end"_s}
        << u"the trigger wipe on Class_Table, which init does not make"_s;
    // RAISE(IGNORE) skips the update without an error, so a password change would seem to succeed
    // while the old password stayed.
    QTest::newRow("a trigger that drops password changes")
        << QStringList{u"create trigger keep before update on Profile begin select raise(ignore); end"_s}
        << u"the trigger keep on Profile, which init does not make"_s;
    // Name and table are those of a trigger init makes; the body alone differs, so comparing names
    // would miss it.
    QTest::newRow("a search trigger rewritten")
        << QStringList{u"drop trigger Class_search_insert"_s,
                       u"create trigger Class_search_insert after insert on Class_Table begin delete from Profile; end"_s}
        << u"the trigger Class_search_insert on Class_Table is not the one init makes"_s;
    QTest::newRow("a view") << QStringList{u"create view Everyone as select * from Profile"_s}
                            << u"the view Everyone, which init does not make"_s;
    QTest::newRow("a table") << QStringList{u"create table Notes (Text TEXT)"_s}
                             << u"the table Notes, which init does not make"_s;
    QTest::newRow("an index") << QStringList{u"create index By_counsellor on Class_Table (Counsellors)"_s}
                              << u"the index By_counsellor on Class_Table, which init does not make"_s;
    QTest::newRow("a column") << QStringList{u"alter table Class_Table add column Floor TEXT"_s}
                              << u"Class_Table has columns init does not make: Floor"_s;
    QTest::newRow("a newer version") << QStringList{u"PRAGMA user_version = 99"_s} << u"made by a newer Velmora"_s;
    QTest::newRow("values out of rule")
        << QStringList{u"PRAGMA ignore_check_constraints = ON"_s,
                       u"insert into Paying_Table (Grade, Xue, Semester) values ('1A', 'S1', '2004-02-31')"_s}
        << u"Paying_Table.Semester: 1 rows hold no calendar date"_s;
    // C3 opens a two-byte sequence that 28 cannot continue, and FF never occurs in UTF-8. The cast
    // stores the bytes unchecked, and the fixed rowid makes the reported row known beforehand.
    QTest::newRow("invalid UTF-8")
        << QStringList{u"insert into Student_records (rowid, Xue, tName) values (9001, 'S9', cast(X'C328FF' as text))"_s}
        << u"Student_records.tName, row id 9001: not valid UTF-8 text"_s;
    // The bytes 41 00 42 43 are an A, a NUL and BC; a reader that stops at the NUL would see the A
    // alone. It is reported in the same words as broken UTF-8.
    QTest::newRow("a NUL in a text")
        << QStringList{u"update Curriculum_Table set Textbook = cast(X'41004243' as text) where rowid = 3"_s}
        << u"Curriculum_Table.Textbook, row id 3: not valid UTF-8 text"_s;
    QTest::newRow("no account left") << QStringList{u"delete from Profile"_s} << u"no one can sign in"_s;
    // Accounts remain here, so the finding differs from that of an empty Profile: people can sign
    // in, but none as Administrator.
    QTest::newRow("no administrator left")
        << QStringList{u"update Profile set Status = 'Users'"_s} << u"none of them with the status Administrator"_s;
    QTest::newRow("an index missing") << QStringList{u"drop index Student_key"_s}
                                      << u"Student_key is missing (velmora-admin upgrade adds it)"_s;
    // Zero is what SQLite gives a file whose user_version was never set.
    QTest::newRow("an older version") << QStringList{u"PRAGMA user_version = 0"_s} << u"made by an older init"_s;
    QTest::newRow("no date rule, no calendar date")
        << QStringList{u"drop table Paying_Table"_s,
                       u"create table Paying_Table (Grade TEXT COLLATE NOCASE, Xue TEXT COLLATE NOCASE, "
                       "tName TEXT COLLATE NOCASE, Professional TEXT COLLATE NOCASE, Semester TEXT, "
                       "tDate TEXT, SemesterCost TEXT COLLATE NOCASE, actualpayment TEXT COLLATE NOCASE, "
                       "delinquent TEXT COLLATE NOCASE)"_s,
                       u"insert into Paying_Table (Grade, Xue, Semester) values ('1A', 'S1', '2004-02-31')"_s}
        << u"Paying_Table.Semester: 1 rows hold no calendar date"_s;
    // A program that wrote past the history (its trigger dropped for the write, then put back).
    const auto pastTheHistory = [](const QString &trigger, const QString &write) {
        // The text comes from store::indexes(), so the trigger is put back just as the schema
        // defines it. The schema then shows no difference and the row itself is the one trace
        // left.
        QString sql;
        for (const store::SchemaObject &object : store::indexes()) {
            if (object.name == trigger)
                sql = object.sql;
        }
        return QStringList{u"drop trigger "_s + trigger, write, sql};
    };
    // The update keeps the number of rows, so counting cannot reveal it: the row's present values
    // have to be compared with its last entry.
    QTest::newRow("a row changed behind the history's back")
        << pastTheHistory(u"Class_history_change"_s, u"update Class_Table set Counsellors = 'Unseen' where rowid = 2"_s)
        << u"Class_Table: 1 row is not as the last history entry wrote it, changed behind the history's back"_s;
    // A new row has no entry to differ from, so it shows by number: one more row without an entry
    // than the table held when its history began.
    QTest::newRow("a row added behind the history's back")
        << pastTheHistory(u"Student_history_add"_s, u"insert into Student_records (Xue, tName) values ('S9', 'Unseen')"_s)
        << u"Student_records: 1 row has no history entry, 1 more than it held when its history began"_s;
    // SQLite refuses to drop a column that a trigger still names, so the three history triggers
    // must go before it.
    QTest::newRow("a column missing")
        << QStringList{u"drop trigger Results_history_add"_s, u"drop trigger Results_history_change"_s,
                       u"drop trigger Results_history_remove"_s, u"alter table Results_Table drop column Remarks"_s}
        << u"Results_Table has no column Remarks"_s;
    // A marker and not SQL: the test sees this word and overwrites bytes instead of running a
    // statement.
    QTest::newRow("a damaged page") << QStringList{u"damage"_s} << u"damaged"_s;

}

// Plants one fault in a file of 300 rows per table and expects check to exit with 1, name the
// fault and count its problems. It also expects check to leave the schema as found, and to say
// that the file must no longer be used when it is damaged and in no other case.
void CheckTest::aPlantedFaultIsFound()
{
    QFETCH(QStringList, plant);
    QFETCH(QString, reported);
    testing::TestDatabase db;
    QCOMPARE(admin({u"sample"_s, u"--rows"_s, u"300"_s, db.path()}).exitCode, 0);
    const bool damage = plant == QStringList{u"damage"_s};
    if (damage) {
        QFile file(db.path());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The middle of the file lies far behind the header, so the file is still recognised as a
        // database and the damage shows when its pages are read.
        file.seek(file.size() / 2);
        // The file object closes at the end of this block, which writes its buffer out before
        // check opens the file.
        file.write(QByteArray(4096, '\x5a'));
    } else {
        QVERIFY(testing::plantInFile(db.path(), plant));
    }
    // Read after the planting, so the fault is part of it and a silent repair by check would show
    // as a difference. A damaged file is not queried, since the query itself could fail.
    const auto schemaBefore = damage ? QList<QStringList>() : db.rows(u"select type, name, sql from sqlite_master order by name"_s);
    const Run run = admin({u"check"_s, db.path()});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.out.contains(reported), qPrintable(run.output));
    // Both "1 problem" and "2 problems" fit, because one planted fault may lead to several
    // findings.
    QVERIFY2(run.out.contains(QRegularExpression(u"\\d+ problems? found"_s)), qPrintable(run.output));
    // Only damage means the file must no longer be used; check itself changes nothing.
    QVERIFY2(run.out.contains(u"Stop using the file"_s) == damage, qPrintable(run.output));
    if (!damage)
        QCOMPARE(db.rows(u"select type, name, sql from sqlite_master order by name"_s), schemaBefore);
}

// Strips a filled file down to its bare record tables and expects upgrade to add all the rest
// while table definitions, rows and row ids stay equal. A second upgrade must then find nothing to
// do.
void CheckTest::upgradeAddsWhatAnOlderFileLacksAndNothingElse()
{
    testing::TestDatabase db;
    QCOMPARE(admin({u"sample"_s, u"--rows"_s, u"40"_s, db.path()}).exitCode, 0);
    // What an older init wrote: the tables alone, no indexes, no search tables, no version.
    for (const QStringList &index : db.rows(u"select name from sqlite_master where type = 'index' and sql is not null"_s))
        db.exec(u"drop index "_s + index[0]);
    // (The history's guards go with its table.)
    for (const store::SchemaObject &index : store::indexes()) {
        // The list holds triggers and tables besides indexes; the indexes proper went in the loop
        // above.
        if (index.type != u"index"_s)
            db.exec(u"drop %1 if exists %2"_s.arg(index.type, index.name));
    }
    db.exec(u"PRAGMA user_version = 0"_s);
    // Leaves out History and the search tables with the helper tables SQLite keeps for them, since
    // upgrade adds those. The underscore is escaped because a bare one matches any character in
    // LIKE.
    const QString recordTables = u"select name, sql from sqlite_master where type = 'table' and name not like '%\\_search%' escape '\\' and name <> 'History' order by name"_s;
    const auto tablesBefore = db.rows(recordTables);
    // The rowid is selected too, so a table copied with new numbers would fail the comparison even
    // if its values were equal.
    const auto classesBefore = db.rows(u"select rowid, * from Class_Table order by rowid"_s);
    QCOMPARE(admin({u"check"_s, db.path()}).exitCode, 1);

    const Run upgraded = admin({u"upgrade"_s, db.path()});
    QVERIFY2(upgraded.exitCode == 0, qPrintable(upgraded.output));
    const Run checked = admin({u"check"_s, db.path()});
    QVERIFY2(checked.exitCode == 0, qPrintable(checked.output));
    QCOMPARE(db.rows(u"PRAGMA user_version"_s)[0][0], QString::number(store::schema::kVersion));
    QCOMPARE(db.rows(recordTables), tablesBefore);
    QCOMPARE(db.rows(u"select rowid, * from Class_Table order by rowid"_s), classesBefore);
    // Every index the schema defines is there, and each search table holds every row.
    for (const store::SchemaObject &index : store::indexes()) {
        // Compares the whole SQL text, so an object with the right name but another definition
        // does not pass.
        QVERIFY2(!db.rows(u"select 1 from sqlite_master where sql = ?"_s, {index.sql}).isEmpty(), qPrintable(index.sql));
        // With rank 1 the full-text integrity check also compares the index with the table it
        // covers, and the statement fails when they disagree. History is an ordinary table and has
        // no such command.
        if (index.type == u"table"_s && index.name != store::history::kTable)
            db.exec(u"insert into %1 (%1, rank) values ('integrity-check', 1)"_s.arg(index.name));
    }
    // The search table and a plain scan must count the same names, which proves that rows written
    // before the upgrade were indexed as well.
    QCOMPARE(db.rows(u"select count(*) from Student_search where Student_search.tName match ?"_s,
                     {store::matchOf(*store::searchTableOf(u"Student_records"_s), u"Arden"_s)}),
             db.rows(u"select count(*) from Student_records where tName like '%Arden%'"_s));
    const Run again = admin({u"upgrade"_s, db.path()});
    QVERIFY2(again.exitCode == 0 && again.output.contains(u"up to date"_s), qPrintable(again.output));
}

// A file of version 5, made before the record history: upgrade adds the history, which begins
// with the rows the tables hold (check is content with them), and every write after it leaves
// its entry.
void CheckTest::upgradeBeginsTheHistoryOfAVersion5File()
{
    testing::TestDatabase db;
    QCOMPARE(admin({u"sample"_s, u"--rows"_s, u"30"_s, db.path()}).exitCode, 0);
    db.exec(u"DROP TABLE History"_s);
    // These triggers sit on the record tables, so they outlive History; left in place they would
    // write to a missing table and make the insert below fail.
    for (const store::SchemaObject &object : store::indexes()) {
        if (object.type == u"trigger"_s && object.name.contains(u"_history_"_s))
            db.exec(u"DROP TRIGGER "_s + object.name);
    }
    db.exec(u"PRAGMA user_version = 5"_s);
    db.exec(u"insert into Class_Table (Grade, Professional) values ('Before', 'Upgrade')"_s); // no history yet
    const Run older = admin({u"check"_s, db.path()});
    QVERIFY2(older.exitCode == 1 && older.out.contains(u"History is missing (velmora-admin upgrade adds it)"_s),
             qPrintable(older.output));

    const Run upgraded = admin({u"upgrade"_s, db.path()});
    QVERIFY2(upgraded.exitCode == 0 && upgraded.output.contains(u"The record history begins now."_s),
             qPrintable(upgraded.output));
    // The start entry carries no row contents, just how many rows there were: 30 sample rows and
    // the one inserted above give 31 for Class_Table, and the single account gives 1.
    QCOMPARE(db.rows(u"select Kind, Action, After from History where Kind in ('Class_Table', 'Profile') order by id"_s),
             (QList<QStringList>{{u"Profile"_s, u"start"_s, u"{\"rows\":1}"_s},
                                 {u"Class_Table"_s, u"start"_s, u"{\"rows\":31}"_s}}));
    // The 31 rows have no entries of their own, which is no more than the number noted at the
    // start, so check accepts them.
    const Run checked = admin({u"check"_s, db.path()});
    QVERIFY2(checked.exitCode == 0, qPrintable(checked.output));
    // The row is older than the history, so its first change shows that the new triggers also
    // serve rows that were there before.
    db.exec(u"update Class_Table set Counsellors = 'After' where Grade = 'Before'"_s);
    QCOMPARE(db.rows(u"select Action from History where Kind = 'Class_Table' order by id desc limit 1"_s)[0][0],
             u"change"_s);
    QCOMPARE(admin({u"check"_s, db.path()}).exitCode, 0);
}

// A file of version 4 that holds keys two rows share: upgrade refuses, lists the rows to merge,
// and changes nothing; once they are merged it makes the keys unique, dropping the plain index
// the unique one replaces, and check is content.
void CheckTest::upgradeRefusesAFileWhoseKeysTwoRowsHold()
{
    testing::TestDatabase db;
    QCOMPARE(admin({u"sample"_s, u"--rows"_s, u"20"_s, db.path()}).exitCode, 0);
    // Must come before the inserts, which the unique indexes would refuse.
    makeVersion4(db);
    // With 20 sample rows these become rows 21, 22 and 23. The first two share a key once trimmed
    // and compared without case; K2 has no twin and serves as the control.
    db.exec(u"insert into Class_Table (Grade, Professional) values ('K1', 'Maj'), (' k1', 'MAJ '), ('K2', 'Maj')"_s);
    db.exec(u"insert into Student_records (Xue, tName) values ('X1', 'Li'), ('x1', 'LI')"_s);
    const QString schema = u"select type, name, sql from sqlite_master order by name"_s;
    // Taken with the shared keys already in place, as the state a refused upgrade must leave.
    const auto schemaBefore = db.rows(schema);

    const Run checked = admin({u"check"_s, db.path()});
    QCOMPARE(checked.exitCode, 1);
    // Both rows are quoted as typed, with the blank before k1 and after MAJ, so that the office
    // can tell them apart when merging.
    QVERIFY2(checked.out.contains(u"Class_Table: 2 rows hold one key (Grade / Professional): row 21 \"K1\" / \"Maj\", "
                                  "row 22 \" k1\" / \"MAJ \""_s),
             qPrintable(checked.output));
    QVERIFY2(checked.out.contains(u"Student_records: 2 rows hold one key (Xue / tName): row 21 \"X1\" / \"Li\", "
                                  "row 22 \"x1\" / \"LI\""_s),
             qPrintable(checked.output));

    const Run refused = admin({u"upgrade"_s, db.path()});
    QCOMPARE(refused.exitCode, 1);
    for (const QString &listed : {u"Class_Table: 2 rows hold one key (Grade / Professional): row 21"_s,
                                  u"Student_records: 2 rows hold one key (Xue / tName): row 21"_s,
                                  u"Nothing was changed."_s})
        QVERIFY2(refused.output.contains(listed), qPrintable(refused.output));
    // K2 is held by one row, so listing it would send the office after a row that needs no
    // merging.
    QVERIFY2(!refused.output.contains(u"K2"_s), qPrintable(refused.output));
    QCOMPARE(db.rows(schema), schemaBefore);
    // Together with the equal schema this shows that the refusal left no half-done upgrade behind.
    QCOMPARE(db.rows(u"PRAGMA user_version"_s)[0][0], u"4"_s);

    // Merged: one row of each key is left.
    db.exec(u"delete from Class_Table where rowid = 22"_s);
    // Removing row 22 leaves row 21 as the one holder of each shared key, so a unique index can
    // now be built.
    db.exec(u"delete from Student_records where rowid = 22"_s);
    const Run upgraded = admin({u"upgrade"_s, db.path()});
    QVERIFY2(upgraded.exitCode == 0, qPrintable(upgraded.output));
    QVERIFY2(upgraded.output.contains(u"Class_keyUnique"_s), qPrintable(upgraded.output));
    QCOMPARE(db.rows(u"PRAGMA user_version"_s)[0][0], QString::number(store::schema::kVersion));
    // The plain indexes from makeVersion4() must be gone, or each key would be indexed twice.
    QVERIFY(db.rows(u"select name from sqlite_master where name like '%\\_keyTrimmed' escape '\\'"_s).isEmpty());
    const Run clean = admin({u"check"_s, db.path()});
    QVERIFY2(clean.exitCode == 0, qPrintable(clean.output));
    // The keys are now the file's own rule.
    store::Connection connection;
    // Trimmed and compared without case, this is the key K1 / Maj of row 21. keyTaken() sets the
    // refusal for a taken key apart from any other failed insert.
    const auto twin = connection.execute({u"insert into Class_Table (Grade, Professional) values ('k1 ', 'maj')"_s, {}});
    QVERIFY(!twin && twin.keyTaken());
}

// A file of version 5 holds the search tables of the form before (every kind, dates too, each
// trigram's positions kept): the program starts on it, check tells to upgrade, and upgrade
// rebuilds them in the current form in one go; a "contains" finds the same rows before and after.
void CheckTest::upgradeRebuildsTheOlderSearchTables()
{
    testing::TestDatabase db;
    QCOMPARE(admin({u"sample"_s, u"--rows"_s, u"40"_s, db.path()}).exitCode, 0);
    // Holds the hard cases in one row: a letter outside ASCII, quotes, and an Origin with every
    // trigram of "Town 7" (Tow, own, "wn ", "n 7") but not that text in one piece. A search that
    // compared trigrams without their positions would wrongly find this row.
    db.exec(u"insert into Student_records (Xue, tName, Origin) values ('X1', 'Ōtomo \"Jr\"', 'Town 17 own 7')"_s);
    for (const store::SchemaObject &object : store::indexes()) {
        if (object.type != u"index"_s && object.name.contains(u"_search"_s))
            db.exec(u"drop %1 %2"_s.arg(object.type, object.name));
    }
    // The rows exist already, so a search table made now starts without them; its fill statement
    // reads them in.
    for (const store::SchemaObject &object : store::olderSearchObjects()) {
        db.exec(object.sql);
        if (!object.fill.isEmpty())
            db.exec(object.fill);
    }
    db.exec(u"PRAGMA user_version = 5"_s);
    // The helper tables of a full-text table carry its name too, but they are made by a plain
    // create table, so the second condition leaves them out.
    const QString schema = u"select type, name, sql from sqlite_master where name like '%\\_search%' escape '\\' "
                           "and (type = 'trigger' or sql like 'create virtual table%') order by name"_s;
    // Gives a list of schema objects the columns and the order of the query above, so that a file
    // can be compared with a definition directly.
    const auto drawn = [](const QList<store::SchemaObject> &objects) {
        QList<QStringList> rows;
        for (const store::SchemaObject &object : objects) {
            if (object.type != u"index"_s && object.name.contains(u"_search"_s))
                rows << QStringList{object.type, object.name, object.sql};
        }
        std::sort(rows.begin(), rows.end(), [](const QStringList &a, const QStringList &b) { return a[1] < b[1]; });
        return rows;
    };
    // Confirms that the file really has the older form before anything is concluded from it.
    QCOMPARE(db.rows(schema), drawn(store::olderSearchObjects()));
    // What a contains finds, through the search table the query window would use.
    const auto found = [&](const QString &column, const QString &value) {
        store::Connection connection;
        const store::SearchTable *search = store::usableSearchTable(connection.database(), u"Student_records"_s);
        if (!search)
            return QList<QStringList>{{u"no search table"_s}};
        // The statement keeps its values apart from its text, so the quotes in a searched value
        // need no escaping here.
        const store::Statement narrowed = store::Test::contains(column, value, search).sql();
        return db.rows(u"select rowid from Student_records where %1 order by rowid"_s.arg(narrowed.sql), narrowed.values);
    };
    // Besides the hard cases planted above there is "Na", which at two characters is shorter than
    // a trigram, and a run of digits inside Xue.
    const QList<std::pair<QString, QString>> contains{
        {u"tName"_s, u"Ōtomo \"j"_s}, {u"Origin"_s, u"own 7"_s}, {u"Origin"_s, u"Town 7"_s}, {u"tName"_s, u"Na"_s}, {u"Xue"_s, u"0001"_s}};
    // Filled while the older search tables are still in place; the same searches run again after
    // the upgrade.
    QList<QList<QStringList>> before;
    for (const auto &[column, value] : contains)
        before << found(column, value);
    // The first three must find something, or comparing their results later would prove nothing.
    QVERIFY(!before[0].isEmpty() && !before[1].isEmpty() && !before[2].isEmpty());

    // The older form must not keep the program from starting; it merely searches differently until
    // someone upgrades.
    QVERIFY2(store::checkDatabase(), qPrintable(store::checkDatabase().reason()));
    {
        // The block ends the life of this reader before check and upgrade open the file in
        // processes of their own.
        store::SqliteFile file(db.path());
        const auto stored = store::readStoredSchema(file);
        QVERIFY(stored);
        // Objects of the older form must be recognised as the program's own and not be listed as
        // strangers.
        QCOMPARE(store::compareSchema(*stored).notTheProgramsOwn(), QStringList());
    }
    const Run checked = admin({u"check"_s, db.path()});
    QCOMPARE(checked.exitCode, 1);
    // Three findings are expected: a table to rebuild, a table to remove because it is no longer
    // searched, and the version itself.
    for (const QString &told : {u"the search table Student_search is of an older form (velmora-admin upgrade rebuilds it)"_s,
                                u"the search table Results_search is no longer searched (velmora-admin upgrade removes it)"_s,
                                u"velmora-admin upgrade brings it to"_s})
        QVERIFY2(checked.out.contains(told), qPrintable(checked.output));
    QVERIFY2(!checked.out.contains(u"init does not make"_s) && !checked.out.contains(u"not the one init makes"_s),
             qPrintable(checked.output));

    const Run upgraded = admin({u"upgrade"_s, db.path()});
    QVERIFY2(upgraded.exitCode == 0, qPrintable(upgraded.output));
    QVERIFY2(upgraded.output.contains(u"Rebuilt the search tables"_s) && upgraded.output.contains(u"Student_search"_s)
                 && upgraded.output.contains(u"Removed the search tables Results_search"_s),
             qPrintable(upgraded.output));
    // A rebuilt search table must be told as rebuilt and not also as something added.
    QVERIFY2(!upgraded.output.contains(u"Added the indexes"_s), qPrintable(upgraded.output));
    // Comparing full definitions also proves that nothing of the older form is left,
    // Results_search and its triggers included.
    QCOMPARE(db.rows(schema), drawn(store::indexes()));
    for (const store::SearchTable &search : store::searchTables())
        db.exec(u"insert into %1 (%1, rank) values ('integrity-check', 1)"_s.arg(search.name));
    const Run clean = admin({u"check"_s, db.path()});
    QVERIFY2(clean.exitCode == 0, qPrintable(clean.output));
    // Row ids are compared in order, so a row lost or wrongly found by the new form fails here,
    // the trap with "Town 7" among them.
    for (qsizetype i = 0; i < contains.size(); ++i)
        QCOMPARE(found(contains[i].first, contains[i].second), before[i]);
}

// Hands main() a factory rather than an object, so the test object is made after the QApplication
// exists.
VELMORA_TEST(CheckTest)
#include "CheckTest.moc"
