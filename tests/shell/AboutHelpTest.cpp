// The about box (its texts, the etched rule, Enter and Esc, finding the system-information
// program) and the help window's document; and the menu commands that open them and the
// account windows.

#include "shell/MenuCommands.h"
#include "shell/frm_About.h"
#include "shell/frm_ShuoMing.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/Controls.h"
#include "ui/Twips.h"

#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

// Makes an executable file NAME (which may name sub-folders) in DIR.
QString makeProgram(const QString &dir, const QString &name)
{
    const QString path = dir + u'/' + name;
    // NAME may carry folders, as in tools/MSINFO32.EXE, so its folder is made first; mkpath also
    // succeeds when the folder is already there. A failure gives an empty string, which the
    // callers test for.
    if (!QDir().mkpath(QFileInfo(path).path()))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("#!/bin/sh\n");
    file.close();
    // The owner's execute bit makes the file count as a program to a lookup that accepts only
    // executables.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

// Each test function, and each data row, starts with a new scratch folder that takes the place of
// the system-wide settings location. The lookup tests fill it with settings and dummy programs and
// check which one the about box picks, so nothing installed on the machine decides the outcome.
class AboutHelpTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void aboutTexts();
    void closeKeys_data();
    void closeKeys();
    void systemInformation_data();
    void systemInformation();
    void settingsWrittenByHand_data();
    void settingsWrittenByHand();
    void helpDocument();
    void menuCommandsOpenTheirWindows_data();
    void menuCommandsOpenTheirWindows();

private:
    // Stands for the machine-wide settings store and the program folders.
    std::unique_ptr<QTemporaryDir> m_machine;
};

void AboutHelpTest::init()
{
    // Assigning the new folder deletes the previous one with its settings file and programs, so no
    // row sees what another left behind.
    m_machine = std::make_unique<QTemporaryDir>();
    // Must come before a QSettings object is made, since the path applies only to objects created
    // later. On Unix the system file then lies under etc, in a folder named for the organization
    // and a .conf file named for the application.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_machine->filePath(u"etc"_s));
}

