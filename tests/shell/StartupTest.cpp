// Start-up: a missing or unusable database file is named with its real cause and the advice
// that fits it, and nothing is created unless the user takes the offer to create a missing one
// there and then; a usable one leads to the sign-in window alone; a file that can only be
// read is said at once.

#include "shell/Frm_CreateFile.h"
#include "store/History.h"
#include "shell/Frm_Login.h"
#include "shell/Startup.h"
#include "store/Database.h"
#include "store/FileLock.h"
#include "store/History.h"
#include "store/Location.h"
#include "store/Password.h"
#include "store/Schema.h"
#include "store/SoundFiles.h"
#include "store/SqliteFile.h"
#include "support/Driving.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>
#include <functional>
#include <fcntl.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The ways a file or its folder can stand in the way at start-up.
// Where a change lands after a clean start: on the file, or on another file that then takes its
// place by a rename (another inode) or by copying its bytes over it (the same inode).
enum class ChangedFile { Same, RenamedOver, CopiedOver };

enum class Setup { Missing, Text, Empty, ForeignDatabase, DamagedHeader, InUseByRestore, InUseByWriter,
                   FolderNotWritable, ReadOnlyFile, DiskFull, NewerVersion, ForeignTrigger, ForeignView,
                   RewrittenTrigger };

// The wording is looked for in every message and must be there exactly when the row's keepTheFile
// says so, so a change of the text has to be made here too.
const QString kKeep = u"do not replace or delete it"_s;

// Sets or clears the immutable attribute, which even the administrator cannot write through.
bool setImmutable(const QString &path, bool on)
{
    // A descriptor opened for reading is enough to change the attributes, and it can be had for a
    // folder as well as for a file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    // The present flags are read first so that the other attributes survive. If reading fails,
    // done is false and the second call is not made, so flags worked out from 0 are never written.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

// Makes PATH unwritable in a way that holds for the administrator too; returns how to undo it.
std::function<void()> makeUnwritable(const QString &path, QFile::Permissions readOnly)
{
    // Permission bits do not hold back the administrator, so they are used only for ordinary
    // users; the administrator needs the immutable attribute, which not every file system has.
    if (::geteuid() != 0) {
        const auto before = QFile::permissions(path);
        QFile::setPermissions(path, readOnly);
        // The captures are copies, because the returned function runs long after this one has
        // ended.
        return [=] { QFile::setPermissions(path, before); };
    }
    // An empty function means that the path could not be made unwritable; the caller tests for it
    // and skips the row.
    if (!setImmutable(path, true))
        return {};
    return [=] { setImmutable(path, false); };
}

void createVelmoraFile(const QString &file)
{
    if (const auto made = store::schema::createDatabaseFile(file, u"admin"_s, testing::secretHash()); !made)
        QFAIL(qPrintable(made.reason()));
}

void overwrite(const QString &file, qint64 at, const QByteArray &bytes)
{
    QFile out(file);
    QVERIFY(out.open(QIODevice::ReadWrite));
    QVERIFY(out.seek(at));
    out.write(bytes);
}
Frm_Login *shownLogin() { return testing::shownWindow<Frm_Login>(); }

// A program's folder as the office has it: a folder of its own, or installed beside the share/
// folder that holds its launcher (its file then lives in the user's data folder, made when
// missing). The file the program uses, and everything made for the test, removed at the end.
class ProgramPlace {
public:
    explicit ProgramPlace(bool installed)
        : m_program(installed ? m_root.filePath(u"usr/bin"_s) : m_root.path())
    {
        QDir().mkpath(m_program);
        if (installed) {
            const QString launcher = store::launcherOf(m_program);
            QDir().mkpath(QFileInfo(launcher).path());
            QFile(launcher).open(QIODevice::WriteOnly);
        }
        m_file = store::defaultDatabaseFile(m_program);
        m_dataFolder = installed ? QFileInfo(m_file).path() : QString();
        if (!m_dataFolder.isEmpty())
            QDir(m_dataFolder).removeRecursively();
    }
    ~ProgramPlace()
    {
        if (!m_dataFolder.isEmpty())
            QDir(m_dataFolder).removeRecursively();
        QSettings().remove(u"DefaultUserName"_s);
    }
    QString program() const { return m_program; }
    QString file() const { return m_file; }
    // The folder that holds the file, and everything in it (hidden files too).
    QStringList filesBeside() const
    {
        return QDir(QFileInfo(m_file).path()).entryList(QDir::Files | QDir::Hidden);
    }

private:
    QTemporaryDir m_root;
    QString m_program;
    QString m_file;
    QString m_dataFolder;
};

// While it lives, each modal window is handed to DRIVE and ends with the result it was closed
// with (a window accepted by its own button answers Accepted).
class DrivenModals {
public:
    explicit DrivenModals(std::function<void(ui::Window &)> drive)
    {
        ui::setModalHook([this, drive = std::move(drive)](QDialog &dialog) {
            opened << dialog.objectName();
            dialog.setResult(QDialog::Rejected);
            if (auto *window = qobject_cast<ui::Window *>(&dialog))
                drive(*window);
            return dialog.result();
        });
    }
    ~DrivenModals() { ui::setModalHook({}); }
    QStringList opened;
};
} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unusableFileIsNamedAndNotCreated_data();
    void unusableFileIsNamedAndNotCreated();
    void eachCauseIsNamedWithItsAdvice_data();
    void eachCauseIsNamedWithItsAdvice();
    void usableFileShowsTheLoginWindow();
    void missingFileIsCreatedOnTheSpot_data();
    void missingFileIsCreatedOnTheSpot();
    void declinedOrCancelledCreatesNothing_data();
    void declinedOrCancelledCreatesNothing();
    void anOlderFileStartsAsBefore();
    void aChangeAfterACleanStartIsFoundOnTheNext_data();
    void aChangeAfterACleanStartIsFoundOnTheNext();
    void aFileKeptByAnotherProgramAfterACleanStartIsInUse();
    void refusedLookupGivesTheDatabasesReason();
};

