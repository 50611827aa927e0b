// velmora-admin on a PostgreSQL server: init, check, sample, backup / restore through pg_dump,
// an office's file moved to the server and signed into, and the program's role of least rights.
// Each test works in a database of its own on the test server (the _postgresql run only).

#include "store/History.h"
#include "kinds/PaymentKind.h"
#include "AdminRun.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "store/Database.h"
#include "store/Kinds.h"
#include "store/Password.h"
#include "store/ServerAccounts.h"

#include <QCoreApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QDir>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using testing::admin;
using testing::Run;

namespace {

// An empty values list is no sign of failure: a statement that returns no rows leaves it empty
// too, so callers look at ok first. On failure, reason holds the error of the connection or of the
// statement.
struct Answer {
    bool ok = false;
    QString reason;
    QStringList values; // the first column of every row
};

// Runs SQL on DATABASE of the test server, signed in as USER (the test server's own by default).
Answer sqlOn(const QString &database, const QString &sql, const QVariantList &values = {}, const QString &user = {},
             const QString &password = {})
{
    static int counter = 0;
    const QString name = u"velmora-tool-test-%1"_s.arg(++counter);
    Answer answer;
    {
        const store::ServerSettings server = *testing::testServer();
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, name);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setDatabaseName(database);
        db.setUserName(user.isEmpty() ? server.user : user);
        if (!password.isEmpty())
            db.setPassword(password);
        db.setConnectOptions(u"passfile=/dev/null"_s);
        if (db.open()) {
            QSqlQuery query(db);
            QSqlQuery(db).exec(u"SET client_min_messages TO warning"_s);
            // A server prepares no schema statement: one without values runs as it stands.
            const store::Result<> ran = values.isEmpty() ? (query.exec(sql) ? store::Result<>{}
                                                                            : store::Failure{store::reasonOf(query.lastError())})
                                                         : store::run(query, {sql, values});
            answer.ok = ran.ok();
            answer.reason = ran.reason();
            while (ran && query.isSelect() && query.next())
                answer.values << query.value(0).toString();
        } else {
            answer.reason = store::reasonOf(db.lastError());
        }
    }
    QSqlDatabase::removeDatabase(name);
    return answer;
}

// For statements a test needs as its groundwork. A failed check marks the running test as failed
// but returns from this helper only, so the caller goes on with its next line.
void mustRun(const QString &database, const QString &sql)
{
    const Answer answer = sqlOn(database, sql);
    QVERIFY2(answer.ok, qPrintable(sql + u": "_s + answer.reason));
}

// A database of its own on the test server, and settings folders of its own for velmora-admin
// (so that no real settings reach the test), dropped again at the end.
class ScratchDatabase {
public:
    // The process number keeps parallel runs apart and the counter keeps databases within one run
    // apart: the second one of process 4711 is velmora_tool_4711_2. Lower case letters, digits and
    // underscores need no quoting in SQL. The statement runs on the shared test database, because
    // the new one does not exist yet.
    ScratchDatabase()
        : m_name(u"velmora_tool_%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(++s_count))
    {
        mustRun(testing::testServer()->name, u"CREATE DATABASE %1"_s.arg(m_name));
    }
    // Sent from the shared database, since PostgreSQL refuses to drop the one a session is
    // connected to. FORCE ends sessions that are still open there, and IF EXISTS covers a database
    // that was not created.
    ~ScratchDatabase() { sqlOn(testing::testServer()->name, u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(m_name)); }

    QString name() const { return m_name; }
    QString config() const { return m_config.path(); }
    // PGDATABASE leads the tool to this database while no settings file says otherwise. Both the
    // user's and the system-wide settings folders point to the temporary one, which is empty
    // unless a test writes to it.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"PGDATABASE"_s, m_name);
        environment.insert(u"XDG_CONFIG_HOME"_s, m_config.path());
        environment.insert(u"XDG_CONFIG_DIRS"_s, m_config.path());
        return environment;
    }
    Run admin(const QStringList &arguments, const QByteArray &input = {}) const
    {
        return testing::admin(arguments, input, {}, environment());
    }
    // A failed query only warns and gives an empty list. Callers that take value(0) then get an
    // empty string, and a number made from it is 0.
    QStringList values(const QString &sql, const QVariantList &bound = {}) const
    {
        const Answer answer = sqlOn(m_name, sql, bound);
        if (!answer.ok)
            qWarning("%s: %s", qPrintable(sql), qPrintable(answer.reason));
        return answer.values;
    }
    // "Table rows" for each of the six tables.
    QStringList counts() const
    {
        QStringList all;
        // The kinds set the order of the entries, so the lists of two databases can be compared
        // place by place.
        for (const store::RecordKind *kind : store::kinds::all())
            all << kind->table + u' ' + values(u"select count(*) from %1"_s.arg(kind->table)).value(0);
        return all;
    }
    // Counts what stands in the public schema: 0 shows that a refused restore or move left nothing
    // behind, 6 that the office's tables are there.
    int tables() const
    {
        return values(u"select count(*) from information_schema.tables where table_schema = 'public'"_s).value(0).toInt();
    }

private:
    static inline int s_count = 0;
    QString m_name;
    QTemporaryDir m_config;
};

