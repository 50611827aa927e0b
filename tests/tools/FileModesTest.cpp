// Who may read the files velmora-admin makes of the records: their owner alone, whatever the
// umask of the one who runs it, with SQLite's -wal and -shm files following the file; a restore
// keeps a file an office shares with its group shared; check names a file others may read.

#include "AdminRun.h"
#include "store/History.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using testing::admin;
using testing::adminWithUmask;
using testing::Run;

namespace {

enum class Command { Init, Backup, BackupIntoFolder, Restore, RestoreOverFile, Import, Export };

const QByteArray kPassword = "office-password\n";

mode_t modeOf(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : mode_t(-1);
}

gid_t groupOf(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_gid : gid_t(-1);
}

// Every file under FOLDER, hidden ones too, with its mode.
QMap<QString, mode_t> modesUnder(const QString &folder)
{
    QMap<QString, mode_t> modes;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        modes.insert(path, modeOf(path));
    }
    return modes;
}

// An input the test itself writes, readable by all as a user's own files usually are.
void writeInput(const QString &path, const QByteArray &bytes)
{
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
}

void makeOffice(const QString &file)
{
    const Run made = admin({u"init"_s, file}, kPassword);
    QVERIFY2(made.exitCode == 0, qPrintable(made.output));
}

// The -wal and -shm files SQLite makes beside FILE while a program writes it under the umask
// MASK: the modes they take (checked while the connection holds them).
QList<mode_t> companionModes(const QString &file, mode_t mask)
{
    const mode_t previous = ::umask(mask);
    const auto restore = qScopeGuard([&] { ::umask(previous); });
    sqlite3 *db = nullptr;
    const auto close = qScopeGuard([&] { sqlite3_close(db); });
    // A write names its writer for the record history, as the program's connections do.
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || !store::history::registerAccountFunction(db)
        || sqlite3_exec(db, "insert into Class_Table (Grade, Professional) values ('wal', 'wal')", nullptr, nullptr,
                        nullptr) != SQLITE_OK)
        return {};
    return {modeOf(file + u"-wal"_s), modeOf(file + u"-shm"_s)};
}

} // namespace

Q_DECLARE_METATYPE(Command)

class FileModesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { VELMORA_FILE_ONLY("the permissions of a database file"); }
    void everyFileMadeIsTheOwnersAlone_data();
    void everyFileMadeIsTheOwnersAlone();
    void restoreKeepsAGroupsSharing_data();
    void restoreKeepsAGroupsSharing();
    void checkTellsWhoMayRead_data();
    void checkTellsWhoMayRead();
};

void FileModesTest::everyFileMadeIsTheOwnersAlone_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<int>("mask");
    const std::pair<const char *, Command> commands[] = {
        {"init", Command::Init},         {"backup", Command::Backup},   {"backup into a folder", Command::BackupIntoFolder},
        {"restore", Command::Restore},   {"restore over the file", Command::RestoreOverFile},
        {"import", Command::Import},     {"export", Command::Export},
    };
    for (const auto &[name, command] : commands) {
        for (const int mask : {022, 000})
            QTest::addRow("%s, umask %03o", name, mask) << command << mask;
    }
}

void FileModesTest::everyFileMadeIsTheOwnersAlone()
{
    QFETCH(Command, command);
    QFETCH(int, mask);
    QTemporaryDir dir;
    const QString office = dir.filePath(u"office/Information.mdb"_s); // init makes its folder
    const QString elsewhere = dir.filePath(u"elsewhere"_s);
    QVERIFY(QDir().mkpath(elsewhere));
    const QString source = QDir(elsewhere).filePath(u"copy.mdb"_s);
    const QString csv = QDir(elsewhere).filePath(u"classes.csv"_s);

    QStringList arguments;
    QString database; // the database file the command leaves, whose -wal and -shm are looked at
    switch (command) {
    case Command::Init:
        arguments = {u"init"_s, office};
        database = office;
        break;
    case Command::Backup:
    case Command::BackupIntoFolder:
        makeOffice(office);
        database = QDir(elsewhere).filePath(u"backup.mdb"_s);
        arguments = {u"backup"_s, office, command == Command::Backup ? database : elsewhere};
        break;
    case Command::Restore:
    case Command::RestoreOverFile:
        makeOffice(source);
        QVERIFY(QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        if (command == Command::RestoreOverFile)
            makeOffice(office);
        else
            QVERIFY(QDir().mkpath(QFileInfo(office).path()));
        arguments = {u"restore"_s, source, office};
        database = office;
        break;
    case Command::Import:
        makeOffice(office);
        writeInput(csv, "Grade,Professional,PeopleNumber,Counsellors,Remarks\n1A,Biology,30,Ng,x\n");
        arguments = {u"import"_s, u"Class_Table"_s, csv, office};
        database = office;
        break;
    case Command::Export:
        makeOffice(office);
        arguments = {u"export"_s, u"Class_Table"_s, u"--to"_s, QDir(elsewhere).filePath(u"out.csv"_s), office};
        break;
    }
    const QMap<QString, mode_t> before = modesUnder(dir.path());

    const Run run = adminWithUmask(mode_t(mask), arguments, kPassword);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));

    const QMap<QString, mode_t> after = modesUnder(dir.path());
    QVERIFY(after.size() > before.size() || command == Command::Import || command == Command::RestoreOverFile);
    for (auto file = after.cbegin(); file != after.cend(); ++file) {
        QVERIFY2(!QFileInfo(file.key()).fileName().startsWith(u'.'), qPrintable(file.key() + u" was left behind"_s));
        // The inputs are as the test wrote them; every file the command made or replaced is private.
        const bool input = file.key() == source || file.key() == csv;
        // The lock file beside a database holds nothing; others may open it to lock it, not write it.
        if (file.key().endsWith(u".lock"_s)) {
            QCOMPARE(QFileInfo(file.key()).size(), 0);
            QVERIFY2((file.value() & 0133) == 0, qPrintable(u"%1 has mode %2"_s.arg(file.key()).arg(file.value(), 0, 8)));
        } else if (input)
            QCOMPARE(file.value(), before.value(file.key()));
        else
            QVERIFY2(file.value() == 0600, qPrintable(u"%1 has mode %2"_s.arg(file.key()).arg(file.value(), 0, 8)));
    }
    if (command == Command::BackupIntoFolder) {
        const QStringList copies = QDir(elsewhere).entryList({u"Information-backup-*.mdb"_s}, QDir::Files);
        QCOMPARE(copies.size(), 1);
        database = QDir(elsewhere).filePath(copies.first());
    }
    if (!database.isEmpty())
        QCOMPARE(companionModes(database, mode_t(mask)), (QList<mode_t>{0600, 0600}));
}