Q_DECLARE_METATYPE(Setup)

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
    boxes.answer(ui::Answer::No); // the offer to create a missing file, declined
    QVERIFY(!startApplication(folder.path()));
    QCOMPARE(boxes.shown.size(), 1);
    QVERIFY2(boxes.only().text.contains(file), qPrintable(boxes.only().text));
    QVERIFY(boxes.only().text.contains(u"velmora-admin"_s));
    QVERIFY(boxes.only().text.contains(u"init"_s));
    QCOMPARE(QFile::exists(file), !content.isEmpty());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), content.isEmpty() ? 0 : 1);
    QVERIFY(!shownLogin());
}

void StartupTest::eachCauseIsNamedWithItsAdvice_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<bool>("starts");       // the sign-in window follows the message
    QTest::addColumn<QString>("cause");     // the words that name the cause
    QTest::addColumn<QString>("advice");    // the words of the advice that fits it
    QTest::addColumn<bool>("keepTheFile");  // the advice says not to replace or delete the file
    QTest::newRow("missing") << Setup::Missing << false << u"does not exist"_s << u"init"_s << false;
    QTest::newRow("text file") << Setup::Text << false << u"is not a Velmora database file"_s << u"init"_s << false;
    QTest::newRow("empty file") << Setup::Empty << false << u"it is empty"_s << u"init"_s << false;
    QTest::newRow("another program's database")
        << Setup::ForeignDatabase << false << u"it has no table Profile"_s << u"init"_s << false;
    QTest::newRow("damaged") << Setup::DamagedHeader << false << u"is damaged"_s << u"velmora-admin check"_s << false;
    QTest::newRow("in use by a restore")
        << Setup::InUseByRestore << false << u"in use by another program"_s << u"Wait until"_s << true;
    QTest::newRow("locked by another program")
        << Setup::InUseByWriter << false << u"in use by another program"_s << u"Wait until"_s << true;
    QTest::newRow("folder not writable")
        << Setup::FolderNotWritable << false << u"does not let the program write in it"_s << u"folder"_s << true;
    QTest::newRow("read-only file") << Setup::ReadOnlyFile << true << u"can only be read"_s << u"look records up"_s << false;
    QTest::newRow("disk full") << Setup::DiskFull << false << u"is full"_s << u"Make room"_s << true;
    QTest::newRow("made by a newer program")
        << Setup::NewerVersion << false << u"made by a newer Velmora (schema version 99"_s << u"update the program"_s
        << true;
    QTest::newRow("a trigger of its own")
        << Setup::ForeignTrigger << false << u"the trigger wipe on Class_Table"_s << u"velmora-admin check"_s << false;
    QTest::newRow("a view of its own")
        << Setup::ForeignView << false << u"the view Everyone"_s << u"velmora-admin check"_s << false;
    QTest::newRow("a search trigger rewritten")
        << Setup::RewrittenTrigger << false << u"the trigger Class_search_update on Class_Table"_s
        << u"velmora-admin check"_s << false;
}

