// Start-up benchmark: process start to the sign-in window shown, paired in one run with a bare
// Qt program that shows one dialog, both on the offscreen platform, alternating runs so that
// the machine's load falls on both alike. The sign-in window is timed twice: as a person starts
// it every day (the file found sound before, its schema unchanged since), and as the first
// start after a change of the schema or on another file, when the whole schema is read (run
// with a cache folder where nothing can be remembered). Also times one password check.
//   bench_startup [RUNS]
#include "store/Password.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

double runOnce(const QString &program, const QStringList &arguments, const QString &cacheFolder = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    if (!cacheFolder.isEmpty())
        environment.insert(u"XDG_CACHE_HOME"_s, cacheFolder);
    process.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForFinished(60000);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (process.exitCode() != 0)
        std::fprintf(stderr, "%s exited with %d\n", qPrintable(program), process.exitCode());
    return ms;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 30;
    const QString folder = QCoreApplication::applicationDirPath();
    QTemporaryDir dir;
    const auto hash = store::password::hash(u"secret"_s);
    if (const auto created = store::schema::createDatabaseFile(dir.filePath(u"Information.mdb"_s), u"admin"_s, *hash);
        !created) {
        std::fprintf(stderr, "%s\n", qPrintable(created.reason()));
        return 1;
    }
    const QString login = folder + u"/bench_login_start"_s;
    const QString bare = folder + u"/bench_bare_dialog"_s;
    // A cache folder under a plain file: nothing can be remembered there.
    const QString noCache = dir.filePath(u"not-a-folder/cache"_s);
    QFile(dir.filePath(u"not-a-folder"_s)).open(QIODevice::WriteOnly);
    runOnce(login, {dir.path()}); // warm the file cache for all, and remember the file
    runOnce(bare, {});
    std::vector<double> loginTimes, firstTimes, bareTimes;
    for (int i = 0; i < runs; ++i) {
        loginTimes.push_back(runOnce(login, {dir.path()}));
        bareTimes.push_back(runOnce(bare, {}));
        firstTimes.push_back(runOnce(login, {dir.path()}, noCache));
    }
    std::vector<double> checks;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        store::password::verify(u"secret"_s, *hash);
        checks.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double ours = median(loginTimes), first = median(firstTimes), baseline = median(bareTimes);
    std::printf("start to login window shown: %.1f ms (median of %d)\n", ours, runs);
    std::printf("bare dialog program:         %.1f ms (median of %d)\n", baseline, runs);
    std::printf("ratio:                       %.2f (goal: at most 1.15)\n", ours / baseline);
    std::printf("first start, schema read:    %.1f ms (median of %d), ratio %.2f\n", first, runs, first / baseline);
    std::printf("one password check:          %.1f ms (median of 5)\n", median(checks));
    return 0;
}
