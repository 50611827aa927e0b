// Start-up against a database server: one that cannot be reached is named with what to do and
// no window opens; a reachable one leads to the sign-in window, where an account signs in.

#include "shell/Frm_Login.h"
#include "shell/ServerStart.h"
#include "store/Engine.h"
#include "store/ServerConnection.h"
#include "support/Driving.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Null when no sign-in window is up; the tests below use it to check both that the window appears
// and that it stays away.
Frm_Login *shownLogin() { return testing::shownWindow<Frm_Login>(); }

} // namespace

class ServerStartTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after each test function and each data row, failed or skipped ones
    // included, so a leftover window or a chosen server cannot reach the next test.
    void cleanup()
    {
        testing::deleteTopLevelWindows("Frm_Login");
        store::useFile();
    }

    // The name is compared only where a server is expected, so its empty value in the first two
    // rows checks nothing. The third row gives no database name and expects the default "velmora";
    // the fourth gives a service instead, and the name must then stay empty. The two server rows
    // also spell the engine in different case.
    void settingsChooseTheEngine_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("name");
        QTest::newRow("no setting: the file") << QString() << false << QString();
        QTest::newRow("another engine: the file") << u"engine=sqlite"_s << false << QString();
        QTest::newRow("a server") << u"engine=PostgreSQL\nhost=db.office\nuser=clerk"_s << true << u"velmora"_s;
        QTest::newRow("a service names the database") << u"engine=postgresql\nservice=office"_s << true << QString();
    }
    void settingsChooseTheEngine()
    {
        QFETCH(QString, lines);
        QFETCH(bool, server);
        QFETCH(QString, name);
        testing::ScopedEnvironment environment; // libpq's variables would win over the settings
        for (const char *variable : {"PGHOST", "PGPORT", "PGDATABASE", "PGUSER"})
            environment.set(variable, std::nullopt);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"Velmora.conf"_s);
        {
            // The inner block closes the file, and so flushes it, before QSettings reads it.
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // The first row leaves the file empty, without even the group header; the others
            // become keys under [Database].
            out.write(lines.isEmpty() ? QByteArray() : (u"[Database]\n"_s + lines + u"\n"_s).toUtf8());
        }
        QSettings settings(file, QSettings::IniFormat);
        const auto chosen = store::serverFromSettings(settings);
        QCOMPARE(chosen.has_value(), server);
        if (chosen)
            QCOMPARE(chosen->name, name);
    }

    void unreachableServerIsNamed()
    {
        QTemporaryDir nowhere; // a socket folder where no server listens
        testing::ScriptedMessages messages;
        // libpq takes a host that begins with a slash as a socket folder, so the attempt fails
        // locally, without the network or a name lookup.
        QVERIFY(!startOnServer({.host = nowhere.path(), .name = u"velmora"_s, .user = u"clerk"_s}));
        // A mismatch here ends the test, so the index below is reached only when a message exists.
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown[0].text.contains(u"cannot be reached"_s) &&
                     messages.shown[0].text.contains(u"[Database]"_s),
                 qPrintable(messages.shown[0].text));
        QVERIFY(!shownLogin());
    }

    void passwordRequestIsRecognised_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("asks");
        QTest::newRow("none given") << u"connection to server failed: fe_sendauth: no password supplied"_s << true;
        QTest::newRow("wrong one") << u"FATAL:  password authentication failed for user \"clerk\""_s << true;
        QTest::newRow("no such database") << u"FATAL:  database \"velmora\" does not exist"_s << false;
    }
    // Works on the reason's text alone, so it needs no server. A missing database must not count,
    // since no password would cure it.
    void passwordRequestIsRecognised()
    {
        QFETCH(QString, reason);
        QFETCH(bool, asks);
        QCOMPARE(store::serverAsksForPassword(reason), asks);
    }

    void reachableServerShowsTheSignIn()
    {
        if (!testing::onTestServer())
            QSKIP("needs the test server");
        // Made before the start, so that the server settings read below are those in force while
        // this database exists.
        testing::TestDatabase db; // its own schema, with the administrator "admin"
        testing::ScriptedMessages messages;
        QVERIFY(startOnServer(store::server()));
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY(shownLogin());
    }
};

VELMORA_TEST(ServerStartTest)
#include "ServerStartTest.moc"
