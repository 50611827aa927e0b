// Where a server connection goes: each part from the first that gives it, a variable of libpq's
// set for the run, the settings group [Database], libpq's own default; and a group that names
// a server but no engine is told of.
#include "store/Engine.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArrayList kVariables{"PGHOST", "PGPORT", "PGDATABASE", "PGUSER"};

// The settings LINES (after "[Database]" when not empty) in a file of their own.
struct SettingsFile {
    QTemporaryDir dir;
    QString path = dir.filePath(u"Velmora.conf"_s);
    explicit SettingsFile(const QString &lines)
    {
        QFile out(path);
        if (out.open(QIODevice::WriteOnly) && !lines.isEmpty())
            out.write((u"[Database]\n"_s + lines + u"\n"_s).toUtf8());
    }
};

} // namespace

class ServerSettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachPartFromTheFirstThatGivesIt_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QStringList>("variables"); // NAME=value, set for the row
        QTest::addColumn<QStringList>("expected");  // host, port, name, user
        const QString group = u"engine=postgresql\nhost=db.office\nport=6000\nname=office\nuser=clerk"_s;
        QTest::newRow("the settings alone") << group << QStringList() << QStringList{u"db.office"_s, u"6000"_s, u"office"_s, u"clerk"_s};
        QTest::newRow("every variable wins over its key")
            << group << QStringList{u"PGHOST=127.0.0.1"_s, u"PGPORT=5439"_s, u"PGDATABASE=other"_s, u"PGUSER=velmora_owner"_s}
            << QStringList{u"127.0.0.1"_s, u"5439"_s, u"other"_s, u"velmora_owner"_s};
        QTest::newRow("PGPORT where the group has no port")
            << u"engine=postgresql\nhost=db.office"_s << QStringList{u"PGPORT=5439"_s}
            << QStringList{u"db.office"_s, u"5439"_s, u"velmora"_s, QString()};
        QTest::newRow("nothing given: libpq's defaults, the database velmora")
            << u"engine=postgresql"_s << QStringList() << QStringList{QString(), u"0"_s, u"velmora"_s, QString()};
        QTest::newRow("a variable set empty counts as not set")
            << group << QStringList{u"PGUSER="_s} << QStringList{u"db.office"_s, u"6000"_s, u"office"_s, u"clerk"_s};
        // libpq reads a service entry before its variables, which fill only what it leaves.
        QTest::newRow("a service entry: its keys as they stand")
            << u"engine=postgresql\nservice=office\nuser=clerk"_s << QStringList{u"PGUSER=velmora_owner"_s, u"PGPORT=5439"_s}
            << QStringList{QString(), u"0"_s, QString(), u"clerk"_s};
    }
    void eachPartFromTheFirstThatGivesIt()
    {
        QFETCH(QString, lines);
        QFETCH(QStringList, variables);
        QFETCH(QStringList, expected);
        testing::ScopedEnvironment environment;
        for (const QByteArray &variable : kVariables)
            environment.set(variable, std::nullopt);
        for (const QString &variable : variables)
            environment.set(variable.section(u'=', 0, 0).toUtf8(), variable.section(u'=', 1).toUtf8());
        SettingsFile file(lines);
        QSettings settings(file.path, QSettings::IniFormat);
        const auto server = store::serverFromSettings(settings);
        QVERIFY(server);
        QCOMPARE((QStringList{server->host, QString::number(server->port), server->name, server->user}), expected);
    }

    void aGroupWithoutEngineIsTold_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("told"); // what the text names; empty: nothing told
        QTest::newRow("no group") << QString() << QString();
        QTest::newRow("a server without engine") << u"host=db.office\nport=5433"_s << u"names host=, port= but no engine"_s;
        QTest::newRow("a service without engine") << u"service=office"_s << u"names service= but no engine"_s;
        QTest::newRow("the server's engine") << u"engine=postgresql\nhost=db.office"_s << QString();
        QTest::newRow("another engine named: a choice") << u"engine=sqlite\nhost=db.office"_s << QString();
    }
    void aGroupWithoutEngineIsTold()
    {
        QFETCH(QString, lines);
        QFETCH(QString, told);
        SettingsFile file(lines);
        QSettings settings(file.path, QSettings::IniFormat);
        const QString text = store::settingsWithoutEngine(settings);
        if (told.isEmpty()) {
            QCOMPARE(text, QString());
            return;
        }
        QVERIFY2(text.contains(told) && text.contains(u"engine=postgresql"_s) && text.contains(file.path), qPrintable(text));
        QVERIFY(!store::serverFromSettings(settings));
    }
};

VELMORA_TEST(ServerSettingsTest)
#include "ServerSettingsTest.moc"
