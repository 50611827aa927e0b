#pragma once
// The course kind: Curriculum_Table, one row per course of a major and grade.

#include "store/Kinds.h"

#include <QStringList>

namespace courses {

const store::RecordKind &recordKind();

// The natures a course has (its naturecourses), which a result names too.
QStringList natures();

} // namespace courses
