// The writer that bench/kill-run.sh kills at random moments, and the check that follows.
//   bench_crash_writer write FILE LOG SEED   adds and removes classes in the class window and
//                                            changes admin's password in its window, for ever;
//                                            LOG gets a line before each action and one when
//                                            its confirmation shows ("AddSuccess!" and the like)
//   bench_crash_writer check FILE LOG        integrity_check, then every confirmed row and the
//                                            last confirmed password read back; prints figures
// The log is written with write(2) at once, so a kill -9 loses none of it.
#include "accounts/Frm_UpdatePass.h"
#include "classes/Frm_AddClass.h"
#include "shell/Startup.h"
#include "store/Database.h"
#include "store/Module1.h"
#include "store/Password.h"
#include "support/Measure.h"
#include "ui/Controls.h"
#include "ui/Grid.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the log says of the file: each class key's last event and the passwords admin may have.
struct Expected {
    QMap<QString, QString> lastEvent; // key -> "add", "added", "remove" or "removed"
    QString password = u"start"_s;    // the last confirmed one
    QString pending;                  // one asked for but not confirmed, if the log ends there
};

Expected readLog(const QString &path)
{
    Expected expected;
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return expected;
    for (const QByteArray &raw : log.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const QString event = line.section(u' ', 0, 0);
        const QString value = line.section(u' ', 1);
        if (event == u"password"_s)
            expected.pending = value;
        else if (event == u"passworded"_s) {
            expected.password = value;
            expected.pending.clear();
        } else if (!event.isEmpty() && !value.isEmpty())
            expected.lastEvent[value] = event;
    }
    return expected;
}

class Log {
public:
    explicit Log(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT, 0644))
    {
    }
    ~Log() { ::close(m_fd); }
    void line(const QString &event, const QString &value) const
    {
        const QByteArray text = (event + u' ' + value + u'\n').toUtf8();
        (void)!::write(m_fd, text.constData(), size_t(text.size()));
    }

private:
    int m_fd;
};

QString storedHash()
{
    store::Connection connection;
    const auto rows = connection.select({u"select tPassword from Profile where tUser = 'admin'"_s, {}});
    return rows && !rows->rows.isEmpty() ? rows->rows[0][0].toString() : QString();
}

void click(QWidget *window, const QString &name) { window->findChild<QPushButton *>(name)->click(); }
// A copy of its own goes into the box: a password box zeroes the characters it held once it
// is emptied, and with them every string that shares them.
void set(QWidget *window, const QString &name, const QString &text)
{
    ui::setTextOf(window->findChild<QWidget *>(name), QString(text.constData(), text.size()));
}

// The values a class of key KEY was added with.
QString valueFor(const QString &key, const QString &box)
{
    return box == u"Text1"_s ? key : u"value %1"_s.arg(key.section(u'-', 2));
}

