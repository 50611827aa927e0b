#include "store/Engine.h"

#include "store/Blanks.h"
#include "store/Database.h"

#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

Engine g_engine = Engine::SQLite;
ServerSettings g_server;

bool onServer() { return g_engine == Engine::PostgreSQL; }

} // namespace

std::optional<ServerSettings> serverFromSettings(QSettings &settings)
{
    settings.beginGroup(u"Database"_s);
    const QString kind = settings.value(u"engine"_s).toString().trimmed().toLower();
    std::optional<ServerSettings> server;
    if (kind == u"postgresql"_s || kind == u"postgres"_s) {
        const QString service = settings.value(u"service"_s).toString();
        // A service entry names the database itself unless the settings say otherwise.
        server = ServerSettings{
            .host = settings.value(u"host"_s).toString(),
            .port = settings.value(u"port"_s, 5432).toInt(),
            .name = settings.value(u"name"_s, service.isEmpty() ? u"velmora"_s : QString()).toString(),
            .user = settings.value(u"user"_s).toString(),
            .service = service,
        };
    }
    settings.endGroup();
    return server;
}

std::optional<ServerSettings> serverFromSettings()
{
    QSettings settings(u"Velmora"_s, u"Velmora"_s);
    return serverFromSettings(settings);
}

void useServer(const ServerSettings &server)
{
    g_server = server;
    g_engine = Engine::PostgreSQL;
}

void useFile()
{
    g_server = {};
    g_engine = Engine::SQLite;
}

Engine engine() { return g_engine; }
const ServerSettings &server() { return g_server; }

QString connectionTarget()
{
    if (!onServer())
        return u"file:"_s + databasePath();
    return u"server:%1:%2/%3/%4/%5"_s.arg(g_server.host).arg(g_server.port).arg(g_server.name, g_server.user, g_server.schema);
}

QString whereTheRecordsAre()
{
    if (!onServer())
        return databasePath();
    if (g_server.name.isEmpty() && !g_server.service.isEmpty())
        return u"the database of the service %1"_s.arg(g_server.service);
    return u"the database %1 on the server %2"_s.arg(g_server.name, g_server.host.isEmpty() ? u"localhost"_s : g_server.host);
}

namespace sql {

QString trimmed(const QString &column)
{
    if (!onServer())
        return trimmedSql(column);
    // The same blanks as a literal of their own: an index expression takes no parameter.
    return u"btrim(%1, %2)"_s.arg(column, blankCharactersLiteral());
}

QString caseBlindEquals(const QString &expr)
{
    // The server's text columns carry a case-blind collation of their own.
    return onServer() ? expr + u" = ?"_s : expr + u" COLLATE NOCASE = ?"_s;
}

QString exactEquals(const QString &expr)
{
    return onServer() ? expr + u" COLLATE \"C\" = ?"_s : expr + u" COLLATE BINARY = ?"_s;
}

QString contains(const QString &column)
{
    // The value is only ever text to search for: quotes, % and _ in it are plain characters.
    if (!onServer())
        return u"(%1 <> '' and instr(lower(%1), lower(?)) > 0)"_s.arg(column);
    // A case-blind collation allows no substring search; the folded texts are compared bytewise.
    return u"(%1 <> '' and strpos(lower(%1) COLLATE \"C\", lower(CAST(? AS text)) COLLATE \"C\") > 0)"_s.arg(column);
}

QString dateRange(const QString &column)
{
    // Stored dates are yyyy-MM-dd, so the text compares as the day does and an index serves it.
    return onServer() ? u"(%1 COLLATE \"C\" >= ? and %1 COLLATE \"C\" <= ?)"_s.arg(column)
                      : u"(%1 >= ? and %1 <= ?)"_s.arg(column);
}

QString dayOf(const QString &column)
{
    // On the server a function of the schema's own reads the day (a day that the calendar does
    // not have is no day there, where a plain cast would fail the whole statement).
    if (onServer())
        return u"velmora_day(btrim(%1))"_s.arg(column);
    // Trimmed, the text counts as a day only when date() reads it and its first ten characters
    // are that very yyyy-mm-dd: "2004-06-30" and "2004-06-30 16:30" are 30 June 2004, while
    // "2004-6-30", "2004-02-30" (which date() would move to March), a Julian day number such as
    // "2453158", "now" or "June 2004" are no day.
    const QString value = u"trim(%1)"_s.arg(column);
    const QString day = u"substr(%1, 1, 10)"_s.arg(value);
    return u"(case when date(%1) is not null and date(%2, '+0 days') = %2 then %2 end)"_s.arg(value, day);
}

QString rowId() { return onServer() ? u"ctid"_s : u"rowid"_s; }

} // namespace sql
} // namespace store
