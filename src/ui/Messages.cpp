#include "ui/Messages.h"

#include "store/Module1.h"
#include "ui/Fonts.h"
#include "ui/Window.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpacerItem>

using namespace Qt::Literals::StringLiterals;

namespace ui {
namespace {

MessageHook g_hook;

// After a message, the box that next takes the focus in the message's window (the one the
// window puts it in, or the one that had it) has its whole text selected, so that typing
// replaces what was refused. The user's next key or click ends the watch.
class SelectAfterMessage : public QObject {
public:
    static void watch(QWidget *parent)
    {
        if (!parent || !qApp)
            return;
        static SelectAfterMessage *watcher = new SelectAfterMessage(qApp);
        if (!watcher->m_window)
            qApp->installEventFilter(watcher);
        watcher->m_window = parent->window();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
            stop();
            break;
        case QEvent::FocusIn: {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (!m_window) {
                stop();
            } else if (widget && widget->window() == m_window &&
                       static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason && selectAllOf(widget)) {
                stop();
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    using QObject::QObject;

    static bool selectAllOf(QWidget *widget)
    {
        if (auto *combo = qobject_cast<QComboBox *>(widget); combo && combo->lineEdit())
            combo->lineEdit()->selectAll();
        else if (auto *box = qobject_cast<QLineEdit *>(widget))
            box->selectAll();
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
            spin->selectAll();
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
            memo->selectAll();
        else
            return false;
        return true;
    }

    void stop()
    {
        m_window = nullptr;
        qApp->removeEventFilter(this);
    }

    QPointer<QWidget> m_window;
};

QMessageBox::StandardButton toStandard(Answer answer)
{
    switch (answer) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// Shows the box (or hands it to the test hook) and returns the button pressed.
Answer ask(QWidget *parent, const Message &box)
{
    if (g_hook)
        return g_hook(box);

    QMessageBox dialog(parent);
    dialog.setObjectName(u"MessageBox"_s);
    // The windows' own face, so that full-width punctuation (？！，) matches the text around it.
    dialog.setFont(songFont());
    dialog.setWindowTitle(box.title);
    dialog.setText(box.text);
    dialog.setIcon(box.icon == Icon::Exclamation ? QMessageBox::Warning
                   : box.icon == Icon::Question  ? QMessageBox::Question
                                                 : QMessageBox::NoIcon);
    switch (box.buttons) {
    case Buttons::Ok: dialog.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::YesNo: dialog.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::OkCancel: dialog.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    }
    dialog.setDefaultButton(toStandard(box.defaultButton));
    // Wide enough for a window manager to show the whole title above a short message.
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
        const int titleWidth = QFontMetrics(QApplication::font()).horizontalAdvance(box.title) + 120;
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    const int pressed = dialog.exec();
    giveKeyboardBack(parent);
    switch (pressed) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Ok: return Answer::Ok;
    default:
        // Closed without a button (Esc or the title bar): the safe answer.
        return box.buttons == Buttons::Ok ? Answer::Ok
               : box.buttons == Buttons::YesNo ? Answer::No
                                               : Answer::Cancel;
    }
}

} // namespace

Answer message(QWidget *parent, const Message &box)
{
    const Answer answer = ask(parent, box);
    SelectAfterMessage::watch(parent);
    return answer;
}

void inform(QWidget *parent, const QString &text, const QString &title, Icon icon)
{
    message(parent, {text, title.isEmpty() ? Module1::AppTitle : title, Buttons::Ok, icon, Answer::Ok});
}

bool askYesNo(QWidget *parent, const QString &text, const QString &title, Icon icon, Answer defaultButton)
{
    return message(parent, {text, title, Buttons::YesNo, icon, defaultButton}) == Answer::Yes;
}

void databaseError(QWidget *parent, const QString &reason)
{
    inform(parent, u"The database did not carry out the request: %1"_s.arg(reason), {}, Icon::Exclamation);
}

void setMessageHook(MessageHook hook) { g_hook = std::move(hook); }

} // namespace ui
