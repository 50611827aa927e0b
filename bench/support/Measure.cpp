/*
 * Runs a benchmark's figures in copies of its own executable and gathers what they print. On the
 * parent's side childMedians calls runChild once per run, splits the first printed line into
 * numbers and takes a median for each position. In the child, runMeasurement matches the first
 * argument to a measurement, opens the file or server named by the second and hands over the rest.
 * The sqlite3 helpers time the same SQL outside the program for comparison.
 */
#include "support/Measure.h"

#include "shell/Startup.h"
#include "store/StartupCheck.h"
#include "ui/Application.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace bench {

void useOffscreenPlatform()
{
    // An empty value counts as unset and is replaced too. The choice lives in the environment,
    // which is where runChild reads it back.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

std::optional<int> runMeasurement(const QStringList &arguments, const QList<Measurement> &measurements)
{
    for (const Measurement &measurement : measurements) {
        // value(0) is an empty string when there are no arguments, so a bare start matches no
        // named measurement and falls through to nullopt.
        if (arguments.value(0) != measurement.name)
            continue;
        // "server:" has seven characters, so mid(7) of "server:office" leaves "office".
        if (const QString target = arguments.value(1); target.startsWith(u"server:"_s)) {
            // As the program starts on a server (shell/ServerStart.h): the application set up,
            // the server chosen and its records checked.
            ui::initialiseApplication();
            store::useServer(serverOf(target.mid(7)));
            // qFatal ends the process abnormally, so no figure is taken from unusable records and
            // the parent reports the failed child.
            if (const store::Diagnosis found = store::examineDatabase(); !found.usable())
                qFatal("%s", qPrintable(found.reason));
            return measurement.run(arguments.mid(2));
        }
        if (const auto prepared = prepareApplication(arguments.value(1)); !prepared)
            qFatal("%s", qPrintable(prepared.reason()));
        return measurement.run(arguments.mid(2));
    }
    return std::nullopt;
}

long ownPeakKilobytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // A line such as "VmHWM:   20480 kB" loses its six-character label, is trimmed to "20480
        // kB" and yields 20480.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

QStringList runChild(const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The parent's platform: offscreen unless QT_QPA_PLATFORM named another (useOffscreenPlatform).
    environment.insert(u"QT_QPA_PLATFORM"_s, qEnvironmentVariable("QT_QPA_PLATFORM", u"offscreen"_s));
    process.setProcessEnvironment(environment);
    // Only standard output is collected, so warnings on the error channel can't end up among the
    // figures.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), arguments);
    process.waitForFinished(timeoutMs);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        std::fprintf(stderr, "child %s ended with %d\n", qPrintable(arguments.join(u' ')), process.exitCode());
    return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

double median(std::vector<double> values)
{
    // With an even count the upper of the two middle values is taken: 1, 2, 3, 4 gives 3. No
    // values at all give -1.
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::vector<double> childMedians(const QStringList &arguments, int runs, QString *second)
{
    // One inner list per position on the line: children printing "12 900", "10 950" and "11 910"
    // give {12, 10, 11} and {900, 950, 910}, hence medians 11 and 910.
    std::vector<std::vector<double>> fields;
    for (int run = 0; run < runs; ++run) {
        const QStringList out = runChild(arguments);
        // A child that printed nothing is left out of the medians and isn't run again.
        if (out.isEmpty())
            continue;
        const QStringList parts = out.first().split(u' ');
        // The list only grows, so a shorter line adds nothing to the later positions and keeps
        // what they already hold.
        fields.resize(std::max(fields.size(), size_t(parts.size())));
        for (int i = 0; i < parts.size(); ++i)
            fields[i].push_back(parts[i].toDouble());
        if (second && out.size() > 1)
            *second = out[1];
    }
    std::vector<double> result;
    for (const auto &values : fields)
        result.push_back(median(values));
    return result;
}

QString withLiterals(const store::Statement &statement)
{
    QString sql = statement.sql;
    qsizetype from = 0;
    for (const QVariant &value : statement.values) {
        const qsizetype at = sql.indexOf(u'?', from);
        if (at < 0)
            break;
        const QString literal = u"'"_s + value.toString().replace(u"'"_s, u"''"_s) + u"'"_s;
        sql.replace(at, 1, literal);
        // The search resumes behind the inserted literal, so a question mark inside a value isn't
        // taken for the next placeholder: "a=? and b=?" with "x?" and "O'Neil" becomes "a='x?' and
        // b='O''Neil'".
        from = at + literal.size();
    }
    return sql;
}

double sqliteShellMs(const QString &file, const QString &sql)
{
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        QProcess shell;
        shell.start(u"sqlite3"_s, {file});
        // The closing semicolon is added here, so the SQL is passed without one.
        shell.write((u".timer on\n"_s + sql + u";\n"_s).toUtf8());
        // End of input is what makes the shell quit; without it the wait below would run to its
        // ten-minute limit.
        shell.closeWriteChannel();
        shell.waitForFinished(600000);
        const auto match =
            QRegularExpression(u"Run Time: real ([0-9.]+)"_s).match(QString::fromUtf8(shell.readAllStandardOutput()));
        // The shell reports seconds, so "real 0.012" becomes 12 ms. A run without a timing line is
        // dropped, and if all five are, the median is -1.
        if (match.hasMatch())
            times.push_back(match.captured(1).toDouble() * 1000.0);
    }
    return median(times);
}

store::ServerSettings serverOf(const QString &database)
{
    // An unset, non-numeric or zero PGPORT reads as 0 and gives way to 5432.
    return {.host = qEnvironmentVariable("PGHOST"),
            .port = qEnvironmentVariableIntValue("PGPORT") > 0 ? qEnvironmentVariableIntValue("PGPORT") : 5432,
            .name = database,
            .user = qEnvironmentVariable("PGUSER", u"velmora_admin"_s)};
}

QString sampleFile(const QString &file, int rows)
{
    // An existing file is used whatever its row count; delete it to get another number of rows.
    if (QFileInfo::exists(file))
        return file;
    std::printf("making %s (%d rows in every table) ...\n", qPrintable(file), rows);
    // Flushed so that the notice appears before the long work and ahead of the output of the
    // programs started below.
    std::fflush(stdout);
    QProcess init;
    init.start(QStringLiteral(VELMORA_ADMIN), {u"init"_s, file});
    init.write("bench-password\nbench-password\n");
    init.closeWriteChannel();
    init.waitForFinished(60000);
    QProcess::execute(QStringLiteral(VELMORA_ADMIN), {u"sample"_s, u"--rows"_s, QString::number(rows), file});
    return file;
}

} // namespace bench
