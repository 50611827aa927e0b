// What start-up remembers of a file it found sound: a stamp is held only as it was remembered;
// the stamp follows every change to the file's schema and none to its records; a record that
// is missing, damaged, another build's or cannot be written only means no shortcut.

#include "store/History.h"
#include "store/Schema.h"
#include "store/SoundFiles.h"
#include "store/SqliteFile.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;
using store::FileStamp;

Q_DECLARE_METATYPE(std::function<void(FileStamp &)>)

namespace {

using Alter = std::function<void(FileStamp &)>;

FileStamp someStamp()
{
    return {.path = u"/office/Information.mdb"_s, .device = 2049, .inode = 131077, .bornNs = 1767225600123456789,
            .cookie = 109, .userVersion = 7};
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// FILE's stamp as start-up takes it.
std::optional<FileStamp> stampNow(const QString &file)
{
    store::SqliteFile opened(file);
    return store::stampOf(file, opened);
}

} // namespace

class SoundFilesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlyTheRememberedStampIsHeld_data();
    void onlyTheRememberedStampIsHeld();
    void aBrokenRecordGivesNoShortcut_data();
    void aBrokenRecordGivesNoShortcut();
    void theStampFollowsTheSchemaNotTheRecords_data();
    void theStampFollowsTheSchemaNotTheRecords();
};

void SoundFilesTest::onlyTheRememberedStampIsHeld_data()
{
    QTest::addColumn<Alter>("alter");
    QTest::addColumn<bool>("held");
    QTest::newRow("the same") << Alter([](FileStamp &) {}) << true;
    QTest::newRow("another path") << Alter([](FileStamp &s) { s.path += u"x"_s; }) << false;
    QTest::newRow("another device") << Alter([](FileStamp &s) { ++s.device; }) << false;
    QTest::newRow("another inode") << Alter([](FileStamp &s) { ++s.inode; }) << false;
    QTest::newRow("made at another moment") << Alter([](FileStamp &s) { ++s.bornNs; }) << false;
    QTest::newRow("its schema changed") << Alter([](FileStamp &s) { ++s.cookie; }) << false;
    QTest::newRow("another user version") << Alter([](FileStamp &s) { ++s.userVersion; }) << false;
}

void SoundFilesTest::onlyTheRememberedStampIsHeld()
{
    QFETCH(Alter, alter);
    QFETCH(bool, held);
    QTemporaryDir folder;
    const store::SoundFiles record(QDir(folder.path()).filePath(u"cache/sound-files"_s));
    QVERIFY(!record.holds(someStamp()));
    record.remember(someStamp());
    // Other files remembered later keep the first one's place.
    FileStamp other = someStamp();
    other.path = u"/office/Other.mdb"_s;
    record.remember(other);
    FileStamp asked = someStamp();
    alter(asked);
    QCOMPARE(record.holds(asked), held);
}

void SoundFilesTest::aBrokenRecordGivesNoShortcut_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text of another kind") << QByteArray("[General]\nsize=3\n");
    QTest::newRow("cut short") << QByteArray("velmora sound files 1\n") + QByteArray(40, 'f');
    QTest::newRow("another build's line")
        << QByteArray("velmora sound files 1\n0123456789abcdef ") + u"/office/Information.mdb"_s.toUtf8().toHex()
               + " 2049 131077 1767225600123456789 109 7";
    QTest::newRow("binary") << QByteArray("\0\xff\n\x01velmora", 12);
}

void SoundFilesTest::aBrokenRecordGivesNoShortcut()
{
    QFETCH(QByteArray, content);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(u"sound-files"_s);
    writeFile(path, content);
    const store::SoundFiles record(path);
    QVERIFY(!record.holds(someStamp()));
    // Remembering mends it.
    record.remember(someStamp());
    QVERIFY(record.holds(someStamp()));
    // A record that cannot be written (a file stands where its folder would be) changes nothing.
    const store::SoundFiles unwritable(path + u"/sound-files"_s);
    unwritable.remember(someStamp());
    QVERIFY(!unwritable.holds(someStamp()));
}

void SoundFilesTest::theStampFollowsTheSchemaNotTheRecords_data()
{
    QTest::addColumn<QByteArray>("change");
    QTest::addColumn<bool>("sameStamp");
    QTest::newRow("a record added") << QByteArray("insert into Class_Table (Grade, Professional) values ('1', 'Maths')")
                                    << true;
    QTest::newRow("a trigger added")
        << QByteArray("create trigger wipe after insert on Class_Table begin delete from Profile; end") << false;
    QTest::newRow("an index removed") << QByteArray("drop index Student_key") << false;
    QTest::newRow("the user version set") << QByteArray("PRAGMA user_version = 99") << false;
}

void SoundFilesTest::theStampFollowsTheSchemaNotTheRecords()
{
    if (testing::onTestServer())
        QSKIP("start-up remembers what it found of a file only");
    QFETCH(QByteArray, change);
    QFETCH(bool, sameStamp);
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(u"Information.mdb"_s);
    QVERIFY(store::schema::createDatabaseFile(file, u"admin"_s, testing::secretHash()));
    const auto before = stampNow(file);
    QVERIFY(before);
    // Changed while a reader keeps the file open, so the change may still be in the log only.
    std::optional<store::SqliteFile> reader(std::in_place, file);
    QVERIFY(reader->column(u"PRAGMA schema_version"_s));
    sqlite3 *writer = nullptr;
    QVERIFY(sqlite3_open(QFile::encodeName(file).constData(), &writer) == SQLITE_OK);
    QVERIFY(store::history::registerAccountFunction(writer).ok());
    const int rc = sqlite3_exec(writer, change.constData(), nullptr, nullptr, nullptr);
    QCOMPARE(rc, SQLITE_OK);
    const auto after = stampNow(file);
    sqlite3_close(writer);
    QVERIFY(after);
    QCOMPARE(*after == *before, sameStamp);
    // Once no log is left, the header read from the file itself gives the same stamp.
    reader.reset();
    QVERIFY(!QFile::exists(file + u"-wal"_s));
    QFile header(file);
    QVERIFY(header.open(QIODevice::ReadOnly));
    const auto fromHeader = store::stampOf(file, header.read(100));
    QVERIFY(fromHeader);
    QVERIFY(*fromHeader == *after);
}

VELMORA_TEST(SoundFilesTest)
#include "SoundFilesTest.moc"
