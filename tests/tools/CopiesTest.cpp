// velmora-admin backup and restore, run as the office runs them, while the program writes, with
// bad copies, with the program open, and killed half-way.

#include "store/History.h"
#include "AdminRun.h"
#include "store/FileConnection.h"
#include "store/FileLock.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSet>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::Literals::StringLiterals;
using testing::admin;
using testing::digestOf;
using testing::Run;

namespace {

// A connection of its own to FILE, as the running program has one; closed when it ends.
class OpenConnection {
public:
    // The connection name is fixed, so one of these may live at a time: addDatabase with a name
    // already in use drops the earlier connection.
    explicit OpenConnection(const QString &file)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QVERIFY(store::history::registerAccountFunction(db));
    }
    ~OpenConnection()
    {
        // The handle here is a temporary and is gone by the next statement. removeDatabase needs
        // that, because it must not run while a handle or query on the connection is alive.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    // The false keeps Qt from reopening the connection as a side effect of the lookup. A caller
    // must let the handle go before this object ends.
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }
    // Calls share one connection, so a BEGIN in one call stays open until a later call commits.
    // The query ends with the call and leaves no cursor that could hold a read lock.
    void exec(const QString &sql)
    {
        QSqlQuery query(db());
        QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
    }

private:
    QString m_name = u"copies-test"_s;
};

// What a file holds, read afresh: its integrity verdict and its classes.
struct Contents {
    // Holds "ok" for a sound file, otherwise the first problem found or the SQL error. It stays
    // empty when the file could not be opened, which no test takes for "ok".
    QString integrity;
    QStringList grades;
};

// The inner block ends the handle and the query before removeDatabase, which lets the fixed name
// be used again on the next call.
Contents contentsOf(const QString &file)
{
    Contents contents;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"contents"_s);
        db.setDatabaseName(file);
        // Must be set before open() to count. Read-only also means a missing file fails to open
        // instead of being created empty.
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(u"PRAGMA integrity_check"_s);
            contents.integrity = query.next() ? query.value(0).toString() : query.lastError().text();
            query.exec(u"select Grade from Class_Table order by Grade"_s);
            while (query.next())
                contents.grades << query.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(u"contents"_s);
    return contents;
}

// The rows of SQL in FILE, read afresh, each value as text.
QList<QStringList> rowsOf(const QString &file, const QString &sql)
{
    // A file that does not open or a statement that fails gives an empty list, just as a query
    // without rows does. A caller that compares two lists should also check that rows were there.
    QList<QStringList> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"rows"_s);
        db.setDatabaseName(file);
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(sql);
            while (query.next()) {
                QStringList row;
                // A null becomes an empty string and a number its digits, so storage classes are
                // lost here. A query that cares about them has to select typeof() as a column.
                for (int i = 0; i < query.record().count(); ++i)
                    row << query.value(i).toString();
                rows << row;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(u"rows"_s);
    return rows;
}

// Hidden files are listed too, so a leftover whose name starts with a dot shows up. Names come
// sorted and without their folder, ready to be compared with a literal list.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The program itself, started from a copy beside FILE (it opens the Information.mdb in its own
// folder) and waiting at its sign-in window; ended when this goes.
class RunningProgram {
public:
    // Returns once the program holds its lock, so a test can act on the open file straight away.
    // QFile::copy does not overwrite, so a folder takes one running program at a time.
    explicit RunningProgram(const QString &file)
        : m_copy(QFileInfo(file).absoluteDir().filePath(u"velmora"_s))
    {
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_PROGRAM), m_copy));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Qt's offscreen platform lets the sign-in window exist on a machine without a display.
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        m_process.setProcessEnvironment(environment);
        m_process.start(m_copy, {});
        QVERIFY(m_process.waitForStarted());
        // Started once it holds its lock: then nothing else may take the file to itself.
        QElapsedTimer waited;
        waited.start();
        // The probe is a temporary that ends with the condition, so the program can take its own
        // lock during the pause. The loop stops at the first probe that is refused.
        while (store::FileLock::acquire(file, store::FileLock::Mode::Exclusive).held()) {
            // A program that has already ended will never take the lock, so this fails at once and
            // shows its error output instead of waiting out the minute.
            QVERIFY2(m_process.state() == QProcess::Running, m_process.readAllStandardError().constData());
            QVERIFY2(waited.elapsed() < 60000, "the program never took its lock");
            QThread::msleep(20);
        }
    }
    ~RunningProgram()
    {
        // Wait for the end after the kill: the tests go on to use the database file and must not
        // race with a process that is still dying.
        m_process.kill();
        m_process.waitForFinished();
        QFile::remove(m_copy);
    }

