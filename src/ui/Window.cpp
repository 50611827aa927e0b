#include "ui/Window.h"

#include "ui/Application.h"
#include "ui/Twips.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace ui {
namespace {
ModalHook g_modalHook;
#ifdef QT_NO_DEBUG
bool g_tableProblemsFatal = false;
#else
bool g_tableProblemsFatal = true;
#endif
} // namespace

void Window::setTableProblemsFatal(bool fatal) { g_tableProblemsFatal = fatal; }

void Window::reportTableProblems(const QStringList &problems)
{
    m_tableProblems << problems;
    for (const QString &problem : problems) {
        // A misspelt name in a window table is a programming error: loud at once in a debug
        // build, and caught by the test that builds every window of the program.
        if (g_tableProblemsFatal)
            qFatal("%s: %s", qPrintable(objectName()), qPrintable(problem));
        qWarning("%s: %s", qPrintable(objectName()), qPrintable(problem));
    }
}

Window::Window(const QString &className, const QString &caption, QSize clientTwips, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(className);
    setWindowTitle(caption);
    setWindowIcon(applicationIcon());
    // Fixed single border: a title with a close box, no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(toPixels(clientTwips));
    setSizeGripEnabled(false);
}

void Window::showEvent(QShowEvent *event)
{
    if (!m_centred) {
        m_centred = true;
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect frame = rect();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QDialog::showEvent(event);
    // The window that opens takes the keyboard, also where no window manager hands it out.
    activateWindow();
}

void Window::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_cancel && m_cancel->isEnabled())
            m_cancel->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

int showModal(QDialog &dialog)
{
    if (g_modalHook)
        return g_modalHook(dialog);
    const int result = dialog.exec();
    giveKeyboardBack(dialog.parentWidget());
    return result;
}

void giveKeyboardBack(QWidget *behind)
{
    if (QWidget *window = behind ? behind->window() : nullptr; window && window->isVisible())
        window->activateWindow();
}

void setModalHook(ModalHook hook) { g_modalHook = std::move(hook); }

void runChain(const WindowFactory &first, QWidget *parent)
{
    WindowFactory next = first;
    while (next) {
        std::unique_ptr<Window> window = next(parent);
        showModal(*window);
        next = window->takeNext();
    }
}

} // namespace ui
