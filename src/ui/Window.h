#pragma once
// The dialog windows: a fixed-size, centred, modal window named after its class, and the one
// function through which every window is shown modally.

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QSize>
#include <functional>

class QAbstractButton;
#include <memory>

namespace ui {

class Window;
using WindowFactory = std::function<std::unique_ptr<Window>(QWidget *parent)>;

template <class W>
WindowFactory factoryOf()
{
    return [](QWidget *parent) -> std::unique_ptr<Window> { return std::make_unique<W>(parent); };
}

class Window : public QDialog {
    Q_OBJECT
public:
    // className becomes the objectName; clientTwips is the client size in twips.
    Window(const QString &className, const QString &caption, QSize clientTwips, QWidget *parent);

    // The window that opens once this one has closed (an accepted query opens its edit
    // window, "Back" opens the query window again). Empty: the chain ends.
    void setNext(WindowFactory next) { m_next = std::move(next); }
    WindowFactory takeNext() { return std::exchange(m_next, {}); }
    // The windows this one may name as its next (a query window its edit window, an edit
    // window its query window), so that every window of the program can be reached from the menu.
    virtual QList<WindowFactory> followingWindows() const { return {}; }

    // A control of this window by its name (Text1, Command2, …).
    template <class T = QWidget>
    T *control(const QString &name) const
    {
        return findChild<T *>(name);
    }

    // What is wrong with the table this window was built from (a control or column that does
    // not exist); empty for a sound table.
    const QStringList &tableProblems() const { return m_tableProblems; }
    // Whether a table problem ends the program at once (in a debug build, unless a test that
    // builds faulty tables on purpose turns it off) or is only recorded and logged.
    static void setTableProblemsFatal(bool fatal);

    // The button that Esc presses; without one, Esc does nothing (the windows have no cancel
    // button unless their table says so, and Esc must not close them).
    void setCancelButton(QAbstractButton *button) { m_cancel = button; }

protected:
    void reportTableProblems(const QStringList &problems);
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    WindowFactory m_next;
    QStringList m_tableProblems;
    QAbstractButton *m_cancel = nullptr;
    bool m_centred = false;
};

// Shows a dialog modally and returns its result; the one place that does so (tests hook it).
int showModal(QDialog &dialog);
using ModalHook = std::function<int(QDialog &)>;
void setModalHook(ModalHook hook);

// After a modal window or message has closed, the window behind it takes the keyboard again,
// also where no window manager hands it back.
void giveKeyboardBack(QWidget *behind);

// Opens FIRST modally, then whatever each window names as its next, one after the other, so a
// long query → edit → Back → query chain never nests event loops.
void runChain(const WindowFactory &first, QWidget *parent);

} // namespace ui
