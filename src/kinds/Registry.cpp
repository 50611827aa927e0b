// The list of kinds: one line per record kind. A new kind is its folder, its definition there
// and its line here (and its line in shell/RecordWindows.cpp for its windows).

#include "store/Kinds.h"

#include "classes/ClassKind.h"
#include "courses/CourseKind.h"
#include "payments/PaymentKind.h"
#include "results/ResultKind.h"
#include "students/StudentKind.h"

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