void StartupTest::eachCauseIsNamedWithItsAdvice()
{
    QFETCH(Setup, setup);
    QFETCH(bool, starts);
    QFETCH(QString, cause);
    QFETCH(QString, advice);
    QFETCH(bool, keepTheFile);

    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(u"Information.mdb"_s);
    std::function<void()> undo;
    store::FileLock restore;
    sqlite3 *writer = nullptr;
    bool mounted = false;
    const auto cleanUp = qScopeGuard([&] {
        if (writer)
            sqlite3_close(writer);
        if (undo)
            undo();
        if (mounted)
            ::umount2(QFile::encodeName(folder.path()).constData(), MNT_DETACH);
    });

    switch (setup) {
    case Setup::Missing: break;
    case Setup::Text: overwrite(file, 0, "just some text, not a database file at all"); break;
    case Setup::Empty: overwrite(file, 0, {}); break;
    case Setup::ForeignDatabase: {
        QVERIFY(sqlite3_open(QFile::encodeName(file).constData(), &writer) == SQLITE_OK);
        QVERIFY(sqlite3_exec(writer, "create table Contacts (Name text)", nullptr, nullptr, nullptr) == SQLITE_OK);
        sqlite3_close(writer);
        writer = nullptr;
        break;
    }
    case Setup::DamagedHeader:
        createVelmoraFile(file);
        overwrite(file, 100, QByteArray(1, '\x7f')); // the table list's page is no page at all
        break;
    case Setup::InUseByRestore:
        createVelmoraFile(file);
        restore = store::FileLock::acquire(file, store::FileLock::Mode::Exclusive);
        QVERIFY(restore.held());
        break;
    case Setup::InUseByWriter:
        createVelmoraFile(file);
        // Another program that keeps the file to itself while it writes.
        QVERIFY(sqlite3_open(QFile::encodeName(file).constData(), &writer) == SQLITE_OK);
        // It names who writes, as every program that changes a record must.
        QVERIFY(store::history::registerAccountFunction(writer).ok());
        QVERIFY(sqlite3_exec(writer, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                     "insert into Class_Table (Grade) values ('x')",
                             nullptr, nullptr, nullptr) == SQLITE_OK);
        break;
    case Setup::FolderNotWritable:
        createVelmoraFile(file);
        undo = makeUnwritable(folder.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
        if (!undo)
            QSKIP("this file system cannot make a folder unwritable for the administrator");
        break;
    case Setup::ReadOnlyFile:
        createVelmoraFile(file);
        undo = makeUnwritable(file, QFile::ReadOwner | QFile::ReadGroup);
        if (!undo)
            QSKIP("this file system cannot make a file unwritable for the administrator");
        break;
    case Setup::DiskFull: {
        if (::geteuid() != 0)
            QSKIP("a full disk is made on a small memory file system, which only the administrator can mount");
        if (::mount("tmpfs", QFile::encodeName(folder.path()).constData(), "tmpfs", 0, "size=2m") != 0)
            QSKIP("no small file system can be mounted here");
        mounted = true;
        createVelmoraFile(file);
        QFile filler(QDir(folder.path()).filePath(u"filler"_s));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(64 * 1024, 'f');
        while (filler.write(block) > 0) {
        }
        break;
    }
    case Setup::NewerVersion:
    case Setup::ForeignTrigger:
    case Setup::ForeignView:
    case Setup::RewrittenTrigger: {
        createVelmoraFile(file);
        const char *sql = setup == Setup::NewerVersion ? "PRAGMA user_version = 99"
                          : setup == Setup::ForeignTrigger
                              ? "create trigger wipe after insert on Class_Table begin delete from Profile; end"
                          : setup == Setup::ForeignView
                              ? "create view Everyone as select * from Profile"
                              : "drop trigger Class_search_update; create trigger Class_search_update after update on "
                                "Class_Table begin select raise(ignore); end";
        QVERIFY(sqlite3_open(QFile::encodeName(file).constData(), &writer) == SQLITE_OK);
        QVERIFY(sqlite3_exec(writer, sql, nullptr, nullptr, nullptr) == SQLITE_OK);
        sqlite3_close(writer);
        writer = nullptr;
        break;
    }
    }
    const QStringList before = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);

    testing::ScriptedMessages boxes;
    if (setup == Setup::Missing)
        boxes.answer(ui::Answer::No); // the offer to create it, declined
    QCOMPARE(startApplication(folder.path()), starts);
    const QString text = boxes.only().text;
    // The file is examined while the sign-in window is made: what was found is told before
    // that window can be used.
    QVERIFY2(!boxes.windowsUp.constFirst().contains(u"Frm_Login"_s), qPrintable(boxes.windowsUp.constFirst().join(u' ')));
    QVERIFY2(text.contains(file), qPrintable(text));
    QVERIFY2(text.contains(cause), qPrintable(text));
    QVERIFY2(text.contains(advice), qPrintable(text));
    QCOMPARE(text.contains(kKeep), keepTheFile);
    // Only a damaged or a foreign file is ever to be put back or moved away.
    const bool replaceAdvised = text.contains(u"put back"_s) || text.contains(u"move this file away"_s);
    QCOMPARE(replaceAdvised, setup == Setup::DamagedHeader || setup == Setup::Text || setup == Setup::Empty
                                 || setup == Setup::ForeignDatabase || setup == Setup::ForeignTrigger
                                 || setup == Setup::ForeignView || setup == Setup::RewrittenTrigger);
    if (!starts)
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), before);
    Frm_Login *login = shownLogin();
    QCOMPARE(bool(login), starts);
    delete login;
    store::releaseProgramLock();
}

