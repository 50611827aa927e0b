#pragma once
// A date picker: always one calendar date from 1 January 1601 to 31 December 9999, shown as
// yyyy-MM-dd, with a calendar to pick from.

#include <QDateEdit>

namespace ui {

class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QDate opening, QWidget *parent = nullptr);
    // The date as the database stores it.
    QString isoDate() const { return date().toString(Qt::ISODate); }
};

} // namespace ui
