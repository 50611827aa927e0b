#include "store/DecimalNumber.h"

#include "store/Blanks.h"

#include <QLocale>
#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

// A decimal number as its sign, its significant digits (no leading or trailing zeros) and the
// place of its decimal point: 0.DIGITS × 10^POINT, so "72.5" is 725 with the point 2 and
// "0.05" is 5 with the point -1. Zero has no digits.
struct Decimal {
    bool negative = false;
    QByteArray digits;
    qint64 point = 0;
    friend bool operator==(const Decimal &, const Decimal &) = default;
};

// TEXT, in the form the number pattern below takes (or as Qt writes a double with 'e').
Decimal decimalOf(QStringView text)
{
    Decimal number;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        number.negative = text[i++] == u'-';
    bool beforePoint = true;
    for (; i < text.size() && text[i] != u'e' && text[i] != u'E'; ++i) {
        const QChar c = text[i];
        if (c == u'.') {
            beforePoint = false;
        } else if (number.digits.isEmpty() && c == u'0') {
            if (!beforePoint)
                --number.point; // a zero between the point and the first digit
        } else {
            number.digits += char(c.unicode());
            if (beforePoint)
                ++number.point;
        }
    }
    if (i < text.size()) { // the exponent, held within a range no double comes near
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            negativeExponent = text[i++] == u'-';
        qint64 exponent = 0;
        for (; i < text.size(); ++i)
            exponent = std::min<qint64>(exponent * 10 + (text[i].unicode() - u'0'), 1'000'000'000'000);
        number.point += negativeExponent ? -exponent : exponent;
    }
    while (number.digits.endsWith('0'))
        number.digits.chop(1);
    if (number.digits.isEmpty())
        return {};
    return number;
}

// The double nearest to TEXT (which has the number pattern's form), whatever the program's
// locale; nullopt when it has no finite value or is too small to be told from zero.
std::optional<double> nearestDouble(const QString &text)
{
    const QByteArray latin = (text.startsWith(u'+') ? text.mid(1) : text).toLatin1();
    double value = 0;
    const auto [end, error] = std::from_chars(latin.constData(), latin.constData() + latin.size(), value);
    if (error != std::errc() || end != latin.constData() + latin.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

bool isDecimalNumber(const QString &text)
{
    // ASCII digits only: \d would take the digits of every script.
    static const QRegularExpression number(u"^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"_s);
    const QString trimmed = trimBlanks(text);
    if (!number.match(trimmed).hasMatch())
        return false;
    const auto value = nearestDouble(trimmed);
    // Kept when the double's shortest text names the very number typed.
    return value && decimalOf(QString::number(*value, 'e', QLocale::FloatingPointShortest)) == decimalOf(trimmed);
}

QVariant scoreValue(const QString &text)
{
    const QString number = trimBlanks(text);
    bool whole = false;
    const qlonglong integer = number.toLongLong(&whole);
    if (whole)
        return integer;
    return nearestDouble(number).value_or(0.0);
}

QString numberText(double value)
{
    if (std::isnan(value))
        return u"NaN"_s;
    if (std::isinf(value))
        return value < 0 ? u"-Infinity"_s : u"Infinity"_s;
    const Decimal number = decimalOf(QString::number(value, 'e', QLocale::FloatingPointShortest));
    if (number.digits.isEmpty())
        return u"0"_s;
    const QString digits = QString::fromLatin1(number.digits);
    const QString sign = number.negative ? u"-"_s : QString();
    // The power of ten of the first digit.
    const qint64 exponent = number.point - 1;
    if (exponent < -6 || exponent >= 21) {
        const QString fraction = digits.size() > 1 ? u"."_s + digits.mid(1) : QString();
        return sign + digits.left(1) + fraction + u"e"_s + QString::number(exponent);
    }
    if (number.point <= 0)
        return sign + u"0."_s + QString(-number.point, u'0') + digits;
    if (number.point >= digits.size())
        return sign + digits + QString(number.point - digits.size(), u'0');
    return sign + digits.left(number.point) + u"."_s + digits.mid(number.point);
}

} // namespace store
