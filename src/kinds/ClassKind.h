#pragma once
// The class kind: Class_Table, one row per class (a grade and a major).

#include "store/Kinds.h"

namespace classes {

const store::RecordKind &recordKind();

} // namespace classes