// The login role of the account NAME in DB.
QString roleIn(const ScratchDatabase &db, const QString &name)
{
    store::ServerSettings at = *testing::testServer();
    at.name = db.name();
    return store::server_accounts::roleOf(at, name);
}

// Whether NAME signs in with PASSWORD on the server, as the sign-in window signs in: as its own
// role, with SCRAM; and whether that account must choose a new password first.
bool signsIn(const ScratchDatabase &db, const QString &name, const QString &password)
{
    return sqlOn(db.name(), u"select 1"_s, {}, roleIn(db, name), password).ok;
}
bool mustChange(const ScratchDatabase &db, const QString &name, const QString &password)
{
    return sqlOn(db.name(), u"select velmora_must_change()"_s, {}, roleIn(db, name), password).values ==
           QStringList{u"true"_s};
}

// A file of the office: init, sample rows, and a second account with a name and password
// beyond ASCII, written as the program writes them.
QString officeFile(const QTemporaryDir &dir, int rows)
{
    const QString file = dir.filePath(u"Information.mdb"_s);
    if (admin({u"init"_s, file}, "secret-word\n").exitCode != 0 ||
        admin({u"sample"_s, u"--rows"_s, QString::number(rows), file}).exitCode != 0)
        return {};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"office"_s);
        db.setDatabaseName(file);
        db.open();
        (void)store::history::registerAccountFunction(db);
        QSqlQuery query(db);
        (void)store::run(query, {u"insert into Profile (tUser, tPassword, Status) values (?, ?, 'Users')"_s,
                                 {u"Zoë Ødegård"_s, *store::password::hash(u"päss wörd"_s)}});
    }
    QSqlDatabase::removeDatabase(u"office"_s);
    return file;
}

QStringList fileValues(const QString &file, const QString &sql)
{
    QStringList values;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"office"_s);
        db.setDatabaseName(file);
        db.open();
        (void)store::history::registerAccountFunction(db);
        QSqlQuery query(db);
        query.exec(sql);
        while (query.next())
            values << query.value(0).toString();
    }
    QSqlDatabase::removeDatabase(u"office"_s);
    return values;
}

} // namespace

class ServerToolTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void initMakesTablesAndAdministrator();
    void checkFindsWhatIsWrong_data();
    void checkFindsWhatIsWrong();
    void upgradeAddsWhatAnOlderInitLacks();
    void backupRestoresEveryRow();
    void restoreRefusesBadDump_data();
    void restoreRefusesBadDump();
    void movedOfficeSignsInAsBefore();
    void refusedMoveWritesNothing();
    void moveRefusesValuesThatAreNoText_data();
    void moveRefusesValuesThatAreNoText();
    void programRoleReadsAndWritesOnly();
    void usersAccountCannotRaiseItself_data();
    void usersAccountCannotRaiseItself();
    void settingsNameTheServer();
    void groupWithoutEngineIsTold();

private:
    // A member, so that the folder and the dump in it last until the final test has run.
    QTemporaryDir m_dumps;
    QString m_dump; // a sound dump of init and 20 sample rows
};

