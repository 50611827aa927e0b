/*
 * Picks the text form of a stored value by the type its QVariant holds, with the variant's own
 * conversion for types not listed.
 */
#include "reports/FieldText.h"

#include "store/DecimalNumber.h"

#include <QDate>
#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace reports {

QString fieldText(const QVariant &value)
{
    // Tested before the type, because a null variant can still carry one: a null integer would
    // otherwise read "0".
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate().toString(u"yyyy-MM-dd"_s);
    // The time of day is dropped.
    case QMetaType::QDateTime: return value.toDateTime().date().toString(u"yyyy-MM-dd"_s);
    case QMetaType::Double:
    case QMetaType::Float:
        // As the grids show it: 60.0 reads "60", 85.5 "85.5", 1e308 "1e308".
        return store::numberText(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return QString::number(value.toLongLong());
    default: return value.toString();
    }
}

} // namespace reports
