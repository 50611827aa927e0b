// The record history: every write of a record, by every kind, leaves exactly one entry in its
// own transaction, naming who wrote it and the row before and after; an account's entries hold
// no password; a write whose entry cannot be stored is refused whole; the entries stay as
// written; a killed writer leaves as many entries as rows; a program that does not name its
// writer cannot change a record on the file.

#include "store/Database.h"
#include "store/FileConnection.h"
#include "store/History.h"
#include "store/KeyedWrites.h"
#include "store/Kinds.h"
#include "store/Module1.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QFile>
#include <QTest>
#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using store::records::ColumnValues;
using store::records::KeyedWrite;
namespace history = store::history;

Q_DECLARE_METATYPE(const store::RecordKind *)

namespace {

// Who the entries of this test's writes must name: on the file the signed-in user, on the
// server the login role the test signs in as.
QString expectedAccount() { return testing::onTestServer() ? testing::testServer()->user : u"clerk"_s; }

// The I-th sample row of KIND as column values, and its key.
ColumnValues sampleValues(const store::RecordKind &kind, int i)
{
    const QVariantList values = kind.sampleRow(i);
    ColumnValues row;
    for (qsizetype c = 0; c < kind.columns.size(); ++c)
        row << store::records::ColumnValue{kind.columns[c].name, values.value(c)};
    return row;
}

QStringList keyOf(const store::RecordKind &kind, const ColumnValues &row)
{
    QStringList key;
    for (const QString &column : kind.key) {
        for (const auto &value : row) {
            if (value.column == column)
                key << value.value.toString();
        }
    }
    return key;
}

QList<history::Entry> entries(const QString &kind = {})
{
    store::Connection connection;
    const auto read = connection.select(
        {u"select %1 from History%2 order by id"_s.arg(history::selectList(), kind.isEmpty() ? QString() : u" where Kind = ?"_s),
         kind.isEmpty() ? QVariantList() : QVariantList{kind}});
    if (!read)
        qWarning("the history cannot be read: %s", qPrintable(read.reason()));
    return read ? history::entriesOf(read->rows) : QList<history::Entry>();
}

// The values as text, column by column, for comparing what was written with what an entry holds.
QStringList texts(const ColumnValues &values, const QStringList &columns)
{
    QStringList all;
    for (const QString &column : columns) {
        QString text = u"<none>"_s;
        for (const auto &value : values) {
            if (value.column == column)
                text = value.value.isNull() ? QString() : value.value.toString();
        }
        all << column + u"="_s + text;
    }
    return all;
}

QStringList textsOf(const store::RecordKind &kind, const QString &json)
{
    const auto decoded = history::rowValues(kind, json);
    if (!decoded || !*decoded)
        return {u"<no row: %1>"_s.arg(json)};
    return texts(**decoded, history::recordedColumns(kind));
}

int rowsOf(const QString &table)
{
    store::Connection connection;
    const auto counted = connection.select({u"select count(*) from %1"_s.arg(table), {}});
    return counted ? counted->rows.value(0).value(0).toInt() : -1;
}

} // namespace

class HistoryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { Module1::CurrentUser = u"clerk"_s; }
    void cleanup() { Module1::CurrentUser.clear(); }
    void everyKindsWriteLeavesOneEntry_data();
    void everyKindsWriteLeavesOneEntry();
    void accountsLeaveEntriesWithoutTheirPasswords();
    void aWriteWhoseEntryCannotBeStoredIsRefused_data();
    void aWriteWhoseEntryCannotBeStoredIsRefused();
    void entriesAreKeptAsWritten_data();
    void entriesAreKeptAsWritten();
    void aProgramThatDoesNotNameItsWriterChangesNothing();
    void aKilledWriterLeavesAsManyEntriesAsRows();
};

void HistoryTest::everyKindsWriteLeavesOneEntry_data()
{
    QTest::addColumn<const store::RecordKind *>("kind");
    for (const store::RecordKind *kind : store::kinds::records())
        QTest::newRow(qPrintable(kind->table)) << kind;
}