int write(const QString &file, const QString &logPath, quint32 seed)
{
    if (const auto prepared = prepareApplication(file); !prepared) {
        std::fprintf(stderr, "%s\n", qPrintable(prepared.reason()));
        return 1;
    }
    const Expected expected = readLog(logPath);
    QStringList present;
    for (auto it = expected.lastEvent.begin(); it != expected.lastEvent.end(); ++it) {
        if (it.value() == u"added"_s)
            present << it.key();
    }
    // The password now is the last confirmed one, or the one whose change was cut off.
    QString password = expected.password;
    if (!expected.pending.isEmpty() && store::password::verify(expected.pending, storedHash()))
        password = expected.pending;

    const Log log(logPath);
    QString confirmation;
    ui::setMessageHook([&](const ui::Message &box) {
        confirmation = box.text;
        return box.buttons == ui::Buttons::YesNo ? ui::Answer::Yes : ui::Answer::Ok;
    });
    Module1::CurrentUser = u"admin"_s;
    Module1::AdminFlag = 1;
    Frm_AddClass classes;
    Frm_UpdatePass passwords;
    classes.show();
    QRandomGenerator random(seed);
    for (int n = 0;; ++n) {
        confirmation.clear();
        const int pick = random.bounded(100);
        if (pick < 60 || present.isEmpty()) {
            const QString key = u"crash-%1-%2"_s.arg(seed).arg(n);
            for (const QString &box : {u"Text1"_s, u"Text2"_s, u"Text3"_s, u"Text4"_s, u"Text5"_s})
                set(&classes, box, valueFor(key, box));
            log.line(u"add"_s, key);
            click(&classes, u"Command1"_s);
            if (confirmation == u"AddSuccess!"_s) {
                log.line(u"added"_s, key);
                present << key;
            }
        } else if (pick < 90) {
            const QString key = present.takeAt(random.bounded(int(present.size())));
            // As a person does: a row clicked (which enables Remove), then the key typed over it.
            classes.findChild<ui::Grid *>(u"DataGrid1"_s)->clickRow(0);
            for (const QString &box : {u"Text1"_s, u"Text2"_s, u"Text3"_s, u"Text4"_s})
                set(&classes, box, valueFor(key, box));
            log.line(u"remove"_s, key);
            click(&classes, u"Command2"_s);
            // Remove confirms by asking first and saying nothing after.
            if (confirmation == u"You Determined To Remove？"_s)
                log.line(u"removed"_s, key);
        } else {
            const QString fresh = u"pw-%1-%2"_s.arg(seed).arg(n);
            set(&passwords, u"Combo1"_s, u"admin"_s);
            set(&passwords, u"Text2"_s, password);
            set(&passwords, u"Text3"_s, fresh);
            set(&passwords, u"Text4"_s, fresh);
            log.line(u"password"_s, fresh);
            click(&passwords, u"Command1"_s);
            if (confirmation == u"tPasswordLawsSuccess！"_s) {
                log.line(u"passworded"_s, fresh);
                password = fresh;
            }
        }
        QCoreApplication::processEvents();
    }
}

int check(const QString &file, const QString &logPath)
{
    if (const auto prepared = prepareApplication(file); !prepared) {
        std::printf("file unusable: %s\n", qPrintable(prepared.reason()));
        return 1;
    }
    store::Connection connection;
    QSqlQuery query(connection.database());
    const bool whole = query.exec(u"PRAGMA integrity_check"_s) && query.next() && query.value(0).toString() == u"ok"_s;
    query.finish();
    const Expected expected = readLog(logPath);
    int confirmedPresent = 0, lost = 0, confirmedRemoved = 0, back = 0, uncertain = 0;
    for (auto it = expected.lastEvent.begin(); it != expected.lastEvent.end(); ++it) {
        const auto found = connection.exists({u"select 1 from Class_Table where Grade = ?"_s, {it.key()}});
        if (!found) {
            std::printf("read failed: %s\n", qPrintable(found.reason()));
            return 1;
        }
        if (it.value() == u"added"_s) {
            ++confirmedPresent;
            lost += *found ? 0 : 1;
        } else if (it.value() == u"removed"_s) {
            ++confirmedRemoved;
            back += *found ? 1 : 0;
        } else {
            ++uncertain;
        }
    }
    const QString hash = storedHash();
    const bool passwordKept = store::password::verify(expected.password, hash)
                              || (!expected.pending.isEmpty() && store::password::verify(expected.pending, hash));
    std::printf("integrity_check %s; confirmed rows %d, lost %d; confirmed removals %d, back %d; cut off %d; "
                "last confirmed password %s\n",
                whole ? "ok" : "FAILED", confirmedPresent, lost, confirmedRemoved, back, uncertain,
                passwordKept ? "holds" : "LOST");
    return whole && lost == 0 && back == 0 && passwordKept ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 4 && args[0] == u"write"_s)
        return write(args[1], args[2], args[3].toUInt());
    if (args.size() == 3 && args[0] == u"check"_s)
        return check(args[1], args[2]);
    std::fprintf(stderr, "usage: bench_crash_writer write FILE LOG SEED | check FILE LOG\n");
    return 64;
}
