#include "ui/Controls.h"

#include "store/Password.h"
#include "ui/AccessibleNames.h"
#include "ui/DatePicker.h"
#include "ui/Grid.h"
#include "ui/LabelFit.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QHash>
#include <QCheckBox>
#include <QKeyEvent>
#include <QScreen>
#include <QComboBox>
#include <QTextBlock>
#include <QFrame>
#include <QLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <limits>

namespace ui {
namespace {

// An editable combo box that shows the beginning of its text whenever the user is not in it,
// and whose list is as wide as its longest entry.
class ComboBox : public QComboBox {
public:
    // Editable from the start, in FONT. Its drop-down list is made the first time it is asked
    // for: Qt would make it at once, with its view, when a new box got its font or became
    // editable, and a window with a combo box would open that much later.
    ComboBox(const QFont &font, QWidget *parent)
        : QComboBox(parent)
    {
        m_takingFirstFont = true;
        setFont(font);
        m_takingFirstFont = false;
        auto *edit = new QLineEdit(this);
        edit->setPalette(palette());
        setLineEdit(edit);
    }

    void showTextStart() { lineEdit()->setCursorPosition(0); }

protected:
    void changeEvent(QEvent *event) override
    {
        // A box just made has no list yet to give the font to, and no size worked out for an
        // earlier one.
        if (m_takingFirstFont && event->type() == QEvent::FontChange) {
            QWidget::changeEvent(event);
            return;
        }
        QComboBox::changeEvent(event);
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QComboBox::focusOutEvent(event);
        showTextStart();
    }
    void showPopup() override
    {
        // As wide as the longest entry, but never wider than the screen it opens on.
        const int wanted = view()->sizeHintForColumn(0) + 2 * view()->frameWidth() + 4;
        const QScreen *shownOn = screen();
        if (!shownOn) {
            view()->setMinimumWidth(wanted);
            QComboBox::showPopup();
            return;
        }
        // The list's own frame and margins come on top of the view.
        int around = 0;
        if (auto *list = qobject_cast<QFrame *>(view()->parentWidget())) {
            around += 2 * list->frameWidth();
            if (list->layout())
                around += list->layout()->contentsMargins().left() + list->layout()->contentsMargins().right();
        }
        view()->setMinimumWidth(std::min(wanted, shownOn->availableGeometry().width() - around));
        QComboBox::showPopup();
    }

private:
    bool m_takingFirstFont = false;
};

// A push button that Enter presses while it has the focus, as Space does. It is never a
// window's default button on its own, so Enter in a text box does not press it.
class PushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!event->isAutoRepeat())
                click();
            event->accept();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

// A check box or option button that answers a click anywhere in its box, not only on its
// mark and its caption.
template <class Button>
class WholeBoxButton : public Button {
public:
    using Button::Button;

protected:
    bool hitButton(const QPoint &pos) const override { return this->rect().contains(pos); }
};

// An option button of a group (the option buttons that share a parent, see groupOptions): the
// arrow keys move inside the group in table order, round from the last to the first, whichever
// way the buttons stand; the choice moves with them once one is made, as on every desktop.
// Space chooses the focused one.
class OptionButton : public WholeBoxButton<QRadioButton> {
public:
    using WholeBoxButton<QRadioButton>::WholeBoxButton;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const int step = stepOf(event);
        if (!step || !group()) {
            WholeBoxButton<QRadioButton>::keyPressEvent(event);
            return;
        }
        const QList<QAbstractButton *> buttons = group()->buttons();
        const qsizetype here = buttons.indexOf(this);
        for (qsizetype n = 1; n < buttons.size(); ++n) {
            QAbstractButton *next = buttons.at((here + step * n + buttons.size() * n) % buttons.size());
            if (!next->isEnabled() || !next->isVisibleTo(window()))
                continue;
            if (isChecked())
                next->click();
            next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            break;
        }
        event->accept();
    }

private:
    // +1 for the arrows that go on (down, right), -1 for those that go back, 0 for other keys.
    static int stepOf(const QKeyEvent *event)
    {
        if (event->modifiers() & ~Qt::KeypadModifier)
            return 0;
        switch (event->key()) {
        case Qt::Key_Down:
        case Qt::Key_Right: return 1;
        case Qt::Key_Up:
        case Qt::Key_Left: return -1;
        default: return 0;
        }
    }
};

