// velmora-admin history: the entries listed newest first, filtered by kind and day, as CSV with
// export's formula guard; the prune removes what the settings no longer keep, but never a row's
// newest entry nor where a table's history begins, and only when a setting asks for it.

#include "AdminRun.h"
#include "Csv.h"
#include "History.h"
#include "store/Database.h"
#include "store/History.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// An entry written long ago (the owner may add entries; only the prune removes them).
void oldEntry(testing::TestDatabase &db, const QString &day, const QString &kind, const QString &action,
              const QString &rowKey)
{
    // The values bind in the same order on both engines; only the last placeholder differs,
    // because PostgreSQL has no implicit cast from text to jsonb. The account is fixed as 'old',
    // which is how the tests below tell these entries from those their own statements cause.
    db.exec(testing::onTestServer()
                ? u"insert into History (AtUtc, AtLocal, Account, Kind, Action, RowKey) values (?, ?, 'old', ?, ?, CAST(? AS jsonb))"_s
                : u"insert into History (AtUtc, AtLocal, Account, Kind, Action, RowKey) values (?, ?, 'old', ?, ?, ?)"_s,
            {day + u"T08:00:00.000Z"_s, day + u"T08:00:00.000+00:00"_s, kind, action, rowKey});
}

// The listed entries as "Kind Action" lines, in the order listed.
QStringList listed(const HistoryListing &listing, const QString &folder)
{
    HistoryListing to = listing;
    // Kept across calls, so that two listings into one folder get different file names.
    static int counter = 0;
    to.target = QDir(folder).filePath(u"history-%1.csv"_s.arg(++counter));
    const auto done = listHistory(to);
    // A failure comes back as a one-line list, so the caller's comparison fails with the reason in
    // sight.
    if (!done)
        return {done.reason()};
    QFile file(to.target);
    if (!file.open(QIODevice::ReadOnly))
        return {u"not written"_s};
    QStringList lines;
    const QList<csv::Record> records = csv::parse(file.readAll());
    // The first record is the header.
    for (const csv::Record &record : records.mid(1)) {
        // Fields up to index 5 are read, so a shorter record is passed over. Each line ends with
        // the account as well: "Class_Table add old" is kind, action, account.
        if (record.fields.size() > 5)
            lines << record.fields[4].toString() + u' ' + record.fields[5].toString() + u' ' + record.fields[3].toString();
    }
    return lines;
}

} // namespace

class HistoryToolTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listingFilters_data();
    void listingFilters();
    void aTextLikeAFormulaIsGuarded();
    void pruneKeepsWhatTheSettingsKeep();
    void pruneIsRefusedWithoutASetting();
};

void HistoryToolTest::listingFilters_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("since");
    QTest::addColumn<QStringList>("expected");
    // Newest means last written, not latest dated: the entry dated 2001 is written third, after
    // both inserts and before the delete, and so is expected second.
    QTest::newRow("all, newest first") << QString() << QString()
                                       << QStringList{u"Class_Table remove"_s, u"Class_Table old"_s,
                                                      u"Student_records add"_s, u"Class_Table add"_s};
    QTest::newRow("one kind") << u"Class_Table"_s << QString()
                              << QStringList{u"Class_Table remove"_s, u"Class_Table old"_s, u"Class_Table add"_s};
    // Only the entry dated 2001 falls before this day; the others carry the time of the test run.
    QTest::newRow("from a day on") << QString() << u"2010-01-01"_s
                                   << QStringList{u"Class_Table remove"_s, u"Student_records add"_s, u"Class_Table add"_s};
    // Both filters must hold at once: the Class_Table entries pass the day but not the kind.
    QTest::newRow("one kind from a day on") << u"Student_records"_s << u"2010-01-01"_s
                                            << QStringList{u"Student_records add"_s};
}

void HistoryToolTest::listingFilters()
{
    QFETCH(QString, kind);
    QFETCH(QString, since);
    QFETCH(QStringList, expected);
    QTemporaryDir folder;
    testing::TestDatabase db;
    db.exec(u"insert into Class_Table (Grade, Professional) values ('C1', 'Maj')"_s);
    db.exec(u"insert into Student_records (Xue, tName) values ('S1', 'Lin')"_s);
    oldEntry(db, u"2001-02-03"_s, u"Class_Table"_s, u"add"_s, u"[\"C0\", \"Maj\"]"_s);
    // The test writes no entry for this itself: the database records the removal, as it did the
    // two inserts.
    db.exec(u"delete from Class_Table where Grade = 'C1'"_s);
    HistoryListing listing{.kind = kind};
    // Without a day, since keeps its default and the listing is not limited by date.
    if (!since.isEmpty())
        listing.since = QDate::fromString(since, u"yyyy-MM-dd"_s);
    // The old entry is named by its account.
    QStringList shown;
    for (const QString &line : listed(listing, folder.path())) {
        // The statements above touch no account, so entries of this kind are not part of what is
        // compared.
        if (line.startsWith(u"Profile"_s))
            continue;
        // "Class_Table add old" becomes "Class_Table old"; an entry under another account loses
        // the account and keeps its kind and action.
        shown << (line.endsWith(u" old"_s) ? line.section(u' ', 0, 0) + u" old"_s : line.section(u' ', 0, 1));
    }
    QCOMPARE(shown, expected);
}