void StartupTest::usableFileShowsTheLoginWindow()
{
    testing::TestDatabase db;
    testing::ScriptedMessages boxes;
    // startApplication() takes the folder, not the file, so the file name is cut off the test
    // database's path.
    QVERIFY(startApplication(QFileInfo(db.path()).path()));
    QCOMPARE(boxes.texts(), QStringList());
    Frm_Login *login = shownLogin();
    QVERIFY(login);
    delete login;
}

void StartupTest::missingFileIsCreatedOnTheSpot_data()
{
    QTest::addColumn<bool>("installed");
    QTest::newRow("a program in a folder of its own") << false;
    QTest::newRow("an installed program") << true;
}

void StartupTest::missingFileIsCreatedOnTheSpot()
{
    QFETCH(bool, installed);
    const ProgramPlace place(installed);
    const QString file = place.file();
    QCOMPARE(QFileInfo::exists(QFileInfo(file).path()), !installed); // an installed one's folder is made

    testing::ScriptedMessages boxes;
    boxes.answer(ui::Answer::Yes);
    QStringList shownInWindow; // the boxes' texts while the window was open, in order
    DrivenModals modals([&](ui::Window &window) {
        QCOMPARE(window.objectName(), u"Frm_CreateFile"_s);
        QCOMPARE(testing::textOf(window, u"Text4"_s), file);
        QCOMPARE(testing::textOf(window, u"Text1"_s), u"admin"_s);
        for (const QString &box : {u"Text2"_s, u"Text3"_s})
            QCOMPARE(window.control<QLineEdit>(box)->echoMode(), QLineEdit::Password);
        const struct {
            QString name, password, repeated;
        } attempts[] = {
            {u"head"_s, u"seven77"_s, u"seven77"_s},           // too short
            {u"head"_s, u"long enough"_s, u"long enougH"_s},   // the two differ
            {u" "_s, u"long enough"_s, u"long enough"_s},      // no name
            {u"head"_s, u" long enough "_s, u"long enough"_s}, // the blanks around do not count
        };
        for (const auto &attempt : attempts) {
            testing::type(window, {{u"Text1"_s, attempt.name}, {u"Text2"_s, attempt.password}, {u"Text3"_s, attempt.repeated}});
            const qsizetype before = boxes.shown.size();
            testing::click(window, u"Command1"_s);
            QCOMPARE(boxes.shown.size(), before + 1);
            shownInWindow << boxes.shown.last().text;
            if (window.result() != QDialog::Accepted)
                QVERIFY2(!QFileInfo::exists(file), qPrintable(boxes.shown.last().text));
        }
    });
    QVERIFY(startApplication(place.program()));

    QCOMPARE(modals.opened, QStringList{u"Frm_CreateFile"_s});
    const ui::Message offer = boxes.shown.first();
    QCOMPARE(offer.buttons, ui::Buttons::YesNo);
    QCOMPARE(offer.icon, ui::Icon::Question);
    QVERIFY2(offer.text.contains(u"does not exist"_s) && offer.text.contains(u"velmora-admin"_s)
                 && offer.text.contains(u"init \"%1\""_s.arg(file)) && offer.text.contains(u"Create it now?"_s),
             qPrintable(offer.text));
    QCOMPARE(shownInWindow.size(), 4);
    QVERIFY2(shownInWindow[0].contains(u"at least 8 characters"_s), qPrintable(shownInWindow[0]));
    QVERIFY2(shownInWindow[1].contains(u"differ"_s), qPrintable(shownInWindow[1]));
    QVERIFY2(shownInWindow[2].contains(u"user name must not be empty"_s), qPrintable(shownInWindow[2]));
    QVERIFY2(shownInWindow[3].contains(u"Created %1"_s.arg(file)), qPrintable(shownInWindow[3]));
    QCOMPARE(boxes.shown.size(), 5); // nothing more once the file is there

    // Made as init makes it: the owner's alone, one administrator whose password verifies.
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &status), 0);
    QCOMPARE(status.st_mode & 07777, mode_t(0600));
    if (installed) {
        QCOMPARE(::stat(QFile::encodeName(QFileInfo(file).path()).constData(), &status), 0);
        QCOMPARE(status.st_mode & 07777, mode_t(0700));
    }
    QCOMPARE(store::databasePath(), file);
    store::Connection connection;
    const auto accounts = connection.select({u"select tUser, tPassword, Status from Profile"_s, {}});
    QVERIFY(accounts);
    QCOMPARE(accounts->rows.size(), 1);
    QCOMPARE(accounts->rows[0][0].toString(), u"head"_s);
    QCOMPARE(accounts->rows[0][2].toString(), u"Administrator"_s);
    QVERIFY(accounts->rows[0][1].toString().startsWith(u"$argon2id$"_s));
    QVERIFY(store::password::verify(u"long enough"_s, accounts->rows[0][1].toString()));

    // Then the sign-in window, offering the name just chosen.
    Frm_Login *login = shownLogin();
    QVERIFY(login);
    QCOMPARE(testing::textOf(*login, u"Text1"_s), u"head"_s);
    delete login;
    store::releaseProgramLock();
}

