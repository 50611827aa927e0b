#include "support/TestMain.h"

#include "ui/Application.h"

#include <QApplication>
#include <QLocale>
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
    int failures = 0;
    for (const auto &test : testing::registry()) {
        std::unique_ptr<QObject> object(test.factory());
        failures += QTest::qExec(object.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