void FileModesTest::restoreKeepsAGroupsSharing_data()
{
    QTest::addColumn<int>("replaced"); // the mode of the file the restore replaces
    QTest::addColumn<int>("expected"); // the mode of the restored file and of the replaced one kept
    QTest::newRow("shared with its group") << 0660 << 0660;
    QTest::newRow("open to everyone") << 0644 << 0600;
    QTest::newRow("everyone may write") << 0666 << 0660;
    QTest::newRow("group may read only") << 0640 << 0600;
    QTest::newRow("its owner's alone") << 0600 << 0600;
}

void FileModesTest::restoreKeepsAGroupsSharing()
{
    QFETCH(int, replaced);
    QFETCH(int, expected);
    QTemporaryDir dir;
    const QString office = dir.filePath(u"Information.mdb"_s);
    const QString source = dir.filePath(u"copy.mdb"_s);
    makeOffice(office);
    makeOffice(source);
    QVERIFY(::chmod(QFile::encodeName(office).constData(), mode_t(replaced)) == 0);
    const gid_t group = groupOf(office);

    const Run run = adminWithUmask(022, {u"restore"_s, source, office});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    const QStringList kept = QDir(dir.path()).entryList({u"Information-replaced-*.mdb"_s}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    for (const QString &file : {office, dir.filePath(kept.first())}) {
        QVERIFY2(modeOf(file) == mode_t(expected), qPrintable(u"%1 has mode %2"_s.arg(file).arg(modeOf(file), 0, 8)));
        QCOMPARE(groupOf(file), group);
    }
}

void FileModesTest::checkTellsWhoMayRead_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("status");  // check's exit status
    QTest::addColumn<QString>("said"); // what its line "who may read it" says
    QTest::addColumn<bool>("howToClose");
    QTest::newRow("everyone (an older init's file)") << 0644 << 1 << u"every account of this computer (mode 644)"_s << true;
    QTest::newRow("everyone, not the group") << 0604 << 1 << u"every account of this computer (mode 604)"_s << true;
    QTest::newRow("its group, on purpose or not") << 0660 << 0 << u"warning: its owner and the members of the group"_s << true;
    QTest::newRow("its owner alone") << 0600 << 0 << u"its owner alone"_s << false;
}

void FileModesTest::checkTellsWhoMayRead()
{
    QFETCH(int, mode);
    QFETCH(int, status);
    QFETCH(QString, said);
    QFETCH(bool, howToClose);
    QTemporaryDir dir;
    const QString office = dir.filePath(u"Information.mdb"_s);
    makeOffice(office);
    QVERIFY(::chmod(QFile::encodeName(office).constData(), mode_t(mode)) == 0);

    const Run run = admin({u"check"_s, office});
    QCOMPARE(run.exitCode, status);
    const QString line = run.out.section(u"  who may read it "_s, 1).section(u'\n', 0, 0);
    QVERIFY2(line.contains(said), qPrintable(run.out));
    QCOMPARE(run.out.contains(u"chmod 600 \"%1\""_s.arg(office)), howToClose);
    QCOMPARE(run.out.contains(u"README"_s), howToClose);
    QCOMPARE(modeOf(office), mode_t(mode)); // check only says it
}

VELMORA_TEST(FileModesTest)
#include "FileModesTest.moc"
