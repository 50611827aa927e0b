// move-to-server: an office's file copied into an empty server database in one transaction,
// and proved equal table by table before that transaction is committed.

#include "ServerCommands.h"
#include "ServerTables.h"
#include "FileTables.h"
#include "Utf8Scan.h"
#include "store/Database.h"
#include "store/Dialect.h"
#include "store/Engine.h"
#include "store/History.h"
#include "store/Indexes.h"
#include "store/Kinds.h"
#include "store/ServerAccounts.h"
#include "store/ServerSchema.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

// How many values that are no UTF-8 text a refusal names.
constexpr int kShownForeign = 10;

// The file opened read-only through Qt's SQLite driver, inside one read transaction so that
// every table is read at the same moment even while the program writes.
class FileReader {
public:
    explicit FileReader(const QString &file) : m_name(u"velmora-move-source"_s)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
        QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
        url.setQuery(u"mode=ro"_s);
        // The path is percent-encoded because SQLite parses this name as a URI, where a raw ? or #
        // in a folder name would end the path early.
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        db.setConnectOptions(u"QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"_s);
        // The first select after BEGIN fixes the moment. The transaction stays open for the
        // object's whole life, so the copying and the later comparison read the same rows.
        if (!db.open() || !QSqlQuery(db).exec(u"BEGIN"_s))
            m_opened = store::Failure{store::reasonOf(db.lastError())};
    }
    // Ends the read transaction before closing. The inner block drops the local handle first,
    // since Qt wants no handle in use when a connection is removed.
    ~FileReader()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            QSqlQuery(db).exec(u"ROLLBACK"_s);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    const store::Result<> &opened() const { return m_opened; }
    // The false keeps Qt from opening the connection again if it is closed.
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    store::Result<> m_opened;
};

// The accounts' password hashes stay in the file: on the server each account signs in as its
// own role, so Profile there holds no hash.
const QString kPasswordColumn = u"tPassword"_s;

bool isAccounts(const store::RecordKind &kind) { return kind.table == store::kinds::accounts().table; }

// KIND as the two sides are compared: the accounts without their password column.
store::RecordKind comparedPart(const store::RecordKind &kind)
{
    store::RecordKind compared = kind;
    if (isAccounts(kind))
        compared.columns.removeIf([](const store::Column &column) { return column.name == kPasswordColumn; });
    return compared;
}

// A password for one first sign-in: 12 characters that cannot be taken one for another.
QString oneTimePassword()
{
    static const QString letters = u"abcdefghjkmnpqrstuvwxyzACDEFGHJKLMNPQRTUVWXY34679"_s;
    QString made;
    for (int i = 0; i < 12; ++i)
        made += letters.at(int(QRandomGenerator::system()->bounded(quint32(letters.size()))));
    return made;
}

struct MovedAccount {
    QString name;
    QString password;
};

// Copies KIND's rows with WRITE, a query on the server that outlives the transaction: a
// prepared statement freed inside a refused transaction would make the driver warn.
store::Result<> copyTable(QSqlDatabase &from, QSqlQuery &write, const store::RecordKind &kind)
{
    const QStringList columns = kind.columnNames();
    QSqlQuery read(from);
    read.setForwardOnly(true);
    if (!read.exec(u"select %1 from %2 order by rowid"_s.arg(columns.join(u", "_s), kind.table)))
        return store::Failure{u"%1: %2"_s.arg(kind.table, store::reasonOf(read.lastError()))};
    const QString insert = u"insert into %1 (%2) values (%3)"_s.arg(kind.table, columns.join(u", "_s),
                                                                    QStringList(columns.size(), u"?"_s).join(u", "_s));
    while (read.next()) {
        QVariantList values;
        for (int i = 0; i < columns.size(); ++i)
            values << (isAccounts(kind) && columns[i] == kPasswordColumn ? QVariant(QString()) : read.value(i));
        if (auto written = store::run(write, {insert, values}); !written)
            return store::Failure{u"%1: %2"_s.arg(kind.table, written.reason())};
    }
    if (read.lastError().isValid())
        return store::Failure{u"%1: %2"_s.arg(kind.table, store::reasonOf(read.lastError()))};
    return {};
}

// The server's schema in two parts: what holds the rows, and each kind's trigger that writes its
// history entries, made once the rows and the file's history are in (the move writes entries
// of its own instead of one per row).
bool writesEntries(const store::SchemaObject &object)
{
    for (const store::RecordKind *kind : store::kinds::all()) {
        if (object.type == u"trigger"_s && object.name == kind->indexStem + u"_history"_s)
            return true;
    }
    return false;
}

