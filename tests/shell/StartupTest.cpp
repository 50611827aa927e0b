// Start-up: a missing or unusable database file is named, with how to create it, and nothing
// is created; a usable one leads to the sign-in window alone.

#include "shell/Frm_Login.h"
#include "shell/Startup.h"
#include "store/Database.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
Frm_Login *shownLogin()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *login = qobject_cast<Frm_Login *>(widget); login && login->isVisible())
            return login;
    }
    return nullptr;
}
} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unusableFileIsNamedAndNotCreated_data();
    void unusableFileIsNamedAndNotCreated();
    void usableFileShowsTheLoginWindow();
    void refusedLookupGivesTheDatabasesReason();
};

void StartupTest::unusableFileIsNamedAndNotCreated_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a database") << QByteArray("just some text, not a database file at all");
}

void StartupTest::unusableFileIsNamedAndNotCreated()
{
    QFETCH(QByteArray, content);
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(u"Information.mdb"_s);
    if (!content.isEmpty()) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    testing::ScriptedMessages boxes;
    QVERIFY(!startApplication(folder.path()));
    QCOMPARE(boxes.shown.size(), 1);
    QVERIFY2(boxes.only().text.contains(file), qPrintable(boxes.only().text));
    QVERIFY(boxes.only().text.contains(u"velmora-admin"_s));
    QVERIFY(boxes.only().text.contains(u"init"_s));
    QCOMPARE(QFile::exists(file), !content.isEmpty());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), content.isEmpty() ? 0 : 1);
    QVERIFY(!shownLogin());
}

void StartupTest::usableFileShowsTheLoginWindow()
{
    testing::TestDatabase db;
    testing::ScriptedMessages boxes;
    QVERIFY(startApplication(QFileInfo(db.path()).path()));
    QCOMPARE(boxes.texts(), QStringList());
    Frm_Login *login = shownLogin();
    QVERIFY(login);
    delete login;
}

void StartupTest::refusedLookupGivesTheDatabasesReason()
{
    testing::TestDatabase db;
    db.exec(u"alter table Profile rename to Accounts_Elsewhere"_s);
    testing::ScriptedMessages boxes;
    Frm_Login login;
    login.control<QLineEdit>(u"Text2"_s)->setText(u"secret"_s);
    login.control<QPushButton>(u"Command1"_s)->click();
    QCOMPARE(boxes.shown.size(), 1);
    QVERIFY2(boxes.only().text.contains(u"Profile"_s), qPrintable(boxes.only().text));
    QCOMPARE(login.attempts(), qint16(0)); // the user did nothing wrong
}

VELMORA_TEST(StartupTest)
#include "StartupTest.moc"