void ServerToolTest::initTestCase()
{
    if (!testing::onTestServer())
        QSKIP("needs the test server (the _postgresql run)");
    ScratchDatabase db;
    QCOMPARE(db.admin({u"init"_s, u"--server"_s}, "secret-word\n").exitCode, 0);
    QCOMPARE(db.admin({u"sample"_s, u"--rows"_s, u"20"_s, u"--server"_s}).exitCode, 0);
    const Run backup = db.admin({u"backup"_s, u"--server"_s, m_dumps.path()});
    QVERIFY2(backup.exitCode == 0, qPrintable(backup.output));
    const QStringList made = QDir(m_dumps.path()).entryList(QDir::Files);
    QCOMPARE(made.size(), 1);
    m_dump = m_dumps.filePath(made.first());
}

void ServerToolTest::initMakesTablesAndAdministrator()
{
    ScratchDatabase db;
    const Run init = db.admin({u"init"_s, u"--user"_s, u"Chef"_s, u"--server"_s}, "secret-word\n");
    QVERIFY2(init.exitCode == 0, qPrintable(init.output));
    QVERIFY(signsIn(db, u"chef"_s, u"secret-word"_s));
    QVERIFY(!signsIn(db, u"Chef"_s, u"Secret-word"_s));
    const Run check = db.admin({u"check"_s, u"--server"_s});
    QVERIFY2(check.exitCode == 0 && check.out.endsWith(u"All is well.\n"_s), qPrintable(check.output));

    const Run again = db.admin({u"init"_s, u"--server"_s}, "other-word\n");
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.output.contains(u"left as it is"_s), qPrintable(again.output));
    QCOMPARE(db.values(u"select tUser from Profile"_s), QStringList{u"Chef"_s});
    // A file beside --server is refused, not taken for a second target.
    QCOMPARE(db.admin({u"check"_s, u"--server"_s, u"Information.mdb"_s}).exitCode, 64);
}

void ServerToolTest::checkFindsWhatIsWrong_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("finding");
    QTest::newRow("table missing") << u"DROP TABLE Results_Table"_s << uR"(Results_Table \.+ missing)"_s;
    QTest::newRow("column missing") << u"ALTER TABLE Paying_Table DROP COLUMN %1"_s.arg(
        payments::recordKind().columns.last().name) << u"lacks the columns"_s;
    QTest::newRow("unique key index missing") << u"DROP INDEX Class_keyUnique"_s << uR"(Class_keyUnique \.+ missing)"_s;
    QTest::newRow("duplicate keys") << u"DROP INDEX Class_keyUnique; INSERT INTO Class_Table (Grade, Professional) VALUES ('2001-1', 'Biology'), (' 2001-1 ', 'BIOLOGY')"_s
                                    << u"1 keys are held by more than one row"_s;
}

void ServerToolTest::checkFindsWhatIsWrong()
{
    QFETCH(QString, damage);
    QFETCH(QString, finding);
    ScratchDatabase db;
    QCOMPARE(db.admin({u"init"_s, u"--server"_s}, "secret-word\n").exitCode, 0);
    for (const QString &statement : damage.split(u"; "_s))
        mustRun(db.name(), statement);
    const Run check = db.admin({u"check"_s, u"--server"_s});
    QCOMPARE(check.exitCode, 1);
    QVERIFY2(check.out.contains(QRegularExpression(finding)) && check.out.contains(u"problems found"_s), qPrintable(check.output));
}

