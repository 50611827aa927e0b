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
    return dialog.exec();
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
