#pragma once
// A date picker: always one calendar date from 1 January 1601 to 31 December 9999, shown as
// yyyy-MM-dd, with a calendar to pick from. Taking the focus selects its whole text; a date
// typed over it ("1985-06-15", "19850615", "1985-6-15", "1985/6/15") replaces the date when
// it is one, and what is no date is refused with a beep, the old date kept.

#include <QDateEdit>

namespace ui {

class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QDate opening, QWidget *parent = nullptr);
    // The date as the database stores it.
    QString isoDate() const { return date().toString(Qt::ISODate); }

    // Whether the date was ever changed since the picker was made: an edit window writes a
    // date the user chose with every later change, and never the opening date shown in place
    // of the stored one. Emptying a window's fields keeps the date, and so keeps this too.
    bool changedByUser() const { return m_changed; }

    // The date that TEXT names when typed whole, or an invalid date.
    static QDate typedDate(const QString &text);

    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Typing over the whole text: the box holds the characters as typed until they are taken.
    bool typingOver(QKeyEvent *event) const;
    void startTyping();
    // Takes the typed text as the date when it is one; refuses it otherwise. Either way the
    // box shows the date it holds afterwards. Whether it was taken.
    bool takeTyped();

    bool m_typing = false;
    bool m_changed = false;
};

} // namespace ui