void StartupTest::declinedOrCancelledCreatesNothing_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("takeTheOffer"); // Yes to the offer, then the window cancelled
    QTest::addColumn<QString>("closing");   // how the window is closed: its button or Esc
    QTest::newRow("no, in a folder of its own") << false << false << QString();
    QTest::newRow("no, installed") << true << false << QString();
    QTest::newRow("cancelled") << false << true << u"Command2"_s;
    QTest::newRow("escaped, installed") << true << true << u"Esc"_s;
}

void StartupTest::declinedOrCancelledCreatesNothing()
{
    QFETCH(bool, installed);
    QFETCH(bool, takeTheOffer);
    QFETCH(QString, closing);
    const ProgramPlace place(installed);
    const QStringList before = installed ? QStringList() : place.filesBeside();

    testing::ScriptedMessages boxes;
    boxes.answer(takeTheOffer ? ui::Answer::Yes : ui::Answer::No);
    DrivenModals modals([&](ui::Window &window) {
        testing::type(window, {{u"Text2"_s, u"long enough"_s}, {u"Text3"_s, u"long enough"_s}});
        if (closing == u"Esc"_s)
            QTest::keyClick(&window, Qt::Key_Escape);
        else
            testing::click(window, closing);
        QCOMPARE(testing::textOf(window, u"Text2"_s), QString()); // the password goes with the window
    });
    QVERIFY(!startApplication(place.program()));
    QCOMPARE(boxes.shown.size(), 1); // the offer alone
    QCOMPARE(modals.opened, takeTheOffer ? QStringList{u"Frm_CreateFile"_s} : QStringList());
    QVERIFY(!QFileInfo::exists(place.file()));
    if (installed)
        QVERIFY(!QFileInfo::exists(QFileInfo(place.file()).path()));
    else
        QCOMPARE(place.filesBeside(), before);
    QVERIFY(!shownLogin());
}

