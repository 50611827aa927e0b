#include "support/TestMain.h"

#include "ui/Application.h"

#include <QApplication>
#include <QLocale>
#include <QMetaMethod>
#include <QStandardPaths>
#include <QTest>
#include <memory>
#include <vector>

namespace testing {
namespace {
struct Registered {
    const char *name;
    TestFactory factory;
};
std::vector<Registered> &registry()
{
    static std::vector<Registered> all;
    return all;
}
// Options of QTest that take a value, so the value is not read as a test function's name.
bool takesValue(const QByteArray &option)
{
    static const QByteArrayList withValue{"-o", "-eventdelay", "-keydelay", "-mousedelay", "-maxwarnings",
                                          "-platform", "-minimumvalue", "-minimumtotal", "-iterations",
                                          "-median", "-skipblacklisted"};
    return withValue.contains(option);
}

bool hasTestFunction(const QObject &test, const QByteArray &name)
{
    const QMetaObject *meta = test.metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Slot && method.name() == name)
            return true;
    }
    return false;
}

// The arguments that concern one test class: every option, and of the names asked for (a
// function, "function:row", or the class's own name for all of it) those the class has. An
// empty list means the class has nothing that was asked for.
std::vector<QByteArray> argumentsFor(const QObject &test, const char *className, const QByteArrayList &args)
{
    std::vector<QByteArray> options{args.value(0)};
    bool namesGiven = false;
    bool wanted = false;
    std::vector<QByteArray> functions;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QByteArray &arg = args[i];
        if (arg.startsWith('-')) {
            options.push_back(arg);
            if (takesValue(arg) && i + 1 < args.size())
                options.push_back(args[++i]);
            continue;
        }
        namesGiven = true;
        if (arg == className) {
            wanted = true;
            continue;
        }
        if (hasTestFunction(test, arg.left(arg.indexOf(':') < 0 ? arg.size() : arg.indexOf(':'))))
            functions.push_back(arg);
    }
    if (namesGiven && !wanted && functions.empty())
        return {};
    if (!wanted)
        options.insert(options.end(), functions.begin(), functions.end());
    return options;
}

} // namespace

int registerTest(const char *name, TestFactory factory)
{
    registry().push_back({name, factory});
    return int(registry().size());
}

} // namespace testing

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true); // settings go to a scratch place, not the user's
    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    ui::initialiseApplication();
    QByteArrayList args;
    for (int i = 0; i < argc; ++i)
        args << QByteArray(argv[i]);
    // A test function named on the command line runs in the class that has it, alone.
    int failures = 0;
    for (const auto &test : testing::registry()) {
        std::unique_ptr<QObject> object(test.factory());
        std::vector<QByteArray> own = testing::argumentsFor(*object, test.name, args);
        if (own.empty())
            continue;
        std::vector<char *> ownArgv;
        for (QByteArray &arg : own)
            ownArgv.push_back(arg.data());
        failures += QTest::qExec(object.get(), int(ownArgv.size()), ownArgv.data());
    }
    return failures == 0 ? 0 : 1;
}
