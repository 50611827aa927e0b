#pragma once
// What the payment entry and edit windows share: their fields, bound to the columns of
// Paying_Table, and what a click on a grid row copies into them.

#include "forms/Fields.h"

#include <QList>

namespace payments {

// Text1..Text4, the two pickers and Text7..Text9, every one required (a picker always holds a
// date). The three amounts are free text: no numeric test, no sum between them.
const QList<forms::Field> &fields();

// Every column but the two dates: the pickers keep the dates they show.
const QList<forms::GridCopy> &gridCopy();

} // namespace payments