// Increase, Laws and Remove of every window come to these three writes.
void HistoryTest::everyKindsWriteLeavesOneEntry()
{
    QFETCH(const store::RecordKind *, kind);
    testing::TestDatabase db;
    const int before = int(entries().size());
    const ColumnValues row = sampleValues(*kind, 7);
    const QStringList key = keyOf(*kind, row);
    store::Connection connection;
    const auto added = store::records::addKeyed(connection, *kind, key, row);
    QVERIFY2(added && added->outcome == KeyedWrite::Outcome::Written, qPrintable(added.reason()));

    // The first column that is no key column is changed.
    QString changed;
    for (const store::Column &column : kind->columns) {
        if (!kind->key.contains(column.name) && column.type == store::ColumnType::Text && changed.isEmpty())
            changed = column.name;
    }
    QVERIFY(!changed.isEmpty());
    const auto laws = store::records::changeKeyed(connection, *kind, {{changed, u"Changed by the test"_s}}, key);
    QVERIFY2(laws && laws->outcome == KeyedWrite::Outcome::Written, qPrintable(laws.reason()));
    ColumnValues after = row;
    for (auto &value : after) {
        if (value.column == changed)
            value.value = u"Changed by the test"_s;
    }
    const auto removed = store::records::removeKeyed(connection, *kind, key);
    QVERIFY2(removed && removed->outcome == KeyedWrite::Outcome::Written, qPrintable(removed.reason()));

    const QList<history::Entry> all = entries();
    QCOMPARE(all.size(), before + 3);
    const QList<history::Entry> written = all.mid(before);
    const QStringList recorded = history::recordedColumns(*kind);
    QStringList actions;
    for (const history::Entry &entry : written) {
        actions << entry.action;
        QCOMPARE(entry.kind, kind->table);
        QCOMPARE(entry.account, expectedAccount());
        QVERIFY2(entry.atUtc.endsWith(u'Z') && entry.atUtc.size() == 24, qPrintable(entry.atUtc));
        QCOMPARE(entry.atLocal.left(19), entry.atUtc.left(19)); // the tests run in UTC
        const auto rowKey = history::keyValues(entry.rowKey);
        QVERIFY2(rowKey, qPrintable(rowKey.reason()));
        QStringList keyTexts;
        for (const QVariant &value : *rowKey)
            keyTexts << value.toString();
        QCOMPARE(keyTexts, key);
    }
    QCOMPARE(actions, (QStringList{u"add"_s, u"change"_s, u"remove"_s}));
    QVERIFY(written[0].before.isEmpty());
    QCOMPARE(textsOf(*kind, written[0].after), texts(row, recorded));
    QCOMPARE(textsOf(*kind, written[1].before), texts(row, recorded));
    QCOMPARE(textsOf(*kind, written[1].after), texts(after, recorded));
    QCOMPARE(textsOf(*kind, written[2].before), texts(after, recorded));
    QVERIFY(written[2].after.isEmpty());
}

// An account added, its password changed, and removed, as the accounts' windows write them.
void HistoryTest::accountsLeaveEntriesWithoutTheirPasswords()
{
    testing::TestDatabase db;
    db.addAccount(u"Quill"_s, u"first words"_s, u"Users"_s);
    const QString firstHash = db.rows(u"select tPassword from Profile where tUser = 'Quill'"_s).value(0).value(0);
    db.exec(u"update Profile set tPassword = ? where tUser = ?"_s, {u"$argon2id$another-hash"_s, u"Quill"_s});
    db.exec(u"delete from Profile where tUser = ?"_s, {u"Quill"_s});

    QStringList actions;
    for (const history::Entry &entry : entries(u"Profile"_s)) {
        actions << entry.action;
        QCOMPARE(entry.account, expectedAccount() == u"clerk"_s ? u"clerk"_s : expectedAccount());
        for (const QString &text : {entry.before, entry.after, entry.rowKey}) {
            // On the server an account's password is the server's own: no hash is in the table at all.
            QVERIFY2(!(!firstHash.isEmpty() && text.contains(firstHash)) && !text.contains(u"argon"_s) &&
                         !text.contains(u"tPassword"_s, Qt::CaseInsensitive),
                     qPrintable(text));
        }
    }
    // The fixture's administrator came with the database; then the account's three writes.
    QCOMPARE(actions, (QStringList{u"add"_s, u"add"_s, u"change"_s, u"remove"_s}));
    const auto quill = entries(u"Profile"_s).mid(1);
    QCOMPARE(textsOf(store::kinds::accounts(), quill[0].after), (QStringList{u"tUser=Quill"_s, u"Status=Users"_s}));
    QCOMPARE(textsOf(store::kinds::accounts(), quill[1].after), textsOf(store::kinds::accounts(), quill[1].before));
}

void HistoryTest::aWriteWhoseEntryCannotBeStoredIsRefused_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("action");
    for (const QString &cause : {u"history gone"_s, u"entries refused"_s}) {
        for (const QString &action : {u"add"_s, u"change"_s, u"remove"_s})
            QTest::newRow(qPrintable(cause + u", "_s + action)) << cause << action;
    }
}

