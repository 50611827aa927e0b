#include "store/Engine.h"

#include "store/Dialect.h"

#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

const Dialect *g_dialect = nullptr; // the file's until useServer()
ServerSettings g_server;

} // namespace

const Dialect &dialect() { return g_dialect ? *g_dialect : fileDialect(); }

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
