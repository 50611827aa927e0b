/*
 * Turns one database value into report text according to its stored type, falling back on
 * QVariant's own conversion for types without a case here.
 */
#include "reports/FieldText.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace reports {

QString fieldText(const QVariant &value)
{
    // Tested before the type, since a null integer still has an integer type and would otherwise
    // read as 0.
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate().toString(u"yyyy-MM-dd"_s);
    case QMetaType::QDateTime: return value.toDateTime().date().toString(u"yyyy-MM-dd"_s);
    case QMetaType::Double:
    case QMetaType::Float:
        // Fixed notation, as few digits as give the value back: 60.0 reads "60", 85.5 "85.5".
        return QLocale::c().toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return QString::number(value.toLongLong());
    default: return value.toString();
    }
}

} // namespace reports
