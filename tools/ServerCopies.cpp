// backup and restore on a server: pg_dump / pg_restore in their custom format, run with their
// arguments as a list (no shell), each checked by the row counts of the six tables.

#include "Files.h"
#include "ServerCommands.h"
#include "ServerTables.h"
#include "ServerTarget.h"
#include "store/Database.h"
#include "store/Kinds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

// The six tables' row counts as a dump holds them: its data as pg_restore writes it out, one
// line per row between each table's COPY and the closing "\.". A dump that cannot be read
// whole, or that lacks one of the six tables, is refused.
store::Result<TableCounts> countsInDump(const ServerClient &client, const QString &dump)
{
    const auto data = client.run(u"pg_restore"_s, {u"--data-only"_s, u"--file=-"_s, dump});
    if (!data)
        return store::Failure{u"%1 is no sound dump of a Velmora database: %2"_s.arg(dump, data.reason())};
    static const QRegularExpression copy(uR"re(^COPY (?:"?[^". ]+"?\.)?"?([^". ]+)"? )re"_s);
    QMap<QString, qint64> rows;
    QString table;
    for (const QByteArray &line : data->split('\n')) {
        if (table.isEmpty()) {
            const auto found = copy.match(QString::fromUtf8(line));
            if (found.hasMatch()) {
                table = found.captured(1).toLower();
                rows[table] = 0;
            }
        } else if (line == "\\.") {
            table.clear();
        } else {
            ++rows[table];
        }
    }
    TableCounts counts;
    for (const store::RecordKind *kind : store::kinds::all()) {
        if (!rows.contains(kind->table.toLower()))
            return store::Failure{u"%1 holds no table %2: it is no dump of a Velmora database."_s.arg(dump, kind->table)};
        counts << TableCount{kind->table, rows.value(kind->table.toLower())};
    }
    return counts;
}

} // namespace

store::Result<QString> backupServer(const QString &dest)
{
    const ServerClient client;
    const QString database = client.database();
    const QString target = QFileInfo(dest).isDir()
                               ? files::datedName(QDir(dest).filePath(database + u".dump"_s), u"backup"_s)
                               : dest;
    if (QFileInfo::exists(target))
        return store::Failure{u"%1 already exists; it is left as it is."_s.arg(target)};
    // The dump reads the moment this transaction sees, so its counts must equal these.
    store::Connection connection;
    if (!connection.isOpen())
        return store::Failure{connection.opened().reason()};
    QSqlDatabase db = connection.database();
    QSqlQuery query(db);
    if (!query.exec(u"BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY"_s) ||
        !query.exec(u"select pg_export_snapshot()"_s) || !query.next())
        return store::Failure{store::reasonOf(query.lastError())};
    const QString snapshot = query.value(0).toString();
    const auto counts = countTableRows(db);
    if (!counts)
        return store::Failure{counts.reason()};
    const QString partial = files::temporaryBeside(target, u"backup"_s);
    const auto dumped = client.run(u"pg_dump"_s, client.connectionArguments() +
                                                    QStringList{u"--format=custom"_s, u"--snapshot=%1"_s.arg(snapshot),
                                                                u"--file=%1"_s.arg(partial), client.databaseArgument()});
    query.exec(u"COMMIT"_s);
    if (!dumped) {
        QFile::remove(partial);
        return store::Failure{dumped.reason()};
    }
    const auto inDump = countsInDump(client, partial);
    if (!inDump || *inDump != *counts) {
        QFile::remove(partial);
        return store::Failure{inDump ? u"The dump does not hold every row (%1 instead of %2); no copy was made."_s.arg(
                                           describeCounts(*inDump), describeCounts(*counts))
                                     : inDump.reason()};
    }
    if (auto synced = files::sync(partial); !synced) {
        QFile::remove(partial);
        return store::Failure{synced.reason()};
    }
    if (auto named = files::addName(partial, target); !named) {
        QFile::remove(partial);
        return store::Failure{named.reason()};
    }
    QFile::remove(partial);
    return u"Backed up %1 to %2 (%3 rows: %4)."_s.arg(store::whereTheRecordsAre(), target)
        .arg(totalRows(*counts))
        .arg(describeCounts(*counts));
}

store::Result<QString> restoreServer(const QString &dump)
{
    if (!QFileInfo(dump).isFile())
        return store::Failure{u"There is no file %1."_s.arg(dump)};
    const ServerClient client;
    {
        store::Connection connection;
        QSqlDatabase db = connection.database();
        const auto present = serverTablesPresent(db);
        if (!present)
            return store::Failure{present.reason()};
        if (*present > 0)
            return store::Failure{u"Velmora's tables are already in %1: restore puts a dump into an empty database "
                                  "only. Nothing was changed."_s.arg(store::whereTheRecordsAre())};
    }
    const auto expected = countsInDump(client, dump);
    if (!expected)
        return store::Failure{expected.reason() + u" Nothing was changed."_s};
    // One transaction: a dump the server refuses halfway leaves the database as it was. The
    // objects belong to the user who restores; the program's role gets its rights by grant-seat.
    const auto restored = client.run(u"pg_restore"_s, client.connectionArguments() +
                                                          QStringList{u"--single-transaction"_s, u"--exit-on-error"_s,
                                                                      u"--no-owner"_s, u"--no-acl"_s,
                                                                      client.databaseArgument(), dump});
    if (!restored)
        return store::Failure{restored.reason() + u"\nNothing was changed."_s};
    store::Connection connection;
    QSqlDatabase db = connection.database();
    const auto counts = countTableRows(db);
    if (!counts)
        return store::Failure{counts.reason()};
    if (*counts != *expected)
        return store::Failure{u"The restored tables do not hold the dump's rows (%1 instead of %2)."_s.arg(
            describeCounts(*counts), describeCounts(*expected))};
    return u"Restored %1 into %2 (%3 rows: %4). Run velmora-admin grant-seat for the program's role."_s.arg(
               dump, store::whereTheRecordsAre())
        .arg(totalRows(*counts))
        .arg(describeCounts(*counts));
}
