#pragma once
// How a stored value reads in a report field: the one place where values become text.

#include <QString>
#include <QVariant>

namespace reports {

// A missing value is empty; dates read yyyy-MM-dd; numbers in their shortest exact form, as
// the grids show them (60, 85.5, 75.123456789, 1e308: store::numberText); text as stored.
QString fieldText(const QVariant &value);

} // namespace reports