// A database made before the trigram indexes: check names them, upgrade --server adds them
// (and the extension) and leaves the rows as they were, and a second upgrade changes nothing.
void ServerToolTest::upgradeAddsWhatAnOlderInitLacks()
{
    ScratchDatabase db;
    QCOMPARE(db.admin({u"init"_s, u"--server"_s}, "secret-word\n").exitCode, 0);
    QCOMPARE(db.admin({u"sample"_s, u"--rows"_s, u"20"_s, u"--server"_s}).exitCode, 0);
    const QStringList counts = db.counts();
    mustRun(db.name(), u"DROP EXTENSION pg_trgm CASCADE"_s);
    const Run check = db.admin({u"check"_s, u"--server"_s});
    QCOMPARE(check.exitCode, 1);
    QVERIFY2(check.out.contains(QRegularExpression(uR"(Student_Origin_trigrams \.+ missing)"_s)), qPrintable(check.output));
    const Run upgrade = db.admin({u"upgrade"_s, u"--server"_s});
    QCOMPARE(upgrade.exitCode, 0);
    QVERIFY2(upgrade.output.contains(u"Student_Origin_trigrams"_s), qPrintable(upgrade.output));
    QCOMPARE(db.admin({u"check"_s, u"--server"_s}).exitCode, 0);
    QCOMPARE(db.counts(), counts);
    const Run again = db.admin({u"upgrade"_s, u"--server"_s});
    QCOMPARE(again.exitCode, 0);
    QVERIFY2(again.output.contains(u"nothing was changed"_s), qPrintable(again.output));
    QCOMPARE(db.admin({u"upgrade"_s, u"--server"_s, u"Information.mdb"_s}).exitCode, 64);
}

void ServerToolTest::backupRestoresEveryRow()
{
    ScratchDatabase source;
    QCOMPARE(source.admin({u"init"_s, u"--server"_s}, "secret-word\n").exitCode, 0);
    QCOMPARE(source.admin({u"sample"_s, u"--rows"_s, u"30"_s, u"--server"_s}).exitCode, 0);
    QTemporaryDir dir;
    const QString dump = dir.filePath(u"office.dump"_s);
    const Run backup = source.admin({u"backup"_s, u"--server"_s, dump});
    QVERIFY2(backup.exitCode == 0, qPrintable(backup.output));
    QCOMPARE(source.admin({u"backup"_s, u"--server"_s, dump}).exitCode, 1); // never over an earlier copy

    ScratchDatabase target;
    const Run restore = target.admin({u"restore"_s, dump, u"--server"_s});
    QVERIFY2(restore.exitCode == 0, qPrintable(restore.output));
    QCOMPARE(target.counts(), source.counts());
    QCOMPARE(target.values(u"select tUser from Profile"_s), QStringList{u"admin"_s});
    QCOMPARE(target.admin({u"check"_s, u"--server"_s}).exitCode, 0);
    // The restored tables keep the server's rule on keys.
    QVERIFY(!sqlOn(target.name(), u"insert into Class_Table (Grade, Professional) select ' ' || Grade, upper(Professional) from Class_Table limit 1"_s).ok);

    // Into a database that holds the tables already: refused, nothing added.
    const Run twice = target.admin({u"restore"_s, dump, u"--server"_s});
    QCOMPARE(twice.exitCode, 1);
    QCOMPARE(target.counts(), source.counts());
}

void ServerToolTest::restoreRefusesBadDump_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("no dump at all") << u"text"_s;
    QTest::newRow("cut off halfway") << u"truncated"_s;
    QTest::newRow("a dump of another database") << u"foreign"_s;
}

void ServerToolTest::restoreRefusesBadDump()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString bad = dir.filePath(u"bad.dump"_s);
    if (kind == u"foreign"_s) {
        // Lives only in this block, so the dump has to be taken before the block ends and the
        // database is dropped.
        ScratchDatabase other;
        mustRun(other.name(), u"CREATE TABLE notes (line text)"_s);
        // Calls pg_dump directly to get a sound dump that merely lacks the office's tables. Only
        // the database is named, so pg_dump has to find the test server through libpq's variables
        // or defaults.
        QVERIFY(QProcess::execute(u"pg_dump"_s, {u"--format=custom"_s, u"--file=%1"_s.arg(bad), other.name()}) == 0);
    } else {
        QFile source(m_dump);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray whole = source.readAll();
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Half of a real dump still begins like one: of 10001 bytes the first 5000 are kept. The
        // file is flushed and closed when the block ends, before restore reads it.
        file.write(kind == u"text"_s ? QByteArray("Grade,Major\n2001-1,Biology\n") : whole.left(whole.size() / 2));
    }
    ScratchDatabase target;
    const Run restore = target.admin({u"restore"_s, bad, u"--server"_s});
    QCOMPARE(restore.exitCode, 1);
    QVERIFY2(restore.output.contains(u"Nothing was changed"_s), qPrintable(restore.output));
    QCOMPARE(target.tables(), 0);
}

