#pragma once
// check: whether a database file is fit for the program, as a short report. upgrade: adds
// what a file made by an older init lacks (indexes, the schema version) and nothing else.

#include "store/Result.h"

#include <QString>
#include <QStringList>

struct CheckReport {
    QString text;       // one line per aspect, for the person at the terminal
    int problems = 0;   // 0: all is well
    int upgradable = 0; // of them, those velmora-admin upgrade mends (an older init's file)
    int ofTheMode = 0;  // of them, who may read the file: its permissions, which a copy does not carry
    QStringList faults; // each problem in a line of its own: "aspect: what"
};

CheckReport checkFile(const QString &file);

store::Result<QString> upgradeFile(const QString &file);
