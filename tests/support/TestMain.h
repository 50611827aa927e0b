#pragma once
// Each test program runs every test class registered with VELMORA_TEST in it, so a folder's
// tests can live in several files of one program.

#include <QObject>

namespace testing {
using TestFactory = QObject *(*)();
int registerTest(const char *name, TestFactory factory);
} // namespace testing

#define VELMORA_TEST(Class)                                                                        \
    static const int Class##_registration =                                                        \
        ::testing::registerTest(#Class, []() -> QObject * { return new Class; });