void ServerToolTest::movedOfficeSignsInAsBefore()
{
    QTemporaryDir dir;
    const QString file = officeFile(dir, 25);
    QVERIFY(!file.isEmpty());
    ScratchDatabase db;
    const Run move = db.admin({u"move-to-server"_s, file});
    QVERIFY2(move.exitCode == 0, qPrintable(move.output));
    QStringList fileCounts;
    for (const store::RecordKind *kind : store::kinds::all())
        fileCounts << kind->table + u' ' + fileValues(file, u"select count(*) from %1"_s.arg(kind->table)).value(0);
    QCOMPARE(db.counts(), fileCounts);
    // No hash reaches the server: each account gets a password for its first sign-in, shown once.
    QCOMPARE(db.values(u"select distinct tPassword from Profile"_s), QStringList{QString()});
    const QStringList names = fileValues(file, u"select tUser from Profile order by rowid"_s);
    QCOMPARE(names.size(), 2);
    for (const QString &name : names) {
        const QRegularExpressionMatch shown =
            QRegularExpression(u"\\n  "_s + QRegularExpression::escape(name) + u"    (\\S{12})(\\n|$)"_s).match(move.output);
        QVERIFY2(shown.hasMatch(), qPrintable(move.output));
        const QString once = shown.captured(1);
        QVERIFY(signsIn(db, name.toUpper(), once));
        QVERIFY(mustChange(db, name, once));
        QVERIFY(!signsIn(db, name, u"secret-word"_s));
    }
    QVERIFY(!signsIn(db, u"ZOË ØDEGÅRD"_s, u"päss wörd"_s));
    QCOMPARE(db.admin({u"check"_s, u"--server"_s}).exitCode, 0);
    // The file's record history came with it, entry by entry, and the move wrote one entry of
    // its own for each table; the server's writes then go on after them.
    const QString entries = u"select id || ' ' || Kind || ' ' || Action || ' ' || Account || ' ' || coalesce(RowKey, 'null') "
                            "|| ' ' || coalesce(After, 'null') from History where Action <> 'move' order by id"_s;
    QStringList carried;
    for (const QString &entry : fileValues(file, entries))
        carried << entry;
    QStringList onServer;
    for (const QString &entry : db.values(u"select id || ' ' || Kind || ' ' || Action || ' ' || Account || ' ' || "
                                          "coalesce(RowKey::text, 'null') || ' ' || coalesce(After::text, 'null') from "
                                          "History where Action <> 'move' order by id"_s))
        onServer << entry;
    QCOMPARE(onServer.size(), carried.size());
    QVERIFY(carried.size() > 25);
    for (qsizetype i = 0; i < carried.size(); ++i)
        QCOMPARE(onServer[i].section(u' ', 0, 3), carried[i].section(u' ', 0, 3));
    QCOMPARE(db.values(u"select count(*) from History where Action = 'move' and Account = session_user"_s).value(0),
             QString::number(store::kinds::all().size()));
    QVERIFY(db.values(u"select count(*) from History where Action = 'move' and id <= (select max(id) from History "
                      "where Action <> 'move')"_s).value(0) == u"0"_s);

    // A second move would mix two offices: refused, nothing added.
    QCOMPARE(db.admin({u"move-to-server"_s, file}).exitCode, 1);
    QCOMPARE(db.counts(), fileCounts);
}