QStringList serverSchema(bool entryWriters)
{
    const store::Dialect &server = store::serverDialect();
    QStringList statements;
    if (!entryWriters) {
        statements << server.prelude();
        for (const store::RecordKind *kind : store::kinds::all())
            statements << server.tableSql(*kind);
    }
    for (const store::SchemaObject &object : server.indexObjects()) {
        if (writesEntries(object) != entryWriters)
            continue;
        statements << object.sql;
        if (!object.fill.isEmpty())
            statements << object.fill;
    }
    return statements;
}

// Carries the file's history entries as they are, each with its id, and lets the server's
// numbering go on after them; the number carried.
store::Result<qint64> copyHistory(QSqlDatabase &from, QSqlQuery &write)
{
    QSqlQuery read(from);
    read.setForwardOnly(true);
    if (!read.exec(u"select count(*) from sqlite_master where type = 'table' and name = 'History'"_s) || !read.next())
        return store::Failure{store::reasonOf(read.lastError())};
    if (read.value(0).toInt() == 0)
        return qint64(0); // made before the history: it begins on the server
    using namespace store::history::columns;
    const QStringList columns{kId, kAtUtc, kAtLocal, kAccount, kKind, kAction, kRowKey, kBefore, kAfter};
    if (!read.exec(u"select %1 from History order by id"_s.arg(columns.join(u", "_s))))
        return store::Failure{u"History: %1"_s.arg(store::reasonOf(read.lastError()))};
    const QString insert = u"insert into History (%1) values (?, ?, ?, ?, ?, ?, CAST(? AS jsonb), CAST(? AS jsonb), "
                           "CAST(? AS jsonb))"_s.arg(columns.join(u", "_s));
    qint64 carried = 0;
    while (read.next()) {
        QVariantList values;
        for (int i = 0; i < columns.size(); ++i)
            values << read.value(i);
        if (auto written = store::run(write, {insert, values}); !written)
            return store::Failure{u"History, entry %1: %2"_s.arg(read.value(0).toString(), written.reason())};
        ++carried;
    }
    if (read.lastError().isValid())
        return store::Failure{u"History: %1"_s.arg(store::reasonOf(read.lastError()))};
    if (auto numbered = store::run(write, {u"select setval(pg_get_serial_sequence('history', 'id'), "
                                           "greatest((select max(id) from History), 1))"_s, {}});
        !numbered)
        return store::Failure{numbered.reason()};
    return carried;
}

// The move's own entries: one for each table, with the rows it brought from FILE; a table whose
// history begins with the move (the file kept none) gets its start marker first.
store::Result<> markTheMove(QSqlQuery &write, const TableCounts &counts, const QString &file, bool historyBegins)
{
    using store::history::Action;
    const QString marker = store::serverDialect().historyMarkerSql();
    const QString path = QFileInfo(file).absoluteFilePath();
    for (const TableCount &count : counts) {
        QList<std::pair<Action, QString>> entries;
        if (historyBegins)
            entries << std::pair{Action::Start, u"{\"rows\": %1}"_s.arg(count.rows)};
        const QJsonObject moved{{u"rows"_s, count.rows}, {u"file"_s, path}};
        entries << std::pair{Action::Move, QString::fromUtf8(QJsonDocument(moved).toJson(QJsonDocument::Compact))};
        for (const auto &[action, after] : entries) {
            if (auto marked = store::run(write, {marker, {count.table, store::history::actionName(action), after}}); !marked)
                return store::Failure{marked.reason()};
        }
    }
    return {};
}

// Whether both sides hold the same rows: the counts and each table's digest, the file's by the
// bytes it holds.
store::Result<TableCounts> compare(QSqlDatabase &file, QSqlDatabase &server)
{
    const auto fileCounts = countTableRows(file);
    const auto serverCounts = countTableRows(server);
    if (!fileCounts || !serverCounts)
        return store::Failure{fileCounts ? serverCounts.reason() : fileCounts.reason()};
    if (*fileCounts != *serverCounts)
        return store::Failure{u"The server's tables do not hold the file's rows (%1 instead of %2)."_s.arg(
            describeCounts(*serverCounts), describeCounts(*fileCounts))};
    for (const store::RecordKind *kind : store::kinds::all()) {
        store::SqliteFile held(file);
        const store::RecordKind compared = comparedPart(*kind);
        const auto inFile = tableDigest(held, compared);
        const auto onServer = tableDigest(server, compared);
        if (!inFile || !onServer)
            return store::Failure{inFile ? onServer.reason() : inFile.reason()};
        if (*inFile != *onServer)
            return store::Failure{u"%1 on the server differs from the file's."_s.arg(kind->table)};
    }
    return *fileCounts;
}

} // namespace

