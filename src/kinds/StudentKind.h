#pragma once
// The student file kind: Student_records, one row per student.

#include "store/Kinds.h"

namespace students {

const store::RecordKind &recordKind();

} // namespace students