void ServerToolTest::refusedMoveWritesNothing()
{
    // Two classes the file tells apart (its letter case rule knows ASCII only) and the server
    // holds to be one key: the move stops, and the server keeps none of it.
    QTemporaryDir dir;
    const QString file = officeFile(dir, 5);
    QVERIFY(!file.isEmpty());
    {
        QSqlDatabase office = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"office"_s);
        office.setDatabaseName(file);
        office.open();
        QVERIFY(store::history::registerAccountFunction(office));
        QSqlQuery query(office);
        QVERIFY(query.exec(u"insert into Class_Table (Grade, Professional) values ('Äpfel', 'Öko'), ('äpfel', 'öko')"_s));
    }
    QSqlDatabase::removeDatabase(u"office"_s);
    ScratchDatabase db;
    const Run move = db.admin({u"move-to-server"_s, file});
    QCOMPARE(move.exitCode, 1);
    QVERIFY2(move.output.contains(u"Nothing was written to the server"_s), qPrintable(move.output));
    // The server's refusal alone, without the driver's warnings about the aborted transaction.
    QVERIFY2(!move.output.contains(u"Unable to free statement"_s), qPrintable(move.output));
    QCOMPARE(db.tables(), 0);
    // Nor is a file that is no office's database moved.
    QFile text(dir.filePath(u"notes.mdb"_s));
    QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not a database") > 0);
    text.close();
    QCOMPARE(db.admin({u"move-to-server"_s, text.fileName()}).exitCode, 1);
    QCOMPARE(db.tables(), 0);
}

// A stored value that is no UTF-8 text (a blob, or text with bytes no decoder takes) would reach
// the server as other text: the move names it and writes nothing.
void ServerToolTest::moveRefusesValuesThatAreNoText_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("named");
    QTest::newRow("a blob") << u"Class_Table"_s << u"Counsellors"_s << u"X'00C328FF'"_s
                            << u"column Counsellors holds bytes, not text (00 C3 28 FF)"_s;
    QTest::newRow("text that is no UTF-8") << u"Student_records"_s << u"HomeAddress"_s
                                           << u"cast(X'C328FF' as text)"_s
                                           << u"column HomeAddress holds bytes that are no UTF-8 text (C3 28 FF)"_s;
    QTest::newRow("a cut-off character") << u"Paying_Table"_s << u"tName"_s << u"cast(X'41E4B8' as text)"_s
                                         << u"column tName holds bytes that are no UTF-8 text (41 E4 B8)"_s;
}

void ServerToolTest::moveRefusesValuesThatAreNoText()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, named);
    QTemporaryDir dir;
    const QString file = officeFile(dir, 5);
    QVERIFY(!file.isEmpty());
    {
        QSqlDatabase office = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"office"_s);
        office.setDatabaseName(file);
        office.open();
        QVERIFY(store::history::registerAccountFunction(office));
        QSqlQuery query(office);
        QVERIFY2(query.exec(u"update %1 set %2 = %3 where rowid = 3"_s.arg(table, column, value)),
                 qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(u"office"_s);
    ScratchDatabase db;
    const Run move = db.admin({u"move-to-server"_s, file});
    QCOMPARE(move.exitCode, 1);
    QVERIFY2(move.output.contains(u"%1 row 3 ("_s.arg(table)) && move.output.contains(named) &&
                 move.output.contains(u"Nothing was written to the server"_s),
             qPrintable(move.output));
    QCOMPARE(db.tables(), 0);
}

