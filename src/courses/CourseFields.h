#pragma once
// What the curriculum entry and course edit windows share: their fields, bound to the columns
// of Curriculum_Table.

#include "forms/Fields.h"

#include <QList>

namespace courses {

// Text1, Text2, the semester picker and Text4..Text8, Combo1, Combo2, in the table's column
// order; every one required but the picker, which always holds a date.
const QList<forms::Field> &fields();

} // namespace courses
