#pragma once
// What a score column accepts, the same for a window's box and an imported row, and how a
// stored number reads wherever it is shown.

#include <QString>
#include <QVariant>

namespace store {

// Whether TEXT, without the blanks around it, is a decimal number that a score column keeps:
// an optional sign, digits with an optional decimal point, and an optional exponent ("75",
// "-3", "+2.5", "1.5e1"), whose value a double holds exactly as written, so that the stored
// number reads back as the number typed. Not: full-width digits, decimal commas, hexadecimal,
// infinities, anything around the number, and numbers a double cannot keep ("5e400" has no
// finite value, "1e-400" would be 0, "99999999999999999999" would lose its last digits).
bool isDecimalNumber(const QString &text);

// The value a score column is given for TEXT, which isDecimalNumber() accepts: a whole number
// as an integer, any other as the double nearest to it ("85" → 85, "60.0" → 60.0, "72.5" → 72.5).
QVariant scoreValue(const QString &text);

// A stored number as every window and report shows it: the shortest decimal text that reads
// back as the same double, in plain digits from 0.000001 up to below 10^21 ("75.123456789",
// "60", "100000000000000000000", "0.000001") and with an exponent outside that range, written
// without a "+" or leading zeros ("1e21", "1.7976931348623157e308", "5e-324"). Typed into a
// query or a box, the text gives the same number back. (The file keeps a whole number below
// 2^63 as an integer, which reads in plain digits too: both engines show one text.)
QString numberText(double value);

} // namespace store
