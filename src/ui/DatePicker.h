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

    // Whether the date was changed since the picker was made or last told to forget: an edit
    // window writes only a date the user chose, never the opening date shown in its place.
    bool changedByUser() const { return m_changed; }
    void forgetChange() { m_changed = false; }

private:
    bool m_changed = false;
};

} // namespace ui
