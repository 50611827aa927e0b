/*
 * Keeps one list of the record kinds' windows, filled with the built-in kinds on first use;
 * addRecordWindows() appends to it, while recordWindows() returns a copy that later additions do
 * not change.
 */
#include "shell/RecordWindows.h"

#include "classes/ClassWindows.h"
#include "courses/CourseWindows.h"
#include "payments/PaymentWindows.h"
#include "results/ResultWindows.h"
#include "students/StudentWindows.h"

namespace {

QList<const reports::KindWindows *> &registered()
{
    static QList<const reports::KindWindows *> list{
        &classes::windows(),
        &students::windows(),
        &courses::windows(),
        &results::windows(),
        &payments::windows(),
    };
    return list;
}

} // namespace

QList<const reports::KindWindows *> recordWindows() { return registered(); }

void addRecordWindows(const reports::KindWindows &windows) { registered() << &windows; }
