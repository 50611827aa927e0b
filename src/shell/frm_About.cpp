/*
 * Builds the about box from a table of controls measured in twips, then fills in the title and
 * version and connects the two buttons. The program behind the system-information button is looked
 * up afresh at each click, first in the machine-wide settings and then by name on the search path.
 * The result goes to the replaceable starter m_start, and a message appears when nothing is found
 * or the start fails.
 */
#include "shell/frm_About.h"

#include "store/Module1.h"
#include "ui/Controls.h"
#include "ui/Messages.h"
#include "ui/Twips.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using ui::Kind;

namespace {

std::span<const ui::ControlDef> controlTable()
{
    // Static because the returned span only points at the table, which has to outlive the call.
    static const ui::ControlDef table[] = {
        {.name = u"lblTitle"_s, .kind = Kind::Label, .box = {240, 120, 3645, 480}, .font = {15.0, true}},
        {.name = u"lblVersion"_s, .kind = Kind::Label, .box = {1680, 720, 3765, 225}},
        {.name = u"lblDescription"_s, .kind = Kind::Label, .caption = u"Application Description"_s,
         .box = {1680, 1125, 3885, 1170}},
        {.name = u"lblDisclaimer"_s, .kind = Kind::Label, .caption = u"Warning: ..."_s, .box = {255, 2625, 3630, 825}},
        {.name = u"cmdOK"_s, .kind = Kind::Button, .caption = u"Determined"_s, .box = {4125, 2625, 1500, 345}},
        {.name = u"cmdSysInfo"_s, .kind = Kind::Button, .caption = u"SystemInformation(&S)..."_s,
         .box = {4140, 3075, 1485, 345}},
    };
    return table;
}

constexpr int kMajor = 1, kMinor = 0, kRevision = 0;

// A line of the etched rule: from (x1, y) to (x2, y) in twips, WIDTH pixels thick.
void addLine(QWidget *window, const QString &name, int x1, int x2, int y, int width, const QColor &colour)
{
    auto *line = new QWidget(window);
    line->setObjectName(name);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    // Both ends are converted before subtracting, so the right end falls on the pixel that
    // toPixels(x2) gives, whatever the rounding; the thickness is in pixels already.
    line->setGeometry(ui::toPixels(x1), ui::toPixels(y), ui::toPixels(x2) - ui::toPixels(x1), width);
}

// The machine-wide settings of this application (on this platform /etc/xdg/Velmora/Velmora.conf).
// A key written with backslashes, as "SOFTWARE\Microsoft\Shared Tools\MSINFO", names nested groups.
QString readMachineValue(const QString &key, const QString &value)
{
    const QSettings settings(QSettings::SystemScope, u"Velmora"_s, u"Velmora"_s);
    QString path = key;
    // QSettings separates groups with a slash: the key in the example above with the value PATH is
    // read as "SOFTWARE/Microsoft/Shared Tools/MSINFO/PATH". A missing entry comes back as an
    // empty string, which the caller takes as not set.
    path.replace(u'\\', u'/');
    return settings.value(path + u'/' + value).toString();
}

} // namespace

const QStringList frm_About::kSystemInformationPrograms{
    u"hardinfo"_s,
    u"kinfocenter"_s,
    u"gnome-system-monitor"_s,
    u"lshw-gtk"_s,
};

// The default starter runs the program detached, so it keeps running after this application ends.
frm_About::frm_About(QWidget *parent)
    : ui::Window(u"frm_About"_s, u"Regarding"_s, {5730, 3555}, parent)
    , m_start([](const QString &program) { return QProcess::startDetached(program, {}); })
{
    ui::buildControls(this, controlTable());
    setWindowTitle(u"Regarding "_s + Module1::AppTitle);
    ui::setTextOf(control(u"lblVersion"_s), u"Ver %1.%2.%3"_s.arg(kMajor).arg(kMinor).arg(kRevision));
    ui::setTextOf(control(u"lblTitle"_s), Module1::AppTitle);
    for (const QString &name : {u"lblTitle"_s, u"lblDescription"_s, u"lblDisclaimer"_s}) {
        auto *label = control<QLabel>(name);
        label->setStyleSheet(u"color: black"_s);
        label->setWordWrap(true);
    }
    // The white line starts 15 twips below the grey one, which gives the etched look; being
    // created later, it lies on top wherever the two overlap.
    addLine(this, u"Line1(1)"_s, 90, 5654, 2445, 1, QColor(128, 128, 128));
    addLine(this, u"Line1(0)"_s, 105, 5654, 2460, 2, Qt::white);

    auto *ok = control<QPushButton>(u"cmdOK"_s);
    ok->setDefault(true);
    setCancelButton(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(control<QPushButton>(u"cmdSysInfo"_s), &QPushButton::clicked, this, &frm_About::showSystemInformation);
    ok->setFocus();
}

// A program named outright in the settings is returned without a check that it exists, so a wrong
// entry shows only when the start fails. The folder entry counts only if the file is there;
// otherwise the search goes on.
QString frm_About::systemInformationProgram() const
{
    const QString named = readMachineValue(u"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"_s, u"PATH"_s);
    if (!named.isEmpty())
        return named;
    const QString folder = readMachineValue(u"SOFTWARE\\Microsoft\\Shared Tools Location"_s, u"MSINFO"_s);
    if (!folder.isEmpty()) {
        // The file MSINFO32.EXE in that folder, joined with this platform's separator.
        const QString file = QDir(folder).filePath(u"MSINFO32.EXE"_s);
        if (QFileInfo::exists(file))
            return file;
    }
    // The first name found wins: with only kinfocenter and lshw-gtk installed, kinfocenter is
    // returned.
    for (const QString &program : kSystemInformationPrograms) {
        const QString found = QStandardPaths::findExecutable(program, m_searchPath);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

void frm_About::showSystemInformation()
{
    const QString program = systemInformationProgram();
    // The empty test comes first, so the starter is never called without a program.
    if (program.isEmpty() || !m_start(program))
        ui::inform(this, u"此时SystemInformationCan not be used"_s);
}