void HistoryTest::aWriteWhoseEntryCannotBeStoredIsRefused()
{
    QFETCH(QString, cause);
    QFETCH(QString, action);
    const store::RecordKind &kind = *store::kinds::byTable(u"Class_Table"_s);
    testing::TestDatabase db;
    const ColumnValues row = sampleValues(kind, 3);
    const QStringList key = keyOf(kind, row);
    store::Connection connection;
    if (action != u"add"_s)
        QVERIFY(store::records::addKeyed(connection, kind, key, row));
    const QString tableBefore = db.rows(u"select count(*), max(Counsellors) from Class_Table"_s).value(0).join(u'|');
    if (cause == u"history gone"_s)
        db.exec(u"DROP TABLE History"_s);
    else
        db.refuse(u"insert"_s, u"History"_s, u"no room for the entry"_s);

    const auto written = action == u"add"_s      ? store::records::addKeyed(connection, kind, {u"K9"_s, u"Maj"_s},
                                                                            {{u"Grade"_s, u"K9"_s}, {u"Professional"_s, u"Maj"_s}})
                         : action == u"change"_s ? store::records::changeKeyed(connection, kind, {{u"Counsellors"_s, u"Zed"_s}}, key)
                                                 : store::records::removeKeyed(connection, kind, key);
    QVERIFY2(!written, "the write was stored without its entry");
    QCOMPARE(db.rows(u"select count(*), max(Counsellors) from Class_Table"_s).value(0).join(u'|'), tableBefore);
}

void HistoryTest::entriesAreKeptAsWritten_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("changed") << u"update History set Account = 'someone else'"_s;
    QTest::newRow("removed") << u"delete from History"_s;
}

// Even the database's owner cannot change or remove an entry (only a prune lifts the guard).
void HistoryTest::entriesAreKeptAsWritten()
{
    QFETCH(QString, sql);
    testing::TestDatabase db;
    const auto before = db.rows(u"select %1 from History order by id"_s.arg(history::selectList()));
    QVERIFY(!before.isEmpty());
    store::Connection connection;
    QVERIFY(!connection.execute({sql, {}}));
    QCOMPARE(db.rows(u"select %1 from History order by id"_s.arg(history::selectList())), before);
}

void HistoryTest::aProgramThatDoesNotNameItsWriterChangesNothing()
{
    VELMORA_FILE_ONLY("the file's own: on a server the session names its writer");
    testing::TestDatabase db;
    store::closeKeptFileConnection();
    sqlite3 *foreign = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(db.path()).constData(), &foreign), SQLITE_OK);
    for (const char *sql : {"insert into Class_Table (Grade, Professional) values ('F1', 'Maj')",
                            "update Profile set Status = 'Users'", "delete from Profile"}) {
        QVERIFY2(sqlite3_exec(foreign, sql, nullptr, nullptr, nullptr) != SQLITE_OK, sql);
    }
    sqlite3_close(foreign);
    QCOMPARE(db.rows(u"select count(*) from Class_Table"_s)[0][0], u"0"_s);
    QCOMPARE(db.rows(u"select Status from Profile"_s), (QList<QStringList>{{u"Administrator"_s}}));
}

// A writer killed at any moment of its adds, one transaction each: the rows and their entries
// are counted equal afterwards.
void HistoryTest::aKilledWriterLeavesAsManyEntriesAsRows()
{
    VELMORA_FILE_ONLY("a server takes back a lost session's transaction itself");
    testing::TestDatabase db;
    const store::RecordKind &kind = *store::kinds::byTable(u"Class_Table"_s);
    store::closeKeptFileConnection();
    const pid_t writer = ::fork();
    QVERIFY(writer >= 0);
    if (writer == 0) {
        // The child adds until it is killed.
        for (int i = 0;; ++i) {
            store::Connection connection(store::Connection::Sharing::Own);
            const QString grade = u"W%1"_s.arg(i, 6, 10, QChar(u'0'));
            (void)store::records::addKeyed(connection, kind, {grade, u"Maj"_s},
                                           {{u"Grade"_s, grade}, {u"Professional"_s, u"Maj"_s}});
        }
    }
    // Killed once it has added some rows, in the midst of its next ones.
    for (int waited = 0; waited < 600 && rowsOf(kind.table) < 40; ++waited)
        QTest::qWait(100);
    store::closeKeptFileConnection();
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    QVERIFY(WIFSIGNALED(status));
    const int rows = rowsOf(kind.table);
    QVERIFY(rows >= 40);
    QCOMPARE(db.rows(u"select count(*) from History where Kind = 'Class_Table' and Action = 'add'"_s)[0][0],
             QString::number(rows));
    QCOMPARE(db.rows(u"PRAGMA integrity_check"_s)[0][0], u"ok"_s);
}

VELMORA_TEST(HistoryTest)
#include "HistoryTest.moc"
