#pragma once
// The payment kind: Paying_Table, one row per student and grade.

#include "store/Kinds.h"

namespace payments {

const store::RecordKind &recordKind();

} // namespace payments