void ServerToolTest::programRoleReadsAndWritesOnly()
{
    const QString role = u"velmora_seat_%1"_s.arg(QCoreApplication::applicationPid());
    const QString shared = testing::testServer()->name;
    mustRun(shared, u"CREATE ROLE %1 LOGIN PASSWORD 'seat-pass'"_s.arg(role));
    const auto dropRole = qScopeGuard([&] { sqlOn(shared, u"DROP ROLE IF EXISTS %1"_s.arg(role)); });
    {
        ScratchDatabase db;
        QCOMPARE(db.admin({u"init"_s, u"--server"_s}, "secret-word\n").exitCode, 0);
        const Run grant = db.admin({u"grant-seat"_s, role});
        QVERIFY2(grant.exitCode == 0, qPrintable(grant.output));

        struct Attempt {
            QString sql;
            bool allowed;
        };
        const QList<Attempt> attempts{
            {u"insert into Class_Table (Grade, Professional) values ('2009-1', 'Biology')"_s, true},
            {u"update Class_Table set Counsellors = 'Hollis' where Grade = '2009-1'"_s, true},
            {u"select count(*) from Profile"_s, true},
            {u"delete from Class_Table where Grade = '2009-1'"_s, true},
            {u"create table Notes (line text)"_s, false},
            {u"drop table Class_Table"_s, false},
            {u"alter table Profile add column Extra text"_s, false},
            {u"create index Class_extra on Class_Table (Counsellors)"_s, false},
            // The record history: read, never changed, removed or written in another's name.
            {u"select count(*) from History"_s, true},
            {u"update History set Account = 'admin' where Kind = 'Class_Table'"_s, false},
            {u"delete from History"_s, false},
            {u"truncate History"_s, false},
            {u"insert into History (AtUtc, AtLocal, Account, Kind, Action) values ('2001-01-01T00:00:00.000Z', "
             "'2001-01-01T00:00:00.000+00:00', 'admin', 'Class_Table', 'add')"_s, false},
            {u"alter table History disable trigger history_kept"_s, false},
            {u"alter table Class_Table disable trigger Class_history"_s, false},
        };
        for (const Attempt &attempt : attempts) {
            const Answer answer = sqlOn(db.name(), attempt.sql, {}, role, u"seat-pass"_s);
            QVERIFY2(answer.ok == attempt.allowed, qPrintable(attempt.sql + u": "_s + answer.reason));
        }
        QCOMPARE(db.tables(), 8); // the six, the functions' own table of one-time passwords, the history
        // The seat's add, change and removal each left their entry, in the seat's own name.
        QCOMPARE(db.values(u"select Action || ' ' || Account from History where Kind = 'Class_Table' order by id"_s),
                 (QStringList{u"add "_s + role, u"change "_s + role, u"remove "_s + role}));
    }
}

// What a Users account may do with psql on its own connection: the record tables' rows and the
// accounts' names and statuses, nothing of the accounts beyond.
void ServerToolTest::usersAccountCannotRaiseItself_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("reads names and statuses") << u"select tUser, Status from Profile"_s << true;
    QTest::newRow("writes a record") << u"insert into Class_Table (Grade, Professional) values ('2009-1', 'Art')"_s << true;
    QTest::newRow("raises itself") << u"update Profile set Status = 'Administrator'"_s << false;
    QTest::newRow("adds an account row") << u"insert into Profile (tUser, tPassword, Status) values ('x', '', 'Administrator')"_s << false;
    QTest::newRow("reads the password column") << u"select tPassword from Profile"_s << false;
    QTest::newRow("reads the one-time passwords") << u"select * from velmora_sign_in"_s << false;
    QTest::newRow("joins the administrators") << u"grant \"{admins}\" to current_user"_s << false;
    QTest::newRow("gives itself a right") << u"alter role current_user createrole"_s << false;
    QTest::newRow("adds an account") << u"select velmora_add_account('mallory', '{prefix}mallory', 'Administrator', "
                                        "'SCRAM-SHA-256$4096:c2FsdA==$eA==:eA==')"_s << false;
    QTest::newRow("removes an account") << u"select velmora_remove_account('admin', '{prefix}admin')"_s << false;
}

void ServerToolTest::usersAccountCannotRaiseItself()
{
    QFETCH(QString, sql);
    QFETCH(bool, allowed);
    ScratchDatabase db;
    QCOMPARE(db.admin({u"init"_s, u"--server"_s}, "secret-word\n").exitCode, 0);
    store::ServerSettings at = *testing::testServer();
    at.name = db.name();
    const store::server_accounts::OfficeRoles roles = store::server_accounts::officeRoles(at);
    const QString clerk = roleIn(db, u"clerk"_s);
    mustRun(db.name(), u"CREATE ROLE \"%1\" LOGIN PASSWORD 'clerk-pass' IN ROLE \"%2\""_s.arg(clerk, roles.users));
    const auto dropRole = qScopeGuard([&] { sqlOn(db.name(), u"DROP ROLE IF EXISTS \"%1\""_s.arg(clerk)); });
    mustRun(db.name(), u"INSERT INTO Profile (tUser, tPassword, Status) VALUES ('clerk', '', 'Users')"_s);

    QProcess psql;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"PGPASSWORD"_s, u"clerk-pass"_s);
    environment.insert(u"PGPASSFILE"_s, u"/dev/null"_s);
    psql.setProcessEnvironment(environment);
    psql.start(u"psql"_s, {u"-X"_s, u"-q"_s, u"-v"_s, u"ON_ERROR_STOP=1"_s, u"-h"_s, at.host, u"-U"_s, clerk,
                          u"-d"_s, db.name(), u"-c"_s,
                          QString(sql).replace(u"{admins}"_s, roles.administrators).replace(u"{prefix}"_s, roles.accountPrefix)});
    QVERIFY(psql.waitForFinished(60000));
    const QString said = QString::fromUtf8(psql.readAllStandardError());
    QVERIFY2((psql.exitCode() == 0) == allowed, qPrintable(said));
    if (!allowed)
        QVERIFY2(said.contains(u"permission denied"_s) || said.contains(u"must have admin option"_s) ||
                     said.contains(u"only an administrator"_s),
                 qPrintable(said));
    QCOMPARE(db.values(u"select Status from Profile order by tUser"_s), (QStringList{u"Administrator"_s, u"Users"_s}));
    QVERIFY(signsIn(db, u"admin"_s, u"secret-word"_s));
}