store::Result<QString> moveToServer(const QString &file)
{
    {
        SqliteFile checked(file);
        if (auto sound = checkSound(checked); !sound)
            return store::Failure{u"%1\nNothing was written to the server."_s.arg(sound.reason())};
    }
    FileReader reader(file);
    if (!reader.opened())
        return store::Failure{reader.opened().reason()};
    QSqlDatabase source = reader.database();
    // Qt's driver reads text as UTF-8 and the server holds nothing else: a value that is no
    // UTF-8 text would arrive as other text, so it is refused before anything is written.
    {
        store::SqliteFile held(source);
        const auto foreign = utf8::valuesNotUtf8(held, kShownForeign + 1);
        if (!foreign)
            return store::Failure{foreign.reason()};
        if (!foreign->isEmpty()) {
            QStringList named;
            for (qsizetype i = 0; i < foreign->size() && i < kShownForeign; ++i)
                named << u"  "_s + utf8::describe(foreign->at(i), *store::kinds::byTable(foreign->at(i).table));
            if (foreign->size() > kShownForeign)
                named << u"  ..."_s;
            return store::Failure{u"%1 holds values that are not text in UTF-8, which the server cannot hold as "
                                  "they are:\n%2\nMend them (velmora-admin check names them all) and move again. "
                                  "Nothing was written to the server."_s.arg(file, named.join(u'\n'))};
        }
    }

    store::Connection connection;
    if (!connection.isOpen())
        return store::Failure{connection.opened().reason()};
    QSqlDatabase server = connection.database();
    const auto present = serverTablesPresent(server);
    if (!present)
        return store::Failure{present.reason()};
    if (*present > 0)
        return store::Failure{u"Velmora's tables are already in %1: an office moves into an empty database only. "
                              "Nothing was changed."_s.arg(store::whereTheRecordsAre())};

    // Declared before the transaction begins, so it is freed after the rollback.
    QSqlQuery write(server);
    if (!server.transaction())
        return store::Failure{store::reasonOf(server.lastError())};
    const auto fail = [&](const QString &reason) -> store::Result<QString> {
        server.rollback();
        return store::Failure{u"%1\nNothing was written to the server."_s.arg(reason)};
    };
    QSqlQuery query(server);
    for (const QString &statement : serverSchema(false)) {
        if (!query.exec(statement))
            return fail(store::reasonOf(query.lastError()));
    }
    for (const store::RecordKind *kind : store::kinds::all()) {
        if (auto copied = copyTable(source, write, *kind); !copied)
            return fail(copied.reason());
    }
    const auto carried = copyHistory(source, write);
    if (!carried)
        return fail(carried.reason());
    // Each account becomes a role of the server with a password for its first sign-in; an
    // Argon2id hash cannot become a server's password.
    if (auto made = store::server_accounts::createAccountObjects(server); !made)
        return fail(made.reason());
    QList<MovedAccount> moved;
    {
        QSqlQuery accounts(source);
        if (!accounts.exec(u"select tUser, Status from Profile order by rowid"_s))
            return fail(store::reasonOf(accounts.lastError()));
        while (accounts.next()) {
            MovedAccount account{accounts.value(0).toString(), oneTimePassword()};
            if (auto role = store::server_accounts::makeAccountRole(server, account.name, accounts.value(1).toString(),
                                                                      account.password, true);
                !role)
                return fail(u"The account \"%1\": %2"_s.arg(account.name, role.reason()));
            moved << account;
        }
    }
    const auto same = compare(source, server);
    if (!same)
        return fail(same.reason());
    for (const QString &statement : serverSchema(true)) {
        if (!query.exec(statement))
            return fail(store::reasonOf(query.lastError()));
    }
    if (auto marked = markTheMove(write, *same, file, *carried == 0); !marked)
        return fail(marked.reason());
    if (!server.commit())
        return fail(store::reasonOf(server.lastError()));
    QStringList passwords;
    for (const MovedAccount &account : moved)
        passwords << u"  %1    %2"_s.arg(account.name, account.password);
    return u"Moved %1 to %2: %3 rows (%4), every table's rows equal, and %5 of its record history (the password "
           "hashes stay in the file).\n"
           "Each account signs in once with the password below and then chooses a password of its own. "
           "Hand each person theirs; they are shown only now and kept nowhere:\n%6"_s.arg(file, store::whereTheRecordsAre())
        .arg(totalRows(*same))
        .arg(describeCounts(*same))
        .arg(*carried == 1 ? u"1 entry"_s : u"%1 entries"_s.arg(*carried))
        .arg(passwords.join(u'\n'));
}
