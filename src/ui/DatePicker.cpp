#include "ui/DatePicker.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

DatePicker::DatePicker(QDate opening, QWidget *parent)
    : QDateEdit(parent)
{
    // The range first: a date outside the old range would otherwise be clamped.
    setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    setDate(opening);
    setDisplayFormat(u"yyyy-MM-dd"_s);
    setCalendarPopup(true);
    connect(this, &QDateEdit::dateChanged, this, [this] { m_changed = true; });
}

} // namespace ui