void AboutHelpTest::aboutTexts()
{
    frm_About about;
    QCOMPARE(about.windowTitle(), u"Regarding Corvane"_s);
    QCOMPARE(ui::textOf(about.control(u"lblTitle"_s)), u"Corvane"_s);
    QCOMPARE(ui::textOf(about.control(u"lblVersion"_s)), u"Ver 1.0.0"_s);
    QCOMPARE(ui::textOf(about.control(u"lblDescription"_s)), u"Application Description"_s);
    QCOMPARE(ui::textOf(about.control(u"lblDisclaimer"_s)), u"Warning: ..."_s);
    QCOMPARE(ui::textOf(about.control(u"cmdOK"_s)), u"Determined"_s);
    QCOMPARE(ui::textOf(about.control(u"cmdSysInfo"_s)), u"SystemInformation(&S)..."_s);
    QVERIFY(about.control<QPushButton>(u"cmdOK"_s)->isDefault());
    for (const QString &name : {u"cmdOK"_s, u"cmdSysInfo"_s}) {
        QWidget *button = about.control(name);
        // The width must hold the whole caption, and the right edge must lie inside the window.
        // QRect::right() is x + width - 1, the last pixel covered, hence the strict comparison.
        QVERIFY(button->width() >= button->sizeHint().width());
        QVERIFY(button->geometry().right() < about.width());
    }
    QCOMPARE(about.size(), ui::toPixels(QSize(5730, 3555)));

    // The etched rule: a grey line with a white one of two pixels right below it.
    QWidget *grey = about.control(u"Line1(1)"_s);
    QWidget *white = about.control(u"Line1(0)"_s);
    // Checked before either pointer is used below.
    QVERIFY(grey && white);
    QCOMPARE(grey->palette().color(QPalette::Window), QColor(128, 128, 128));
    QCOMPARE(white->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(grey->height(), 1);
    QCOMPARE(white->height(), 2);
    // The tops are 15 twips apart. At 1440 twips to the inch and 96 pixels to the inch that is one
    // pixel, so the white line begins just where the one-pixel grey line ends.
    QCOMPARE(grey->y(), ui::toPixels(2445));
    QCOMPARE(white->y(), ui::toPixels(2460));
    QCOMPARE(grey->geometry().right(), white->geometry().right());
}

void AboutHelpTest::closeKeys_data()
{
    // The key is stored as an int, so the enum values are cast to match the column type exactly.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");
    QTest::newRow("Esc") << int(Qt::Key_Escape) << u"cmdSysInfo"_s;
    QTest::newRow("Enter") << int(Qt::Key_Return) << u"cmdOK"_s;
}

void AboutHelpTest::closeKeys()
{
    QFETCH(int, key);
    QFETCH(QString, focus);
    testing::ScriptedMessages messages;
    frm_About about;
    about.show();
    // Until the window is active there may be no focus widget, and the key click below would have
    // no target.
    QVERIFY(QTest::qWaitForWindowActive(&about));
    // Esc closes from either button; Enter presses the button that has the focus (the other
    // button's own Enter is tested over every window).
    about.control(focus)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(!about.isVisible());
    // Esc gives Accepted as well, where QDialog's own handling would give Rejected: both keys end
    // the box as the OK button does.
    QCOMPARE(about.result(), int(QDialog::Accepted));
    QVERIFY(messages.shown.isEmpty());
}

// The rows walk down the order of lookup: the program named by the settings, then MSINFO32.EXE in
// the folder they name, then known programs on the search path. The upper rows also supply the
// lower sources, so they fail if the order changes.
void AboutHelpTest::systemInformation_data()
{
    QTest::addColumn<QString>("settingsPath");   // "PATH" of ...\MSINFO; "" leaves it out
    QTest::addColumn<QString>("settingsFolder"); // "MSINFO" of ...\Shared Tools Location, under the scratch dir
    QTest::addColumn<bool>("folderHasProgram");
    QTest::addColumn<QStringList>("onSearchPath");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QString>("started"); // relative to the scratch dir; "" when none is started

    // The test creates no file at this absolute path, so the value of PATH is passed on as it
    // stands. The program in tools and the one on the path must both be ignored.
    QTest::newRow("named by the settings") << u"/opt/msinfo/msinfo32"_s << u"tools"_s << true
                                           << QStringList{u"hardinfo"_s} << true << u"/opt/msinfo/msinfo32"_s;
    QTest::newRow("in the settings' folder") << u""_s << u"tools"_s << true << QStringList{u"hardinfo"_s} << true
                                             << u"tools/MSINFO32.EXE"_s;
    // The settings name a folder, but the program is not in it; the lookup must go on to the
    // search path and not give up.
    QTest::newRow("settings' folder without it") << u""_s << u"tools"_s << false << QStringList{u"kinfocenter"_s}
                                                 << true << u"bin/kinfocenter"_s;
    // Both programs exist in bin and lshw-gtk is created first, yet hardinfo is expected: the
    // window's own order of preference decides.
    QTest::newRow("first of the list on the path") << u""_s << u""_s << false
                                                   << QStringList{u"lshw-gtk"_s, u"hardinfo"_s} << true
                                                   << u"bin/hardinfo"_s;
    QTest::newRow("no program") << u""_s << u""_s << false << QStringList{} << true << u""_s;
    // The starter reports failure, so the program is tried once and the user then gets the same
    // message as when none is found.
    QTest::newRow("program does not start") << u""_s << u""_s << false << QStringList{u"gnome-system-monitor"_s}
                                            << false << u"bin/gnome-system-monitor"_s;
}

void AboutHelpTest::systemInformation()
{
    QFETCH(QString, settingsPath);
    QFETCH(QString, settingsFolder);
    QFETCH(bool, folderHasProgram);
    QFETCH(QStringList, onSearchPath);
    QFETCH(bool, starts);
    QFETCH(QString, started);

    const QString scratch = m_machine->path() + u'/';
    {
        // The scope matters: the QSettings destructor writes pending values to the file, which
        // must happen before the about box reads them.
        QSettings machine(QSettings::SystemScope, u"Velmora"_s, u"Velmora"_s);
        if (!settingsPath.isEmpty())
            machine.setValue(u"SOFTWARE/Microsoft/Shared Tools/MSINFO/PATH"_s, settingsPath);
        if (!settingsFolder.isEmpty())
            machine.setValue(u"SOFTWARE/Microsoft/Shared Tools Location/MSINFO"_s, scratch + settingsFolder);
    }
    if (folderHasProgram)
        QVERIFY(!makeProgram(m_machine->path(), settingsFolder + u"/MSINFO32.EXE"_s).isEmpty());
    // bin is made even when no program goes into it, so the search path names a real folder in
    // every row.
    QVERIFY(QDir(m_machine->path()).mkpath(u"bin"_s));
    for (const QString &program : onSearchPath)
        QVERIFY(!makeProgram(scratch + u"bin"_s, program).isEmpty());

    testing::ScriptedMessages messages;
    frm_About about;
    // Replaces the real search path, so programs installed on the machine cannot be found.
    about.setSearchPath({scratch + u"bin"_s});
    QStringList startedPrograms;
    // Records the program and returns the scripted result instead of launching anything.
    about.setStarter([&](const QString &program) {
        startedPrograms << program;
        return starts;
    });
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    about.control<QPushButton>(u"cmdSysInfo"_s)->click();

    // Empty and absolute values stay as they are; a relative one such as bin/hardinfo gets the
    // scratch folder in front.
    const QString expected = started.isEmpty() || started.startsWith(u'/') ? started : scratch + started;
    // Comparing the whole list also proves that there was one attempt at most: after a failed
    // start no other program is tried.
    QCOMPARE(startedPrograms, expected.isEmpty() ? QStringList{} : QStringList{expected});
    // Silence is right only when a program was found and started. The row without a program has
    // starts set to true but still needs the message, hence the second condition.
    if (starts && !started.isEmpty())
        QVERIFY(messages.shown.isEmpty());
    else
        QCOMPARE(messages.only(), (ui::Message{u"此时SystemInformationCan not be used"_s, u"Corvane"_s}));
    QVERIFY(about.isVisible());
}

void AboutHelpTest::settingsWrittenByHand_data()
{
    QTest::addColumn<QByteArray>("conf"); // FOLDER stands for the scratch dir
    QTest::addColumn<QString>("program"); // relative to the scratch dir
    // The full key path stands in the section header with single backslashes and plain blanks,
    // whereas QSettings itself would write the blanks as %20. Such a file must still be read as
    // the same keys.
    QTest::newRow("program named") << QByteArray("[SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n"
                                                 "PATH=FOLDER/sysinfo\n")
                                   << u"sysinfo"_s;
    QTest::newRow("folder named") << QByteArray("[SOFTWARE\\Microsoft\\Shared Tools Location]\n"
                                                "MSINFO=FOLDER/tools\n")
                                  << u"tools/MSINFO32.EXE"_s;
}

// The machine-wide file as an administrator writes it by hand, backslashes and blanks included.
void AboutHelpTest::settingsWrittenByHand()
{
    QFETCH(QByteArray, conf);
    QFETCH(QString, program);
    const QString scratch = m_machine->path() + u'/';
    QVERIFY(QDir(m_machine->path()).mkpath(u"etc/Velmora"_s));
    // This is the path that the setting made in init leads to; a change there must be repeated
    // here.
    QFile file(scratch + u"etc/Velmora/Velmora.conf"_s);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(conf.replace("FOLDER", m_machine->path().toUtf8()));
    // Closing flushes the text to disk before the about box reads it.
    file.close();
    QVERIFY(!makeProgram(m_machine->path(), program).isEmpty());

    frm_About about;
    // bin is never made in this test, so only the settings can lead to the program.
    about.setSearchPath({scratch + u"bin"_s});
    QCOMPARE(about.systemInformationProgram(), scratch + program);
}

void AboutHelpTest::helpDocument()
{
    frm_ShuoMing help;
    QCOMPARE(help.windowTitle(), u"Help"_s);
    QCOMPARE(help.size(), ui::toPixels(QSize(9210, 6390)));
    auto *text = help.control<QTextEdit>(u"RichTextBox1"_s);
    QVERIFY(text);
    // The text box is 45 twips wider than the window and 15 twips shorter.
    QCOMPARE(text->geometry(), ui::toPixels(ui::Twips{0, 0, 9255, 6375}));
    // One block means no empty paragraph trails the text, so the first block checked below is the
    // whole document.
    QCOMPARE(text->document()->blockCount(), 1);
    QCOMPARE(text->toPlainText(), u"Papers Show"_s);
    const QTextBlock paragraph = text->document()->firstBlock();
    // Takes the font from the text's own character format, since the widget's font could differ
    // from what the document sets. The text check above ensures that there is a fragment to read.
    const QFont font = paragraph.begin().fragment().charFormat().font();
    QCOMPARE(font.family(), u"宋体"_s);
    // Read as a real number, because the integer pointSize() cannot hold the half point.
    QCOMPARE(font.pointSizeF(), 14.5);
}

void AboutHelpTest::menuCommandsOpenTheirWindows_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::newRow("IncreaseUsers") << u"Mun_AddUser"_s << u"Frm_AddUser"_s;
    QTest::newRow("Change Password") << u"Mun_Possword"_s << u"Frm_UpdatePass"_s;
    QTest::newRow("Delete users") << u"Mun_DelUser"_s << u"Frm_DelUser"_s;
    QTest::newRow("Browser users") << u"Mun_LiulanUser"_s << u"Frm_LiulanUser"_s;
    QTest::newRow("Help") << u"Mun_Czsm"_s << u"frm_ShuoMing"_s;
    QTest::newRow("Regarding") << u"Mun_About"_s << u"frm_About"_s;
}

void AboutHelpTest::menuCommandsOpenTheirWindows()
{
    QFETCH(QString, command);
    QFETCH(QString, window);
    testing::TestDatabase database;
    testing::ScriptedMessages messages;
    testing::ModalRecorder modal;
    const ui::WindowFactory factory = windowCommands().value(command);
    // value() gives an empty factory for an unknown command, so a missing entry fails here before
    // anything calls it.
    QVERIFY(factory);
    ui::runChain(factory, nullptr);
    // The whole list is compared, so the command must open this window and no other.
    QCOMPARE(modal.opened, QStringList{window});
    QVERIFY(messages.shown.isEmpty());
}

VELMORA_TEST(AboutHelpTest)
#include "AboutHelpTest.moc"
