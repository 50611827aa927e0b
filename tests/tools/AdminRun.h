#pragma once
// Runs velmora-admin (or the program) as the office runs it, from a shell.

#include "store/History.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>

namespace testing {

struct Run {
    int exitCode = -1;
    QString out;    // standard output alone
    QString output; // standard output and error together
};

inline Run runProgram(const QString &program, const QStringList &arguments, const QByteArray &input = {},
                      const QString &folder = {},
                      const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                      const std::function<void()> &inChild = {})
{
    QProcess process;
    if (inChild)
        process.setChildProcessModifier(inChild);
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, out,
            out + QString::fromUtf8(process.readAllStandardError())};
}

inline Run admin(const QStringList &arguments, const QByteArray &input = {}, const QString &folder = {},
                 const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    return runProgram(QStringLiteral(VELMORA_ADMIN), arguments, input, folder, environment);
}

// velmora-admin run with the umask MASK, as a user whose shell sets it would run it.
inline Run adminWithUmask(mode_t mask, const QStringList &arguments, const QByteArray &input = {})
{
    return runProgram(QStringLiteral(VELMORA_ADMIN), arguments, input, {}, QProcessEnvironment::systemEnvironment(),
                      [mask] { ::umask(mask); });
}

// The SHA-256 of a file's bytes: whether a command left the file as it was.
inline QByteArray digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Runs STATEMENTS on FILE in one connection of its own, as another program of the office's would (a pragma
// such as ignore_check_constraints holds for the statements after it); false when one fails.
inline bool plantInFile(const QString &file, const QStringList &statements)
{
    sqlite3 *db = nullptr;
    bool done = sqlite3_open(QFile::encodeName(file).constData(), &db) == SQLITE_OK;
    // A program of the office's, whose writes leave their history entries.
    done = done && store::history::registerAccountFunction(db).ok();
    for (const QString &sql : statements)
        done = done && sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

} // namespace testing
