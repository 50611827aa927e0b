#include "store/DecimalNumber.h"

#include "store/Blanks.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace store {

bool isDecimalNumber(const QString &text)
{
    // ASCII digits only: \d would take the digits of every script.
    static const QRegularExpression number(u"^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"_s);
    const QString trimmed = trimBlanks(text);
    if (!number.match(trimmed).hasMatch())
        return false;
    // "5e400" has the form of a number but no finite value.
    return std::isfinite(std::strtod(trimmed.toLatin1().constData(), nullptr));
}

} // namespace store
