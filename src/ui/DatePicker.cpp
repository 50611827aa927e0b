#include "ui/DatePicker.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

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
    lineEdit()->installEventFilter(this);
}

QDate DatePicker::typedDate(const QString &text)
{
    static const QRegularExpression separated(u"^\\s*(\\d{4})\\s*[-/.]\\s*(\\d{1,2})\\s*[-/.]\\s*(\\d{1,2})\\s*$"_s);
    static const QRegularExpression joined(u"^\\s*(\\d{4})(\\d{2})(\\d{2})\\s*$"_s);
    QRegularExpressionMatch match = separated.match(text);
    if (!match.hasMatch())
        match = joined.match(text);
    if (!match.hasMatch())
        return {};
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

QValidator::State DatePicker::validate(QString &input, int &pos) const
{
    // While a date is typed over the box, every text is taken as the user's own until it is done.
    if (m_typing)
        return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

void DatePicker::fixup(QString &input) const
{
    if (!m_typing)
        QDateEdit::fixup(input);
}

void DatePicker::focusInEvent(QFocusEvent *event)
{
    QDateEdit::focusInEvent(event);
    // A click selects the text once it is over (see eventFilter); back from the calendar the
    // text stays as it was.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        selectAll();
}

void DatePicker::focusOutEvent(QFocusEvent *event)
{
    if (m_typing)
        takeTyped();
    QDateEdit::focusOutEvent(event);
}

bool DatePicker::eventFilter(QObject *watched, QEvent *event)
{
    // A click in the text selects all of it, ready to be typed over; a drag that chose part of
    // the text keeps that choice.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease && !m_typing) {
        if (!lineEdit()->hasSelectedText())
            selectAll();
    }
    return QDateEdit::eventFilter(watched, event);
}

bool DatePicker::focusNextPrevChild(bool next)
{
    // Tab goes on to the next control, as from any box, instead of walking the date's parts.
    return QWidget::focusNextPrevChild(next);
}

bool DatePicker::typingOver(QKeyEvent *event) const
{
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint() || (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
        return false;
    return lineEdit()->selectedText() == lineEdit()->text();
}

void DatePicker::startTyping()
{
    m_typing = true;
    // The box is a plain text box until the typed text is taken: the sections stay out of it.
    lineEdit()->blockSignals(true);
}

bool DatePicker::takeTyped()
{
    const QString typed = lineEdit()->text();
    m_typing = false;
    lineEdit()->blockSignals(false);
    const QDate taken = typedDate(typed);
    const bool accepted = taken.isValid() && taken >= minimumDate() && taken <= maximumDate();
    if (accepted)
        setDate(taken);
    else
        QApplication::beep();
    // The box shows the date it holds, the typed one or the old one.
    lineEdit()->setText(date().toString(displayFormat()));
    return accepted;
}

void DatePicker::keyPressEvent(QKeyEvent *event)
{
    if (!m_typing && typingOver(event))
        startTyping();
    if (!m_typing) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        takeTyped();
        QDateEdit::keyPressEvent(event);
        return;
    case Qt::Key_Escape:
        // Esc gives up the typed text; the window sees the key as ever.
        m_typing = false;
        lineEdit()->blockSignals(false);
        lineEdit()->setText(date().toString(displayFormat()));
        event->ignore();
        return;
    default:
        break;
    }
    // Characters, Backspace and the cursor keys edit the typed text as in any text box.
    QApplication::sendEvent(lineEdit(), event);
    // A date typed whole in one of its unmistakable forms is taken at once.
    const QString typed = lineEdit()->text().trimmed();
    static const QRegularExpression whole(u"^(\\d{4}-\\d{2}-\\d{2}|\\d{8})$"_s);
    if (whole.match(typed).hasMatch() && !takeTyped())
        selectAll(); // refused: the old date stands selected, ready to be typed over
}

} // namespace ui
