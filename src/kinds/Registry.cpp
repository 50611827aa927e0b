// The list of kinds: one line per record kind. A new kind is its definition beside this file
// (kinds/<X>Kind.*), its line here, its windows in a folder of its own and their line in
// shell/RecordWindows.cpp.

#include "store/Kinds.h"

#include "kinds/ClassKind.h"
#include "kinds/CourseKind.h"
#include "kinds/PaymentKind.h"
#include "kinds/ResultKind.h"
#include "kinds/StudentKind.h"

namespace store::kinds {
namespace {

QList<const RecordKind *> &registered()
{
    static QList<const RecordKind *> list{
        &accounts(),
        &classes::recordKind(),
        &students::recordKind(),
        &courses::recordKind(),
        &results::recordKind(),
        &payments::recordKind(),
    };
    return list;
}

} // namespace

QList<const RecordKind *> all() { return registered(); }

void add(const RecordKind &kind) { registered() << &kind; }

} // namespace store::kinds