private:
    QString m_copy;
    QProcess m_process;
};

} // namespace

// The tests run velmora-admin as a separate process and judge it by exit code, output and what the
// files hold afterwards. Each test makes its own database and folders, so none relies on what
// another left.
class CopiesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The suite prepares and copies files as velmora-admin's user does, a connection a step,
    // so that a file's log is folded in when the step ends.
    void initTestCase() { store::setFileConnectionsKept(false); }
    // On a server run these hold nothing new: they work on files (ServerToolTest covers the server).
    void init() { VELMORA_FILE_ONLY("velmora-admin on a database file"); }
    void backupHoldsWhatTheLogHoldsButNoWriteInFlight();
    void backupNeverReplacesAFile();
    void backupRefusesAFileThatIsNoDatabase();
    void restoreReplacesAndKeepsTheOldFile();
    void restoreRefusesABadSource_data();
    void restoreRefusesABadSource();
    void restoreBringsAnOlderCopyUpToDate();
    void backupCopiesWhateverCanBeRead_data();
    void backupCopiesWhateverCanBeRead();
    void restoreRefusedWhileTheProgramHasTheFileOpen();
    void restoreKilledAtAnyMomentLeavesAWholeFile();
};

void CopiesTest::backupHoldsWhatTheLogHoldsButNoWriteInFlight()
{
    testing::TestDatabase db;
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"copy.mdb"_s);
    OpenConnection program(db.path());
    // Added a moment ago: while the program stays open it sits in the write-ahead log only.
    program.exec(u"insert into Class_Table (Grade, Professional) values ('committed', 'x')"_s);
    QVERIFY(QFileInfo(db.path() + u"-wal"_s).size() > 0);
    // IMMEDIATE takes the write lock now rather than at the first write, so the backup meets a
    // real writer with an uncommitted row.
    program.exec(u"BEGIN IMMEDIATE"_s);
    program.exec(u"insert into Class_Table (Grade, Professional) values ('in flight', 'x')"_s);

    const Run run = admin({u"backup"_s, db.path(), copy});
    // Comes after the backup, so the second row cannot belong in the copy, and before the checks,
    // since a failed check returns and would leave the transaction open.
    program.exec(u"COMMIT"_s);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QVERIFY2(run.output.contains(copy), qPrintable(run.output));
    // Listed before the copy is opened for reading, because opening a database can itself create
    // files beside it.
    QCOMPARE(filesIn(dir.path()), QStringList{u"copy.mdb"_s}); // no temporary left behind
    const Contents copied = contentsOf(copy);
    QCOMPARE(copied.integrity, u"ok"_s);
    QCOMPARE(copied.grades, QStringList{u"committed"_s});
}

void CopiesTest::backupNeverReplacesAFile()
{
    testing::TestDatabase db;
    QTemporaryDir dir;
    const QString existing = dir.filePath(u"monday.mdb"_s);
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("last week's copy");
    file.close();
    const Run refused = admin({u"backup"_s, db.path(), existing});
    QVERIFY(refused.exitCode != 0);
    QVERIFY2(refused.output.contains(u"already exists"_s), qPrintable(refused.output));
    QCOMPARE(digestOf(existing), QCryptographicHash::hash("last week's copy", QCryptographicHash::Sha256));

    // A folder gets a dated copy of its own.
    const Run intoFolder = admin({u"backup"_s, db.path(), dir.path()});
    QVERIFY2(intoFolder.exitCode == 0, qPrintable(intoFolder.output));
    const QStringList names = filesIn(dir.path());
    // The old copy and the new one: a backup into a folder adds a file and leaves its neighbours
    // alone.
    QCOMPARE(names.size(), 2);
    // The list is sorted, so first() is the new copy only as long as its name sorts before
    // monday.mdb.
    QVERIFY2(names.first().contains(u"-backup-"_s), qPrintable(names.join(u' ')));
    QCOMPARE(contentsOf(dir.filePath(names.first())).integrity, u"ok"_s);
}