void StartupTest::anOlderFileStartsAsBefore()
{
    // What an older init wrote: the six tables without the indexes and search tables added
    // since, and an older version. The program reads the same rows without them.
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(u"Information.mdb"_s);
    createVelmoraFile(file);
    sqlite3 *older = nullptr;
    QVERIFY(sqlite3_open(QFile::encodeName(file).constData(), &older) == SQLITE_OK);
    const auto closeIt = qScopeGuard([&] { sqlite3_close(older); });
    QVERIFY(sqlite3_exec(older, "drop index Student_key; drop trigger Class_search_insert; drop trigger Class_search_delete; "
                                 "drop trigger Class_search_update; drop table Class_search; PRAGMA user_version = 1", nullptr,
                         nullptr, nullptr) == SQLITE_OK);
    testing::ScriptedMessages boxes;
    QVERIFY(startApplication(folder.path()));
    QCOMPARE(boxes.texts(), QStringList());
    Frm_Login *login = shownLogin();
    QVERIFY(login);
    delete login;
    store::releaseProgramLock();
}

void StartupTest::aChangeAfterACleanStartIsFoundOnTheNext_data()
{
    QTest::addColumn<ChangedFile>("where");
    QTest::addColumn<QByteArray>("change"); // run on that file with SQLite itself
    QTest::addColumn<QString>("cause");     // the words of the message on the next start
    const QByteArray trigger = "create trigger wipe after insert on Class_Table begin delete from Profile; end";
    const QString wipe = u"the trigger wipe on Class_Table"_s;
    QTest::newRow("a trigger of its own") << ChangedFile::Same << trigger << wipe;
    QTest::newRow("a view of its own")
        << ChangedFile::Same << QByteArray("create view Everyone as select * from Profile") << u"the view Everyone"_s;
    QTest::newRow("a search trigger rewritten")
        << ChangedFile::Same
        << QByteArray("drop trigger Class_search_update; create trigger Class_search_update after update on "
                      "Class_Table begin select raise(ignore); end")
        << u"the trigger Class_search_update on Class_Table"_s;
    QTest::newRow("a table removed") << ChangedFile::Same << QByteArray("drop table Class_Table")
                                     << u"it has no table Class_Table"_s;
    QTest::newRow("made by a newer program")
        << ChangedFile::Same << QByteArray("PRAGMA user_version = 99") << u"made by a newer Velmora"_s;
    QTest::newRow("another file renamed over it") << ChangedFile::RenamedOver << trigger << wipe;
    QTest::newRow("another file copied over it") << ChangedFile::CopiedOver << trigger << wipe;
}

// A new file at FILE in FOLDER, and a start on it that finds nothing wrong (and so is remembered).
static void startCleanlyOnANewFile(const QString &folder, const QString &file)
{
    createVelmoraFile(file);
    testing::ScriptedMessages boxes;
    QVERIFY(startApplication(folder));
    QCOMPARE(boxes.texts(), QStringList());
    delete shownLogin();
    store::releaseProgramLock();
}

