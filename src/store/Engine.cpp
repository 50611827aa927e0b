#include "store/Engine.h"

#include "store/Dialect.h"

#include <QSettings>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

const Dialect *g_dialect = nullptr; // the file's until useServer()
ServerSettings g_server;

} // namespace

const Dialect &dialect() { return g_dialect ? *g_dialect : fileDialect(); }

namespace {

// A libpq variable set for the run, else the group's key.
QString variableOr(const char *variable, const QSettings &settings, const QString &key, const QString &otherwise = {})
{
    const QString set = qEnvironmentVariable(variable);
    return set.isEmpty() ? settings.value(key, otherwise).toString() : set;
}

bool namesPostgresql(const QSettings &settings)
{
    const QString kind = settings.value(u"engine"_s).toString().trimmed().toLower();
    return kind == u"postgresql"_s || kind == u"postgres"_s;
}

const QStringList kServerKeys{u"host"_s, u"port"_s, u"name"_s, u"user"_s, u"service"_s};

} // namespace

std::optional<ServerSettings> serverFromSettings(QSettings &settings)
{
    settings.beginGroup(u"Database"_s);
    std::optional<ServerSettings> server;
    if (namesPostgresql(settings)) {
        // A variable set for the run wins over the group's key, as with libpq's own tools; what
        // neither gives is libpq's default (a service entry's, when the group names one).
        const QString service = settings.value(u"service"_s).toString();
        // With a service entry libpq reads it first and its variables only for what it leaves.
        const auto variableOr = [&](const char *variable, const QString &key, const QString &otherwise = {}) {
            return service.isEmpty() ? store::variableOr(variable, settings, key, otherwise)
                                     : settings.value(key, otherwise).toString();
        };
        const QString port = variableOr("PGPORT", u"port"_s);
        server = ServerSettings{
            .host = variableOr("PGHOST", u"host"_s),
            .port = port.toInt() > 0 ? port.toInt() : 0,
            // A service entry names the database itself unless the settings say otherwise.
            .name = variableOr("PGDATABASE", u"name"_s, service.isEmpty() ? u"velmora"_s : QString()),
            .user = variableOr("PGUSER", u"user"_s),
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

QString settingsWithoutEngine(QSettings &settings)
{
    settings.beginGroup(u"Database"_s);
    QStringList named;
    // An engine named, whatever it is, is a choice: only a group that names none is told of.
    if (settings.value(u"engine"_s).toString().trimmed().isEmpty()) {
        for (const QString &key : kServerKeys) {
            if (settings.contains(key))
                named << key + u'=';
        }
    }
    settings.endGroup();
    if (named.isEmpty())
        return {};
    return u"The settings group [Database] of %1 names %2 but no engine, so the records are in the file, "
           "not on a server. Add engine=postgresql to that group to use the server it names, or remove "
           "the group to keep working with the file."_s.arg(settings.fileName(), named.join(u", "_s));
}

QString settingsWithoutEngine()
{
    QSettings settings(u"Velmora"_s, u"Velmora"_s);
    return settingsWithoutEngine(settings);
}

void useServer(const ServerSettings &server)
{
    g_server = server;
    g_dialect = &serverDialect();
}

void useFile()
{
    g_server = {};
    g_dialect = &fileDialect();
}

const ServerSettings &server() { return g_server; }

QString connectionTarget() { return dialect().connectionTarget(); }
QString whereTheRecordsAre() { return dialect().whereTheRecordsAre(); }

namespace sql {

QString trimmed(const QString &column) { return dialect().trimmed(column); }
QString caseBlindEquals(const QString &expr) { return dialect().caseBlindEquals(expr); }
QString exactEquals(const QString &expr) { return dialect().exactEquals(expr); }
QString contains(const QString &column) { return dialect().contains(column); }
QString dateRange(const QString &column) { return dialect().dateRange(column); }
QString dayOf(const QString &column) { return dialect().dayOf(column); }
QString rowId() { return dialect().rowId(); }

} // namespace sql
} // namespace store