void CopiesTest::backupRefusesAFileThatIsNoDatabase()
{
    QTemporaryDir dir;
    const QString notes = dir.filePath(u"Information.mdb"_s);
    QFile file(notes);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file must have content: SQLite takes an empty file for an empty database, while these
    // bytes lack the header a database starts with.
    file.write(QByteArray(8192, 'x'));
    file.close();
    const Run run = admin({u"backup"_s, notes, dir.filePath(u"copy.mdb"_s)});
    QVERIFY(run.exitCode != 0);
    QVERIFY2(run.output.contains(u"No backup was made"_s), qPrintable(run.output));
    // Source and destination share the folder, so this one listing rules out a partial copy, a
    // temporary and a lock file alike.
    QCOMPARE(filesIn(dir.path()), QStringList{u"Information.mdb"_s});
}

void CopiesTest::restoreReplacesAndKeepsTheOldFile()
{
    testing::TestDatabase db;
    db.exec(u"insert into Class_Table (Grade) values ('old')"_s);
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"copy.mdb"_s);
    {
        // Lives in its own block, so the database the copy came from is gone before the restore
        // and the copy has to stand alone.
        testing::TestDatabase other;
        other.exec(u"insert into Class_Table (Grade) values ('new')"_s);
        QCOMPARE(admin({u"backup"_s, other.path(), copy}).exitCode, 0);
    }
    // A second TestDatabase was made in between. The last check reads through the store, which
    // must look at this file.
    store::setDatabasePath(db.path());
    const Run run = admin({u"restore"_s, copy, db.path()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QCOMPARE(contentsOf(db.path()).grades, QStringList{u"new"_s});
    const QString folder = QFileInfo(db.path()).absolutePath();
    const QStringList kept = QDir(folder).entryList({u"Information-replaced-*.mdb"_s}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    QVERIFY2(run.output.contains(kept.first()), qPrintable(run.output));
    // Opening the kept file proves it is a usable database with the old row, not just a file with
    // the right name.
    QCOMPARE(contentsOf(QDir(folder).filePath(kept.first())).grades, QStringList{u"old"_s});
    QVERIFY(db.rows(u"select Grade from Class_Table"_s) == QList<QStringList>{{u"new"_s}}); // the store sees it
}

// A lone "text" or "damage" is a marker: the test then writes plain text, or overwrites part of
// the file. Any other list is SQL, run in order on a sample database before it is copied.
void CopiesTest::restoreRefusesABadSource_data()
{
    QTest::addColumn<QStringList>("damage"); // statements run on a sound copy, or "garbage" bytes
    QTest::addColumn<QString>("told");       // what the refusal names
    QTest::newRow("not a database") << QStringList{u"text"_s} << u"not a database"_s;
    QTest::newRow("a damaged page") << QStringList{u"damage"_s} << u"damaged"_s;
    QTest::newRow("a table missing") << QStringList{u"drop table Paying_Table"_s} << u"Paying_Table"_s;
    // The table is made anew without Counsellors, so its name is still found and only a look at
    // its columns can tell.
    QTest::newRow("a column missing")
        << QStringList{u"drop table Class_Table"_s,
                       u"create table Class_Table (Grade TEXT, Professional TEXT, PeopleNumber TEXT, Remarks TEXT)"_s}
        << u"Class_Table has no column Counsellors"_s;
    // Such a trigger would come along with the copy and fire later: adding one class would empty
    // Student_records and Profile.
    QTest::newRow("a trigger that empties tables")
        << QStringList{u"create trigger wipe after insert on Class_Table begin delete from Student_records; "
                       "delete from Profile; end"_s}
        << u"the trigger wipe on Class_Table"_s;
    // raise(ignore) skips the row without an error, so a password change would seem to succeed
    // while the old password stayed in force.
    QTest::newRow("a trigger that drops password changes")
        << QStringList{u"create trigger keep before update on Profile begin select raise(ignore); end"_s}
        << u"the trigger keep on Profile"_s;
    QTest::newRow("a view") << QStringList{u"create view Everyone as select * from Profile"_s} << u"the view Everyone"_s;
    QTest::newRow("a table") << QStringList{u"create table Notes (Text TEXT)"_s} << u"the table Notes"_s;
    QTest::newRow("a column") << QStringList{u"alter table Class_Table add column Floor TEXT"_s} << u"Floor"_s;
    QTest::newRow("a newer version") << QStringList{u"PRAGMA user_version = 99"_s} << u"made by a newer Velmora"_s;
    QTest::newRow("values out of rule")
        << QStringList{u"PRAGMA ignore_check_constraints = ON"_s,
                       u"insert into Paying_Table (Grade, Xue, Semester) values ('1A', 'S1', '2004-02-31')"_s}
        << u"no calendar date"_s;
    // In UTF-8 the byte C3 needs a following byte from 80 to BF, which 28 is not, and FF never
    // occurs. The cast stores the bytes as text without checking them.
    QTest::newRow("invalid UTF-8")
        << QStringList{u"update Student_records set tName = cast(X'C328FF' as text) where rowid = 2"_s}
        << u"Student_records.tName, row id 2"_s;
}

void CopiesTest::restoreRefusesABadSource()
{
    QFETCH(QStringList, damage);
    QFETCH(QString, told);
    testing::TestDatabase db;
    db.exec(u"insert into Class_Table (Grade) values ('kept')"_s);
    QTemporaryDir dir;
    const QString source = dir.filePath(u"source.mdb"_s);
    if (damage == QStringList{u"text"_s}) {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Grade,Professional\n1A,Biology\n");
    } else {
        testing::TestDatabase other;
        QCOMPARE(admin({u"sample"_s, u"--rows"_s, u"300"_s, other.path()}).exitCode, 0);
        if (damage == QStringList{u"damage"_s}) {
            QVERIFY(QFile::copy(other.path(), source)); // its log was folded in when the last connection closed
            QFile file(source);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The beginning of the file, with its header, stays intact. It is still recognised as
            // a database, and the refusal must speak of damage instead of "not a database".
            file.seek(file.size() / 2); // a page in the middle of the tables' data
            file.write(QByteArray(4096, '\xa5'));
        } else {
            QVERIFY(testing::plantInFile(other.path(), damage));
            QVERIFY(QFile::copy(other.path(), source));
        }
    }
    const QString folder = QFileInfo(db.path()).absolutePath();
    // Names and digest are taken after all preparation and directly before the restore, so a
    // difference later can only come from the restore.
    const QStringList before = filesIn(folder);
    const QByteArray digest = digestOf(db.path());

    const Run run = admin({u"restore"_s, source, db.path()});
    QVERIFY(run.exitCode != 0);
    QVERIFY2(run.output.contains(u"Nothing was changed"_s) && run.output.contains(told), qPrintable(run.output));
    QCOMPARE(digestOf(db.path()), digest);
    QStringList after = filesIn(folder);
    // A lock file beside the database is the one leftover allowed. A temporary or a replaced copy
    // would make the lists differ.
    after.removeAll(QFileInfo(db.path()).fileName() + u".lock"_s);
    QCOMPARE(after, before);
}

void CopiesTest::restoreBringsAnOlderCopyUpToDate()
{
    testing::TestDatabase db;
    QTemporaryDir dir;
    const QString source = dir.filePath(u"older.mdb"_s);
    {
        testing::TestDatabase other;
        QCOMPARE(admin({u"sample"_s, u"--rows"_s, u"50"_s, other.path()}).exitCode, 0);
        // Takes an index away and lowers the version number, so the sound sample passes for an
        // older file that the restore has to bring up to date.
        QVERIFY(testing::plantInFile(other.path(), {u"drop index Student_key"_s, u"PRAGMA user_version = 1"_s}));
        QVERIFY(QFile::copy(other.path(), source));
    }
    const QByteArray digest = digestOf(source);
    store::setDatabasePath(db.path());
    const Run run = admin({u"restore"_s, source, db.path()});
    QVERIFY2(run.exitCode == 0 && run.output.contains(u"older Velmora"_s), qPrintable(run.output));
    QCOMPARE(digestOf(source), digest); // the copy itself is left as it was
    // A separate command judges the result, so the restore's own word is not relied on. The count
    // after it shows that all 50 students came through.
    const Run checked = admin({u"check"_s, db.path()});
    QVERIFY2(checked.exitCode == 0, qPrintable(checked.output));
    QCOMPARE(rowsOf(db.path(), u"select count(*) from Student_records"_s), QList<QStringList>{{u"50"_s}});
}

// The first two cases are ones that restore refuses. A backup takes them as they are, and stops
// only where the file cannot be read.
void CopiesTest::backupCopiesWhateverCanBeRead_data()
{
    QTest::addColumn<QStringList>("plant"); // statements, or "damage" for bytes written over a page
    QTest::addColumn<bool>("made");
    QTest::addColumn<QString>("told");
    QTest::newRow("values out of rule")
        << QStringList{u"PRAGMA ignore_check_constraints = ON"_s,
                       u"insert into Paying_Table (Grade, Xue, Semester) values ('9Z', 'S1', '2004-02-31')"_s,
                       u"insert into Results_Table (Xue, ScoresSubjects) values ('S1', 'abc')"_s}
        << true << u"break a rule of their column"_s;
    QTest::newRow("a trigger of its own")
        << QStringList{u"create trigger keep before update on Profile begin select raise(ignore); end"_s} << true
        << QString();
    QTest::newRow("a damaged page") << QStringList{u"damage"_s} << false << u"Stop using the file"_s;
}

void CopiesTest::backupCopiesWhateverCanBeRead()
{
    QFETCH(QStringList, plant);
    QFETCH(bool, made);
    QFETCH(QString, told);
    testing::TestDatabase db;
    QCOMPARE(admin({u"sample"_s, u"--rows"_s, u"300"_s, db.path()}).exitCode, 0);
    if (plant == QStringList{u"damage"_s}) {
        QFile file(db.path());
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(file.size() / 2);
        file.write(QByteArray(4096, '\x5a'));
    } else {
        QVERIFY(testing::plantInFile(db.path(), plant));
    }
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"copy.mdb"_s);
    const Run run = admin({u"backup"_s, db.path(), copy});
    // One line covers both outcomes: the exit code must be zero exactly when a copy is expected,
    // and the message must fit the case.
    QVERIFY2((run.exitCode == 0) == made && run.output.contains(told), qPrintable(run.output));
    QCOMPARE(QFileInfo::exists(copy), made);
    if (!made) {
        QVERIFY2(run.output.contains(u"No backup was made"_s), qPrintable(run.output));
        return;
    }
    // Odd values and foreign triggers are no damage, and the user must not be told to stop using a
    // file that can be read.
    QVERIFY2(!run.output.contains(u"damaged"_s), qPrintable(run.output));
    // The copy holds what the file holds, value for value, its objects too.
    const QString everything = u"select type, name, sql from sqlite_master order by name"_s;
    // typeof tells a text from a number with the same digits, and rowid shows whether rows were
    // renumbered on the way.
    const QString values = u"select rowid, Grade, Xue, Semester, typeof(Semester) from Paying_Table order by rowid"_s;
    QCOMPARE(rowsOf(copy, everything), rowsOf(db.path(), everything));
    const auto rows = rowsOf(db.path(), values);
    // Keeps the comparison below from passing on two empty lists.
    QVERIFY(rows.size() >= 300);
    QCOMPARE(rowsOf(copy, values), rows);
}

void CopiesTest::restoreRefusedWhileTheProgramHasTheFileOpen()
{
    testing::TestDatabase db;
    db.exec(u"insert into Class_Table (Grade) values ('kept')"_s);
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"copy.mdb"_s);
    QCOMPARE(admin({u"backup"_s, db.path(), copy}).exitCode, 0);
    const QByteArray digest = digestOf(db.path());
    {
        RunningProgram program(db.path());
        const Run run = admin({u"restore"_s, copy, db.path()});
        QVERIFY(run.exitCode != 0);
        QVERIFY2(run.output.contains(u"Velmora has"_s) && run.output.contains(u"Nothing was changed"_s),
                 qPrintable(run.output));
        QCOMPARE(digestOf(db.path()), digest);
    }
    // Has to come before the next restore, which succeeds and keeps the replaced file under such a
    // name.
    QVERIFY(QDir(QFileInfo(db.path()).absolutePath()).entryList({u"*-replaced-*"_s}).isEmpty());
    // The same command on the same files now works, so it was the running program that stood in
    // the way.
    const Run closed = admin({u"restore"_s, copy, db.path()});
    QVERIFY2(closed.exitCode == 0, qPrintable(closed.output));
}