void HistoryToolTest::aTextLikeAFormulaIsGuarded()
{
    QTemporaryDir folder;
    testing::TestDatabase db;
    db.exec(u"insert into Class_Table (Grade, Professional) values ('=1+1', 'Maj')"_s);
    const QString target = QDir(folder.path()).filePath(u"history.csv"_s);
    QVERIFY(listHistory({.kind = u"Class_Table"_s, .target = target}));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<csv::Record> records = csv::parse(file.readAll());
    // The header and the one insert. Stopping here on another count also keeps the indexing below
    // within the list.
    QCOMPARE(records.size(), 2);
    // Ties index 6 to the row key column, so a change in the column order fails here and not in
    // the checks of the guard.
    QCOMPARE(records[0].fields.value(6).toString(), store::history::columns::kRowKey);
    // The key also holds the Professional value, so the text is looked for within it, once the
    // guard is taken off.
    QVERIFY2(csv::unguardFormula(records[1].fields.value(6).toString()).contains(u"=1+1"_s),
             qPrintable(records[1].fields.value(6).toString()));
    QVERIFY(!records[1].fields.value(6).toString().startsWith(u'='));
}

void HistoryToolTest::pruneKeepsWhatTheSettingsKeep()
{
    testing::TestDatabase db;
    db.exec(u"insert into Class_Table (Grade, Professional) values ('C1', 'Maj')"_s);
    // Long ago: C7's add and its change (C7 is still there, its change its newest entry), C8
    // added and removed (gone), and where Paying_Table's history began.
    const QString c7 = u"[\"C7\", \"Maj\"]"_s, c8 = u"[\"C8\", \"Maj\"]"_s;
    oldEntry(db, u"2001-02-03"_s, u"Class_Table"_s, u"add"_s, c7);
    // C7 has entries but no row in Class_Table, so this one must be kept on the word of the
    // history alone.
    oldEntry(db, u"2002-02-03"_s, u"Class_Table"_s, u"change"_s, c7);
    oldEntry(db, u"2001-02-03"_s, u"Class_Table"_s, u"add"_s, c8);
    oldEntry(db, u"2003-02-03"_s, u"Class_Table"_s, u"remove"_s, c8);
    // No RowKey is given: a start entry belongs to the whole table, not to a row.
    db.exec(u"insert into History (AtUtc, AtLocal, Account, Kind, Action) values ('2001-01-01T00:00:00.000Z', "
            "'2001-01-01T00:00:00.000+00:00', 'old', 'Paying_Table', 'start')"_s);
    // A fixed day keeps the result free of the clock. Five years back from it is 2019-06-01, so
    // all five old entries are past the limit. C7's add and both of C8's go, which makes three;
    // C8's remove is its newest entry, but the row is gone.
    const auto pruned = pruneHistory(5, QDate(2024, 6, 1));
    QVERIFY2(pruned && pruned->contains(u"Removed 3 entries"_s), qPrintable(pruned ? *pruned : pruned.reason()));
    // The third column shows that both survivors are older than the limit, so they were kept by
    // the exceptions and not by their age.
    QCOMPARE(db.rows(u"select Kind, Action, AtUtc < '2019' from History where Account = 'old' order by id"_s),
             (QList<QStringList>{{u"Class_Table"_s, u"change"_s, u"1"_s}, {u"Paying_Table"_s, u"start"_s, u"1"_s}}));
    // The guard is back: nothing but a prune removes an entry.
    store::Connection connection;
    QVERIFY(!connection.execute({u"delete from History"_s, {}}));
}

void HistoryToolTest::pruneIsRefusedWithoutASetting()
{
    VELMORA_FILE_ONLY("the command on a file; the prune itself is tested on both engines");
    QTemporaryDir config;
    testing::TestDatabase db;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both variables point to the empty folder, so no keepYears from the user's or the system's
    // own settings can reach the command.
    environment.insert(u"XDG_CONFIG_HOME"_s, config.path());
    environment.insert(u"XDG_CONFIG_DIRS"_s, config.path());
    oldEntry(db, u"2001-02-03"_s, u"Class_Table"_s, u"add"_s, u"[\"C7\", \"Maj\"]"_s);
    oldEntry(db, u"2002-02-03"_s, u"Class_Table"_s, u"change"_s, u"[\"C7\", \"Maj\"]"_s);
    const testing::Run refused = testing::admin({u"history"_s, u"--prune"_s, db.path()}, {}, {}, environment);
    QVERIFY2(refused.exitCode == 1 && refused.output.contains(u"keepYears"_s), qPrintable(refused.output));
    // The refusal must leave both entries in place.
    QCOMPARE(db.rows(u"select count(*) from History where Account = 'old'"_s)[0][0], u"2"_s);

    QDir(config.path()).mkpath(u"Velmora"_s);
    {
        // The inner block matters: QSettings writes its changes to the file at the latest when it
        // is destroyed, which must happen before the command starts and reads it.
        QSettings settings(config.path() + u"/Velmora/Velmora.conf"_s, QSettings::IniFormat);
        settings.setValue(u"History/keepYears"_s, 10);
    }
    // Both entries are more than ten years old, but the change is C7's newest, so only the add is
    // removed.
    const testing::Run done = testing::admin({u"history"_s, u"--prune"_s, db.path()}, {}, {}, environment);
    QVERIFY2(done.exitCode == 0 && done.output.contains(u"Removed 1 entry"_s), qPrintable(done.output));
    QCOMPARE(db.rows(u"select Action from History where Account = 'old'"_s), (QList<QStringList>{{u"change"_s}}));
}

VELMORA_TEST(HistoryToolTest)
#include "HistoryToolTest.moc"