// The group's one Tab stop: its chosen button, or its first while none is chosen. (Qt moves
// the stop to a button of the group that takes the focus, as the arrow keys give it.)
void keepOneTabStop(QButtonGroup *group)
{
    const QList<QAbstractButton *> buttons = group->buttons();
    QAbstractButton *stop = group->checkedButton() ? group->checkedButton() : buttons.value(0);
    for (QAbstractButton *button : buttons)
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

// Makes the option buttons of each parent (the window, or one frame) one group: they exclude
// each other and no button of another frame, even a frame inside that parent, and the group is
// one Tab stop. Qt's own grouping of option buttons would take in every option button below
// their parent, frames and all.
void groupOptions(QWidget *window)
{
    QHash<QWidget *, QButtonGroup *> groups;
    for (QRadioButton *button : window->findChildren<QRadioButton *>()) {
        QButtonGroup *&group = groups[button->parentWidget()];
        if (!group) {
            group = new QButtonGroup(button->parentWidget());
            QObject::connect(group, &QButtonGroup::buttonToggled, group, [group] { keepOneTabStop(group); });
        }
        group->addButton(button);
    }
    for (QButtonGroup *group : std::as_const(groups))
        keepOneTabStop(group);
}

// A password box zeroes the characters it held when it is emptied and when it goes. A box
// that has held nothing since it was made or last wiped has nothing to zero (and so a sign-in
// window closed unused does not load the library that zeroes).
class PasswordBox : public QLineEdit {
public:
    explicit PasswordBox(QWidget *parent)
        : QLineEdit(parent)
    {
        setEchoMode(QLineEdit::Password);
        connect(this, &QLineEdit::textChanged, this, [this] { m_held = true; });
    }
    ~PasswordBox() override { wipe(); }

    void wipe()
    {
        if (!m_held)
            return;
        QString held = text(); // the box's own characters, shared
        store::password::wipeEverywhere(held);
        clear();
        m_held = false;
    }

private:
    bool m_held = false;
};

// A box of several lines that wraps at word boundaries, and anywhere once its text holds a run
// of characters too long to wrap at a blank (until it is emptied or given a short text): Qt
// lays such a run out again for every line it breaks, so a mebibyte pasted on one line would
// hold the window up for most of a minute, where wrapping anywhere lays it out once. Checked
// whenever the text changes (set, typed, pasted, dropped, undone), on the paragraphs the change
// touched.
class MemoBox : public QPlainTextEdit {
public:
    explicit MemoBox(QWidget *parent)
        : QPlainTextEdit(parent)
    {
        setTabChangesFocus(true);
        setWordWrapMode(kWordWrap);
        // Told before the document lays out the change, so it is laid out once, in the new mode.
        connect(document(), &QTextDocument::contentsChange, this, &MemoBox::fitWrapping);
    }

private:
    static constexpr auto kWordWrap = QTextOption::WrapAtWordBoundaryOrAnywhere;
    // Runs up to this long wrap at a blank in well under a millisecond.
    static constexpr qsizetype kLongestRun = 1000;

    static bool holdsLongRun(const QString &text)
    {
        qsizetype run = 0;
        for (const QChar c : text) {
            run = c.isSpace() ? 0 : run + 1;
            if (run > kLongestRun)
                return true;
        }
        return false;
    }

    void fitWrapping(int position, int /*removed*/, int added)
    {
        const QTextDocument *text = document();
        if (wordWrapMode() == kWordWrap) {
            for (QTextBlock block = text->findBlock(position); block.isValid() && block.position() <= position + added;
                 block = block.next()) {
                if (block.length() > kLongestRun && holdsLongRun(block.text())) {
                    setWordWrapMode(QTextOption::WrapAnywhere);
                    return;
                }
            }
        } else if (text->characterCount() <= kLongestRun) {
            setWordWrapMode(kWordWrap); // emptied, or given a short text again
        }
    }
};

// A text box takes any length the database holds, not Qt's usual 32,767 characters, so a key
// copied from a grid is never cut (and Remove still finds its row).
QLineEdit *takingAnyLength(QLineEdit *box)
{
    box->setMaxLength(std::numeric_limits<int>::max());
    return box;
}

QWidget *makeControl(const ControlDef &def, QWidget *parent)
{
    switch (def.kind) {
    case Kind::Label: {
        auto *label = new QLabel(def.caption, parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case Kind::TextBox: return takingAnyLength(new QLineEdit(parent));
    case Kind::PasswordBox: return takingAnyLength(new PasswordBox(parent));
    case Kind::MemoBox: return new MemoBox(parent);
    case Kind::ComboBox: {
        // Its face first: its text box is then laid out and sized once.
        auto *combo = new ComboBox(songFont(def.font), parent);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr); // a typed text stays exactly as typed
        takingAnyLength(combo->lineEdit());
        combo->addItems(def.items);
        combo->setCurrentIndex(-1); // no entry chosen: the first arrow key picks the first one
        combo->setEditText({});
        QObject::connect(combo, &QComboBox::textActivated, combo, [combo] { combo->showTextStart(); });
        return combo;
    }
    case Kind::Button: {
        // Enter presses the button that has the focus; none is a default button of its own.
        auto *button = new PushButton(def.caption, parent);
        button->setAutoDefault(false);
        return button;
    }
    case Kind::CheckBox: return new WholeBoxButton<QCheckBox>(def.caption, parent);
    case Kind::OptionButton: return new OptionButton(def.caption, parent);
    case Kind::Frame: return new QGroupBox(def.caption, parent);
    case Kind::DatePicker: return new DatePicker(def.date, parent);
    case Kind::ListBox: {
        auto *list = new QListWidget(parent);
        list->addItems(def.items);
        return list;
    }
    case Kind::Grid: return new Grid(parent);
    }
    return nullptr;
}

} // namespace

void buildControls(QWidget *window, std::span<const ControlDef> controls)
{
    for (const ControlDef &def : controls) {
        QWidget *parent = window;
        if (!def.frame.isEmpty()) {
            if (auto *frame = window->findChild<QWidget *>(def.frame))
                parent = frame;
        }
        QWidget *control = makeControl(def, parent);
        control->setObjectName(def.name);
        control->setFont(songFont(def.font));
        control->setGeometry(toPixels(def.box));
    }
    groupOptions(window);
    // The captions' own face is wider than the one the layouts were drawn for.
    fitLabels(window);
    nameFieldsByTheirLabels(window);
}

QString textOf(const QWidget *control)
{
    if (auto *box = qobject_cast<const QLineEdit *>(control))
        return box->text();
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(control))
        return memo->toPlainText();
    if (auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    if (auto *picker = qobject_cast<const DatePicker *>(control))
        return picker->isoDate();
    if (auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (auto *list = qobject_cast<const QListWidget *>(control))
        return list->currentItem() ? list->currentItem()->text() : QString();
    return {};
}

void setTextOf(QWidget *control, const QString &text)
{
    if (auto *box = qobject_cast<QLineEdit *>(control)) {
        box->setText(text);
        box->setCursorPosition(0); // a long value shows from its beginning
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        memo->setPlainText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        combo->setEditText(text);
        combo->lineEdit()->setCursorPosition(0); // show the text's beginning, not its end
    }
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
}

void clear(QWidget *control)
{
    if (auto *password = dynamic_cast<PasswordBox *>(control)) {
        password->wipe();
        return;
    }
    // An emptied combo box chooses no entry either, so the arrow keys start from the first.
    if (auto *combo = qobject_cast<QComboBox *>(control))
        combo->setCurrentIndex(-1);
    // A date picker always holds a date: it keeps the one it shows.
    if (!qobject_cast<DatePicker *>(control))
        setTextOf(control, {});
}

QVariant valueOf(const QWidget *control) { return textOf(control); }

} // namespace ui