void CopiesTest::restoreKilledAtAnyMomentLeavesAWholeFile()
{
    testing::TestDatabase db;
    QCOMPARE(admin({u"sample"_s, u"--rows"_s, u"200"_s, db.path()}).exitCode, 0);
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"copy.mdb"_s);
    {
        testing::TestDatabase other;
        QCOMPARE(admin({u"sample"_s, u"--rows"_s, u"4000"_s, other.path()}).exitCode, 0);
        QCOMPARE(admin({u"backup"_s, other.path(), copy}).exitCode, 0);
    }
    // The two counts lie far apart, so a half-written mixture would match neither of them.
    const int oldRows = 200;
    const int newRows = 4000;

    // How long a whole restore takes here, so the kills fall anywhere within one.
    QElapsedTimer timer;
    timer.start();
    QString scratch = dir.filePath(u"scratch.mdb"_s);
    QCOMPARE(admin({u"restore"_s, copy, scratch}).exitCode, 0);
    // At least 5, so the range for the random delay below is never empty, however fast the
    // machine.
    const int span = std::max<int>(int(timer.elapsed()), 5);

    QSet<int> seen;
    for (int round = 0; round < 16; ++round) {
        QProcess restore;
        restore.start(QStringLiteral(VELMORA_ADMIN), {u"restore"_s, copy, db.path()});
        QVERIFY(restore.waitForStarted());
        // With a span of 400 ms the delay is 0 to 599 ms, so about a third of the kills come after
        // the measured time. With the smallest span, 5, it is 0 to 6 ms.
        QThread::msleep(QRandomGenerator::global()->bounded(span * 3 / 2)); // some rounds finish
        // On Unix this is SIGKILL, which the process cannot catch, so it gets no chance to tidy
        // up. On a restore that has already finished it does nothing.
        restore.kill();
        restore.waitForFinished();
        const Contents after = contentsOf(db.path());
        QCOMPARE(after.integrity, u"ok"_s);
        QVERIFY2(after.grades.size() == oldRows || after.grades.size() == newRows,
                 qPrintable(QString::number(after.grades.size())));
        seen << int(after.grades.size());
        // Without this, later rounds would put the new rows over the new rows, and the count would
        // be 4000 whatever the kill had done.
        if (after.grades.size() == newRows) { // back to the old file for the next round
            testing::TestDatabase fresh;
            QCOMPARE(admin({u"sample"_s, u"--rows"_s, u"200"_s, fresh.path()}).exitCode, 0);
            // The round is part of the name because backup refuses a destination that already
            // exists.
            const QString oldCopy = dir.filePath(u"old-%1.mdb"_s.arg(round));
            QCOMPARE(admin({u"backup"_s, fresh.path(), oldCopy}).exitCode, 0);
            const Run back = admin({u"restore"_s, oldCopy, db.path()});
            QVERIFY2(back.exitCode == 0, qPrintable(back.output)); // no lock or leftover stands in the way
        }
    }
    // Reported and not checked: which outcomes turn up depends on timing, and a run that saw just
    // one of them is still a pass.
    const QString outcomes = u"%1 old, %2 new"_s.arg(seen.contains(oldRows)).arg(seen.contains(newRows));
    qInfo("restores killed in 16 rounds within %d ms; whole files seen (1 = yes): %s", span, qPrintable(outcomes));
}

VELMORA_TEST(CopiesTest)
#include "CopiesTest.moc"