void ServerToolTest::settingsNameTheServer()
{
    // Each part of where velmora-admin goes comes from the first that gives it: --username,
    // libpq's variables, the settings, libpq's default. The settings name a user that does not
    // exist, so only a command that goes past them signs in.
    ScratchDatabase db;
    QDir(db.config()).mkpath(u"Velmora"_s);
    QSettings settings(db.config() + u"/Velmora/Velmora.conf"_s, QSettings::IniFormat);
    settings.beginGroup(u"Database"_s);
    settings.setValue(u"engine"_s, u"postgresql"_s);
    settings.setValue(u"host"_s, testing::testServer()->host);
    settings.setValue(u"name"_s, db.name());
    settings.setValue(u"user"_s, u"velmora_nobody"_s);
    settings.endGroup();
    settings.sync();
    QProcessEnvironment settingsAlone = db.environment();
    for (const QString &variable : {u"PGHOST"_s, u"PGDATABASE"_s, u"PGUSER"_s})
        settingsAlone.remove(variable);

    const Run asSet = admin({u"check"_s, u"--server"_s}, {}, {}, settingsAlone);
    QVERIFY2(asSet.exitCode != 0 && asSet.output.contains(u"velmora_nobody"_s), qPrintable(asSet.output));
    QProcessEnvironment withUser = settingsAlone;
    withUser.insert(u"PGUSER"_s, testing::testServer()->user);
    const Run init = admin({u"init"_s, u"--server"_s}, "secret-word\n", {}, withUser);
    QVERIFY2(init.exitCode == 0, qPrintable(init.output));
    // Where it went, as libpq went there: the settings' host and database, the default port.
    QVERIFY2(init.output.contains(u"the database %1 on the server %2, port 5432"_s.arg(db.name(), testing::testServer()->host)),
             qPrintable(init.output));
    QVERIFY(signsIn(db, u"admin"_s, u"secret-word"_s));

    QProcessEnvironment wrongUser = settingsAlone;
    wrongUser.insert(u"PGUSER"_s, u"velmora_nobody_either"_s);
    const Run named = admin({u"check"_s, u"--server"_s, u"--username"_s, testing::testServer()->user}, {}, {}, wrongUser);
    QVERIFY2(named.exitCode == 0, qPrintable(named.output));
    // --username goes with --server only.
    QCOMPARE(admin({u"check"_s, u"--username"_s, u"someone"_s}, {}, {}, wrongUser).exitCode, 64);
}

void ServerToolTest::groupWithoutEngineIsTold()
{
    ScratchDatabase db;
    QDir(db.config()).mkpath(u"Velmora"_s);
    QSettings settings(db.config() + u"/Velmora/Velmora.conf"_s, QSettings::IniFormat);
    settings.setValue(u"Database/host"_s, u"db.office"_s);
    settings.sync();
    // No server in the settings: the variables name the scratch database, as they always did.
    const Run init = db.admin({u"init"_s, u"--server"_s}, "secret-word\n");
    QVERIFY2(init.exitCode == 0, qPrintable(init.output));
    QVERIFY2(init.output.contains(u"names host= but no engine"_s), qPrintable(init.output));
}

VELMORA_TEST(ServerToolTest)
#include "ServerToolTest.moc"
