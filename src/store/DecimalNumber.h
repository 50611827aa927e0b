#pragma once
// What a score column accepts, the same for a window's box and an imported row.

#include <QString>

namespace store {

// Whether TEXT, without the blanks around it, is a finite decimal number: an optional sign,
// digits with an optional decimal point, and an optional exponent ("75", "-3", "+2.5", "1.5e1").
// Full-width digits, decimal commas, hexadecimal, infinities and anything around the number
// are not.
bool isDecimalNumber(const QString &text);

} // namespace store