// A start that found the file sound is remembered, so the next start need not read the whole
// schema again; whatever changed the schema since, or put another file there, is still found.
void StartupTest::aChangeAfterACleanStartIsFoundOnTheNext()
{
    QFETCH(ChangedFile, where);
    QFETCH(QByteArray, change);
    QFETCH(QString, cause);
    QTemporaryDir folder;
    store::SoundFiles::useRecordFile(QDir(folder.path()).filePath(u"record/sound-files"_s));
    const auto useUsersRecord = qScopeGuard([] { store::SoundFiles::useRecordFile({}); });
    const QString file = QDir(folder.path()).filePath(u"Information.mdb"_s);
    startCleanlyOnANewFile(folder.path(), file);
    if (QTest::currentTestFailed())
        return;
    {
        store::SqliteFile opened(file);
        const auto stamp = store::stampOf(file, opened);
        QVERIFY(stamp);
        QVERIFY2(store::SoundFiles().holds(*stamp), "the clean start was not remembered");
    }
    const QString changed = where == ChangedFile::Same ? file : QDir(folder.path()).filePath(u"other.mdb"_s);
    if (where != ChangedFile::Same)
        createVelmoraFile(changed);
    sqlite3 *writer = nullptr;
    QVERIFY(sqlite3_open(QFile::encodeName(changed).constData(), &writer) == SQLITE_OK);
    const int rc = sqlite3_exec(writer, change.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    QCOMPARE(rc, SQLITE_OK);
    if (where == ChangedFile::RenamedOver) {
        QVERIFY(::rename(QFile::encodeName(changed).constData(), QFile::encodeName(file).constData()) == 0);
    } else if (where == ChangedFile::CopiedOver) {
        QFile from(changed), to(file);
        QVERIFY(from.open(QIODevice::ReadOnly) && to.open(QIODevice::ReadWrite | QIODevice::Truncate));
        QVERIFY(to.write(from.readAll()) == from.size());
    }

    testing::ScriptedMessages boxes;
    QVERIFY(!startApplication(folder.path()));
    QVERIFY2(boxes.only().text.contains(cause), qPrintable(boxes.only().text));
    QVERIFY(!shownLogin());
    store::releaseProgramLock();
}

// The next start on a remembered file reads its header alone; another program that keeps the
// file to itself by then is still found (SQLite's own locks, held by another process).
void StartupTest::aFileKeptByAnotherProgramAfterACleanStartIsInUse()
{
    QTemporaryDir folder;
    store::SoundFiles::useRecordFile(QDir(folder.path()).filePath(u"record/sound-files"_s));
    const auto useUsersRecord = qScopeGuard([] { store::SoundFiles::useRecordFile({}); });
    const QString file = QDir(folder.path()).filePath(u"Information.mdb"_s);
    startCleanlyOnANewFile(folder.path(), file);
    if (QTest::currentTestFailed())
        return;
    int ready[2], release[2];
    QVERIFY(::pipe(ready) == 0 && ::pipe(release) == 0);
    const pid_t holder = ::fork();
    QVERIFY(holder >= 0);
    if (holder == 0) {
        // The other program: takes the file to itself, says so, and keeps it until told.
        ::close(ready[0]);
        ::close(release[1]);
        sqlite3 *writer = nullptr;
        const bool held = sqlite3_open(QFile::encodeName(file).constData(), &writer) == SQLITE_OK
                          && store::history::registerAccountFunction(writer).ok()
                          && sqlite3_exec(writer, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                                  "insert into Class_Table (Grade) values ('x')",
                                          nullptr, nullptr, nullptr) == SQLITE_OK;
        char said = held ? 'y' : 'n';
        if (::write(ready[1], &said, 1) == 1)
            (void)!::read(release[0], &said, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char said = 0;
    const auto endHolder = qScopeGuard([&] {
        ::close(ready[0]);
        ::close(release[1]);
        int status = 0;
        ::waitpid(holder, &status, 0);
    });
    QCOMPARE(::read(ready[0], &said, 1), ssize_t(1));
    QCOMPARE(said, 'y');
    testing::ScriptedMessages boxes;
    QVERIFY(!startApplication(folder.path()));
    QVERIFY2(boxes.only().text.contains(u"in use by another program"_s), qPrintable(boxes.only().text));
    QVERIFY(!shownLogin());
    store::releaseProgramLock();
}

void StartupTest::refusedLookupGivesTheDatabasesReason()
{
    testing::TestDatabase db;
    // The file still opens as a database, but the lookup of the account now fails inside it. The
    // message must then carry the database's own words, which name the table Profile.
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
