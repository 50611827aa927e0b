// What the hands and a screen reader expect of every window of the program, checked over all of
// them (a window added to the menu is checked here as soon as it is there): Enter presses the
// focused button and nothing else, a grid row chosen by the keys does what a click does, option
// buttons and check boxes answer a click anywhere in their box, date pickers take a typed date,
// and every field carries its label's caption as its accessible name.

#include "forms/QueryForm.h"
#include "shell/EveryWindow.h"
#include "shell/Frm_Main.h"
#include "shell/frm_About.h"
#include "store/Module1.h"
#include "support/Driving.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/Controls.h"
#include "ui/DatePicker.h"
#include "ui/Grid.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList kTables{u"Class_Table"_s, u"Student_records"_s, u"Curriculum_Table"_s, u"Results_Table"_s,
                          u"Paying_Table"_s};
const QStringList kDateColumns{u"DateBirth"_s, u"AdmissionTime"_s, u"Semester"_s, u"tDate"_s};

// Three rows in every record table, each value telling its column and row; the second row's
// values are long, so that a box filled from it must be scrolled to show its beginning.
void seed(testing::TestDatabase &db)
{
    for (const QString &table : kTables) {
        const QList<QStringList> columns = db.rows(u"select name from pragma_table_info(?)"_s, {table});
        for (int row = 0; row < 3; ++row) {
            QStringList names;
            QStringList marks;
            QVariantList values;
            for (const QStringList &column : columns) {
                const QString name = column.first();
                names << name;
                marks << u"?"_s;
                if (kDateColumns.contains(name))
                    values << QDate(2000 + row, 3, 7).toString(Qt::ISODate);
                else if (name == u"ScoresSubjects"_s)
                    values << 60 + row;
                else
                    values << (u"%1 %2"_s.arg(name).arg(row) + (row == 1 ? QString(60, u'x') : QString()));
            }
            db.exec(u"insert into %1 (%2) values (%3)"_s.arg(table, names.join(u", "_s), marks.join(u", "_s)), values);
        }
    }
    db.addAccount(u"clerk"_s, u"secret"_s, u"Users"_s);
}

void closeMainWindows()
{
    QList<Frm_Main *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *main = qobject_cast<Frm_Main *>(widget))
            windows << main;
    }
    qDeleteAll(windows);
}

// Every window once, found with a database in place (entry windows read their grid on opening).
const QList<NamedWindow> &windows()
{
    static const QList<NamedWindow> all = [] {
        testing::TestDatabase db;
        testing::ScriptedMessages messages;
        return everyWindow();
    }();
    return all;
}

ui::WindowFactory factoryOf(const QString &className)
{
    for (const NamedWindow &window : windows()) {
        if (window.className == className)
            return window.factory;
    }
    return {};
}

void addWindowRows()
{
    QTest::addColumn<QString>("window");
    for (const NamedWindow &window : windows())
        QTest::newRow(qPrintable(window.className)) << window.className;
}

// Opens a fresh window of CLASSNAME, shown and active. The about box starts no program.
std::unique_ptr<ui::Window> open(const QString &className)
{
    std::unique_ptr<ui::Window> window = factoryOf(className)(nullptr);
    if (auto *about = qobject_cast<frm_About *>(window.get()))
        about->setStarter([](const QString &) { return false; });
    window->show();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("%s did not become active", qPrintable(className));
    return window;
}

template <class T>
QList<T *> shown(const QWidget *window)
{
    QList<T *> found;
    for (T *widget : window->findChildren<T *>()) {
        if (!widget->objectName().isEmpty() && widget->isVisibleTo(window) && widget->isEnabled())
            found << widget;
    }
    return found;
}

QStringList namesOf(const QList<QPushButton *> &buttons)
{
    QStringList names;
    for (const QPushButton *button : buttons)
        names << button->objectName();
    return names;
}

// What a window shows: every field's text (and where its cursor stands), every button's state.
QStringList snapshot(const QWidget *window)
{
    QStringList lines;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        const QString name = widget->objectName();
        if (name.isEmpty() || name.startsWith(u"qt_"_s))
            continue;
        if (auto *box = qobject_cast<const QLineEdit *>(widget))
            lines << u"%1 = %2 (cursor %3)"_s.arg(name, box->text()).arg(box->cursorPosition());
        else if (auto *combo = qobject_cast<const QComboBox *>(widget); combo && combo->lineEdit())
            lines << u"%1 = %2 (cursor %3)"_s.arg(name, combo->currentText()).arg(combo->lineEdit()->cursorPosition());
        else if (qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget))
            lines << u"%1 = %2"_s.arg(name, ui::textOf(widget));
        else if (auto *button = qobject_cast<const QPushButton *>(widget))
            lines << u"%1 %2"_s.arg(name, button->isEnabled() ? u"enabled"_s : u"disabled"_s);
    }
    return lines;
}

// The grid of a window showing rows; an edit window that has no query yet is given one over
// each table in turn, and keeps the first one on which a click on a row does something.
struct WindowWithGrid {
    std::unique_ptr<ui::Window> window;
    ui::Grid *grid = nullptr;
};

WindowWithGrid openWithRows(const QString &className)
{
    WindowWithGrid opened{open(className)};
    const auto grids = opened.window->findChildren<ui::Grid *>();
    opened.grid = grids.isEmpty() ? nullptr : grids.first();
    return opened;
}

void clickRow(ui::Grid *grid, int row)
{
    const int y = grid->rowViewportPosition(row) + grid->rowHeight(row) / 2;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(grid->columnViewportPosition(0) + 5, y));
}

// The accessibility tree of a window as lines "role name", one per interface, indented.
void dumpTree(QAccessibleInterface *node, int depth, QStringList &lines)
{
    if (!node)
        return;
    const QObject *object = node->object();
    lines << u"%1%2 %3 \"%4\""_s.arg(QString(2 * depth, u' '))
                 .arg(int(node->role()))
                 .arg(object ? object->objectName() : QString(), node->text(QAccessible::Name));
    for (int i = 0; i < node->childCount(); ++i)
        dumpTree(node->child(i), depth + 1, lines);
}

// A field as a screen reader sees it: not the inner text box of a combo box or date picker.
bool isField(const QObject *object)
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    if (!widget || widget->objectName().isEmpty())
        return false;
    if (qobject_cast<const QLineEdit *>(widget))
        return !qobject_cast<const QComboBox *>(widget->parentWidget()) &&
               !qobject_cast<const QAbstractSpinBox *>(widget->parentWidget());
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget) ||
           qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QListWidget *>(widget);
}

void collectFields(QAccessibleInterface *node, QList<QAccessibleInterface *> &fields)
{
    if (!node)
        return;
    if (isField(node->object()))
        fields << node;
    for (int i = 0; i < node->childCount(); ++i)
        collectFields(node->child(i), fields);
}

// The boxes of a window that the user types into: text boxes, combo boxes, date pickers.
QList<QWidget *> typedBoxes(const QWidget *window)
{
    QList<QWidget *> boxes;
    for (QLineEdit *box : shown<QLineEdit>(window)) {
        if (isField(box)) // not the text box inside a combo box or a picker
            boxes << box;
    }
    for (QComboBox *combo : shown<QComboBox>(window))
        boxes << combo;
    for (ui::DatePicker *picker : shown<ui::DatePicker>(window))
        boxes << picker;
    return boxes;
}

QLineEdit *editOf(QWidget *box)
{
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return line;
    return box->findChild<QLineEdit *>();
}

// The control of WINDOW that has the keyboard (a combo box or picker, not the text box inside it).
QWidget *focusedControl(const QWidget *window)
{
    for (QWidget *widget = QApplication::focusWidget(); widget && widget != window; widget = widget->parentWidget()) {
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(u"qt_"_s))
            return widget;
    }
    return nullptr;
}

QString nameOf(const QWidget *widget) { return widget ? widget->objectName() : u"-"_s; }

// Presses Tab (with MODIFIER) in WINDOW once, as the user does, on what has the keyboard.
void pressTab(QWidget *window, Qt::KeyboardModifiers modifier = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window, Qt::Key_Tab, modifier);
}

// Presses Tab until the control NAME has the keyboard. Empty when it was reached; otherwise
// the controls passed on the way.
QString tabTo(QWidget *window, const QString &name)
{
    QStringList passed;
    for (int i = 0; i < 80; ++i) {
        if (nameOf(focusedControl(window)) == name)
            return {};
        passed << nameOf(focusedControl(window));
        pressTab(window);
    }
    return u"Tab never reached %1; passed %2"_s.arg(name, passed.join(u", "_s));
}

// The controls that Tab stops on, once round the window from the one that has the keyboard.
QStringList tabRound(QWidget *window)
{
    QStringList round;
    const QWidget *first = focusedControl(window);
    for (int i = 0; i < 80; ++i) {
        round << nameOf(focusedControl(window));
        pressTab(window);
        if (focusedControl(window) == first)
            break;
    }
    return round;
}

// The option buttons of WINDOW by group (those that share a parent), each group in table order.
QList<QList<QRadioButton *>> optionGroups(const QWidget *window)
{
    QList<QList<QRadioButton *>> groups;
    QList<const QWidget *> parents;
    for (QRadioButton *button : window->findChildren<QRadioButton *>()) {
        const qsizetype at = parents.indexOf(button->parentWidget());
        if (at < 0) {
            parents << button->parentWidget();
            groups << QList<QRadioButton *>{button};
        } else
            groups[at] << button;
    }
    return groups;
}

// Presses KEY on what has the keyboard.
void press(QWidget *window, Qt::Key key)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window, key);
}

} // namespace

class UsableWindowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_db = std::make_unique<testing::TestDatabase>();
        seed(*m_db);
        m_messages = std::make_unique<testing::ScriptedMessages>();
        m_modals = std::make_unique<testing::ModalRecorder>();
        Module1::AdminFlag = 1;
        Module1::CurrentUser = u"admin"_s;
        Module1::LastQuery = {};
    }
    void cleanup()
    {
        closeMainWindows();
        m_modals.reset();
        m_messages.reset();
        m_db.reset();
        Module1::AdminFlag = 0;
        Module1::CurrentUser.clear();
        Module1::LastQuery = {};
    }

    void everyWindowIsListed();
    void enterPressesTheFocusedButton_data() { addWindowRows(); }
    void enterPressesTheFocusedButton();
    void gridRowChosenByKeysIsAClick_data() { addWindowRows(); }
    void gridRowChosenByKeysIsAClick();
    void choicesAnswerAClickAnywhereInTheirBox_data() { addWindowRows(); }
    void choicesAnswerAClickAnywhereInTheirBox();
    void datePickersTakeATypedDate_data() { addWindowRows(); }
    void datePickersTakeATypedDate();
    void fieldsAreNamedByTheirLabels_data() { addWindowRows(); }
    void fieldsAreNamedByTheirLabels();
    void gridsAreNamedByTheirWindow_data() { addWindowRows(); }
    void gridsAreNamedByTheirWindow();
    void labelsFoundOnRealWindows_data();
    void labelsFoundOnRealWindows();
    void comboListsFitTheScreen_data() { addWindowRows(); }
    void comboListsFitTheScreen();
    void boxFocusedAfterAMessageIsSelected_data() { addWindowRows(); }
    void boxFocusedAfterAMessageIsSelected();
    void refusedBoxIsSelected_data();
    void refusedBoxIsSelected();
    void optionGroupsAreOneTabStop_data() { addWindowRows(); }
    void optionGroupsAreOneTabStop();
    void twoConditionsByKeyboardAlone_data();
    void twoConditionsByKeyboardAlone();

private:
    std::unique_ptr<testing::TestDatabase> m_db;
    std::unique_ptr<testing::ScriptedMessages> m_messages;
    std::unique_ptr<testing::ModalRecorder> m_modals;
};

void UsableWindowsTest::everyWindowIsListed()
{
    QStringList names;
    for (const NamedWindow &window : windows())
        names << window.className;
    for (const QString &expected : {u"Frm_Login"_s, u"Frm_AddClass"_s, u"Frm_UpdateClass"_s, u"Frm_FindDangA"_s,
                                    u"Frm_UpdateDangA"_s, u"frm_About"_s})
        QVERIFY2(names.contains(expected), qPrintable(names.join(u' ')));
}

void UsableWindowsTest::enterPressesTheFocusedButton()
{
    QFETCH(QString, window);
    const QStringList buttons = namesOf(shown<QPushButton>(open(window).get()));
    for (const QString &name : buttons) {
        // Each button in a window of its own: a press may close the window or empty its boxes.
        const std::unique_ptr<ui::Window> opened = open(window);
        auto *button = opened->control<QPushButton>(name);
        QStringList pressed;
        for (QPushButton *any : opened->findChildren<QPushButton *>())
            QObject::connect(any, &QPushButton::clicked, opened.get(), [&pressed, any] { pressed << any->objectName(); });
        button->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), button);
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(pressed, QStringList{name});
        closeMainWindows();
    }

    // Enter in a box, a combo box or a picker presses no button (the windows have no default
    // button, except the about box, which has no box).
    const std::unique_ptr<ui::Window> opened = open(window);
    QStringList pressed;
    for (QPushButton *any : opened->findChildren<QPushButton *>())
        QObject::connect(any, &QPushButton::clicked, opened.get(), [&pressed, any] { pressed << any->objectName(); });
    QList<QWidget *> fields;
    for (QLineEdit *box : shown<QLineEdit>(opened.get()))
        fields << box;
    for (QComboBox *combo : shown<QComboBox>(opened.get()))
        fields << combo;
    for (ui::DatePicker *picker : shown<ui::DatePicker>(opened.get()))
        fields << picker;
    for (QWidget *field : fields) {
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QVERIFY2(pressed.isEmpty(), qPrintable(pressed.join(u' ')));
    QVERIFY(opened->isVisible());
}

void UsableWindowsTest::gridRowChosenByKeysIsAClick()
{
    QFETCH(QString, window);
    WindowWithGrid probe = openWithRows(window);
    if (!probe.grid)
        QSKIP("no grid");
    probe.window.reset();

    // An edit window shows the rows of the last query: over each table in turn, the first on
    // which a click on a row changes the window (else the first table).
    const bool needsQuery = [&] {
        WindowWithGrid opened = openWithRows(window);
        return opened.grid->rowCount() == 0;
    }();
    if (needsQuery) {
        store::Query chosen{u"select * from %1"_s.arg(kTables.first()), {}};
        for (const QString &table : kTables) {
            Module1::LastQuery = {u"select * from %1"_s.arg(table), {}};
            WindowWithGrid opened = openWithRows(window);
            const QStringList before = snapshot(opened.window.get());
            clickRow(opened.grid, 1);
            if (snapshot(opened.window.get()) != before) {
                chosen = Module1::LastQuery;
                break;
            }
        }
        Module1::LastQuery = chosen;
    }

    const auto byKeys = [&](Qt::Key choose) {
        WindowWithGrid opened = openWithRows(window);
        opened.grid->setFocus(Qt::TabFocusReason); // the first row becomes current
        QTest::keyClick(opened.grid, Qt::Key_Down);
        QTest::keyClick(opened.grid, choose);
        const QStringList shownAfter = snapshot(opened.window.get());
        // Tab goes on to the next control, Shift+Tab back to the one before, the row kept.
        const int row = opened.grid->currentRowIndex();
        for (const auto modifier : {Qt::NoModifier, Qt::ShiftModifier}) {
            opened.grid->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(opened.grid, Qt::Key_Tab, modifier);
            const QWidget *focus = QApplication::focusWidget();
            if (!focus || focus == opened.grid || opened.grid->isAncestorOf(focus))
                QTest::qFail("Tab stayed in the grid", __FILE__, __LINE__);
        }
        if (opened.grid->currentRowIndex() != row)
            QTest::qFail("Tab moved the grid's row", __FILE__, __LINE__);
        return shownAfter;
    };

    WindowWithGrid clicked = openWithRows(window);
    QVERIFY2(clicked.grid->rowCount() >= 2, qPrintable(Module1::LastQuery.statement().sql));
    clickRow(clicked.grid, 1);
    const QStringList afterClick = snapshot(clicked.window.get());
    QCOMPARE(clicked.grid->currentRowIndex(), 1);
    // A long value copied into a box shows from its beginning.
    for (const QString &line : afterClick)
        QVERIFY2(!line.contains(u"(cursor"_s) || line.endsWith(u"(cursor 0)"_s), qPrintable(line));
    clicked.window.reset();

    QCOMPARE(byKeys(Qt::Key_Space), afterClick);
    QCOMPARE(byKeys(Qt::Key_Return), afterClick);
}

void UsableWindowsTest::choicesAnswerAClickAnywhereInTheirBox()
{
    QFETCH(QString, window);
    bool any = false;
    // The centre of the box, its right end (past the caption), its left end (on the mark).
    for (const auto &where : {std::function<QPoint(QRect)>([](QRect r) { return r.center(); }),
                              std::function<QPoint(QRect)>([](QRect r) { return QPoint(r.right() - 2, r.center().y()); }),
                              std::function<QPoint(QRect)>([](QRect r) { return QPoint(r.left() + 2, r.center().y()); })}) {
        const std::unique_ptr<ui::Window> opened = open(window);
        for (QAbstractButton *choice : shown<QAbstractButton>(opened.get())) {
            if (!qobject_cast<QRadioButton *>(choice) && !qobject_cast<QCheckBox *>(choice))
                continue;
            any = true;
            const bool was = choice->isChecked();
            const QPoint at = where(choice->rect());
            QTest::mouseClick(choice, Qt::LeftButton, {}, at);
            const bool expected = qobject_cast<QRadioButton *>(choice) ? true : !was;
            QVERIFY2(choice->isChecked() == expected,
                     qPrintable(u"%1 clicked at %2,%3 of %4x%5"_s.arg(choice->objectName())
                                    .arg(at.x()).arg(at.y()).arg(choice->width()).arg(choice->height())));
        }
    }
    if (!any)
        QSKIP("no option button or check box");
}

void UsableWindowsTest::datePickersTakeATypedDate()
{
    QFETCH(QString, window);
    QStringList pickers;
    {
        const std::unique_ptr<ui::Window> opened = open(window);
        for (const ui::DatePicker *picker : shown<ui::DatePicker>(opened.get()))
            pickers << picker->objectName();
    }
    if (pickers.isEmpty())
        QSKIP("no date picker");
    for (const QString &name : pickers) {
        const std::unique_ptr<ui::Window> opened = open(window);
        auto *picker = opened->control<ui::DatePicker>(name);
        const QDate opening = picker->date();
        auto *text = picker->findChild<QLineEdit *>();
        const auto clickAndType = [&](const QString &typed) {
            QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->width() / 2, text->height() / 2));
            QCOMPARE(text->selectedText(), text->text());
            QTest::keyClicks(picker, typed);
            QTest::keyClick(picker, Qt::Key_Tab);
        };
        clickAndType(u"1985-06-15"_s);
        QCOMPARE(picker->date(), QDate(1985, 6, 15));
        clickAndType(u"19900231"_s); // no day of the calendar: refused, the date kept
        QCOMPARE(picker->date(), QDate(1985, 6, 15));
        QCOMPARE(ui::textOf(picker), u"1985-06-15"_s);
        // From the keyboard alone: Tab into it selects the whole date, typing replaces it.
        picker->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(picker, u"2001-2-3"_s);
        QTest::keyClick(picker, Qt::Key_Tab);
        QCOMPARE(picker->date(), QDate(2001, 2, 3));
        QVERIFY(!picker->hasFocus());
        QVERIFY(opening.isValid());
    }
}

void UsableWindowsTest::fieldsAreNamedByTheirLabels()
{
    QFETCH(QString, window);
    const std::unique_ptr<ui::Window> opened = open(window);
    // Every box holds a text, so that a field read by its text would not pass.
    for (QWidget *box : typedBoxes(opened.get())) {
        if (!qobject_cast<ui::DatePicker *>(box))
            ui::setTextOf(box, u"typed "_s + box->objectName());
    }
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(opened.get());
    QVERIFY(root);
    QStringList tree;
    dumpTree(root, 0, tree);
    QList<QAccessibleInterface *> fields;
    collectFields(root, fields);

    // The captions a field may be named by: labels, check boxes and option buttons, frames.
    QStringList captions;
    for (const QLabel *label : opened->findChildren<QLabel *>())
        captions << label->text().trimmed();
    for (const QAbstractButton *choice : opened->findChildren<QAbstractButton *>())
        captions << choice->text().trimmed();
    for (const QGroupBox *frame : opened->findChildren<QGroupBox *>())
        captions << frame->title().trimmed();

    QStringList names; // no two fields of a window carry one name
    for (QAccessibleInterface *field : fields) {
        const auto *widget = static_cast<const QWidget *>(field->object());
        const QString name = widget->accessibleName();
        const QString what = u"%1 (\"%2\") in\n%3"_s.arg(widget->objectName(), name, tree.join(u'\n'));
        QVERIFY2(!name.isEmpty(), qPrintable(u"no name: "_s + what));
        // Read by its label's caption, also when it holds a text; a combo box's text is its value.
        QVERIFY2(field->text(QAccessible::Name) == name, qPrintable(what));
        if (field->role() == QAccessible::ComboBox)
            QVERIFY2(field->text(QAccessible::Value) == ui::textOf(widget), qPrintable(what));
        // The name is a caption, maybe followed by a unit's ("从 Year"), and, where two fields
        // would share it, the field's place among them ("Operators： (second)").
        static const QRegularExpression ordinal(u" \\((first|second|third|fourth|fifth)\\)$"_s);
        const QString caption = QString(name).remove(ordinal);
        const QString first = caption.section(u' ', 0, 0);
        QVERIFY2(captions.contains(caption) ||
                     (captions.contains(first) && captions.contains(caption.section(u' ', 1))),
                 qPrintable(u"no such caption: "_s + what));
        QVERIFY2(!names.contains(name), qPrintable(u"a name given twice: "_s + what));
        names << name;
        // A label that names the field is its buddy, and a screen reader finds it as its label.
        for (const QLabel *label : opened->findChildren<QLabel *>()) {
            if (label->buddy() != widget)
                continue;
            QVERIFY2(name.startsWith(label->text().trimmed()), qPrintable(what));
            bool related = false;
            for (const auto &[other, relation] : field->relations(QAccessible::Label))
                related = related || other->object() == label;
            // (Qt gives list boxes no label relation, and finds labels among a field's siblings.)
            QVERIFY2(related || field->role() == QAccessible::List || label->parentWidget() != widget->parentWidget(),
                     qPrintable(u"no relation: "_s + what));
        }
    }
}

// A screen reader names every grid by its window ("Increasing class rows") and is told its
// current row: its place among the rows and its values.
void UsableWindowsTest::gridsAreNamedByTheirWindow()
{
    QFETCH(QString, window);
    const std::unique_ptr<ui::Window> opened = open(window);
    const QList<ui::Grid *> grids = opened->findChildren<ui::Grid *>();
    if (grids.isEmpty())
        QSKIP("no grid");
    for (ui::Grid *grid : grids) {
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid);
        QCOMPARE(table->role(), QAccessible::Table);
        QCOMPARE(table->text(QAccessible::Name), opened->windowTitle() + u" rows"_s);
        // (A grid that has the keyboard on opening has its first row current.)
        const auto told = [grid](int row) {
            return row < 0 ? QString()
                           : u"Row %1 of %2: %3"_s.arg(row + 1).arg(grid->rowCount()).arg(grid->rowValues(row).join(u", "_s));
        };
        QCOMPARE(table->text(QAccessible::Description), told(grid->currentRowIndex()));
        if (grid->rowCount() < 2)
            continue; // an edit window before its query
        clickRow(grid, 1);
        QCOMPARE(table->text(QAccessible::Description), told(1));
        QVERIFY(told(1).startsWith(u"Row 2 of "_s));
    }
}

void UsableWindowsTest::labelsFoundOnRealWindows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::newRow("login user") << u"Frm_Login"_s << u"Text1"_s << u"User："_s;
    QTest::newRow("login password") << u"Frm_Login"_s << u"Text2"_s << u"Password："_s;
    QTest::newRow("login status") << u"Frm_Login"_s << u"Combo1"_s << u"Status："_s;
    QTest::newRow("class grade") << u"Frm_AddClass"_s << u"Text1"_s << u"Grade："_s;
    // Two fields that their labels would name alike are told apart by their place.
    QTest::newRow("student operator 1") << u"Frm_FindDangA"_s << u"Combo2"_s << u"Operators： (first)"_s;
    QTest::newRow("student operator 2") << u"Frm_FindDangA"_s << u"Combo4"_s << u"Operators： (second)"_s;
    QTest::newRow("student value 2") << u"Frm_FindDangA"_s << u"Text2"_s << u"Conditions2："_s;
    QTest::newRow("result examination picker") << u"Frm_UpdateChengJ"_s << u"DTPicker1"_s
                                                << u"ExaminationTime： (first)"_s;
    QTest::newRow("result examination time") << u"Frm_UpdateChengJ"_s << u"Text6"_s
                                              << u"ExaminationTime： (second)"_s;
    // A unit after a box belongs to that box, not to the next one.
    QTest::newRow("from year") << u"Frm_FindDangA"_s << u"Combo6"_s << u"从 Year"_s;
    QTest::newRow("from month") << u"Frm_FindDangA"_s << u"Combo7"_s << u"In (first)"_s;
    QTest::newRow("to day") << u"Frm_FindDangA"_s << u"Combo11"_s << u"Day (second)"_s;
    // The option button above its frame leads on to the frame's first box.
    QTest::newRow("date column") << u"Frm_FindDangA"_s << u"Combo5"_s << u"TimeEnquiries："_s;
    QTest::newRow("class statistics") << u"Frm_CountClass"_s << u"Text2"_s << u"Professional："_s;
    QTest::newRow("removal list") << u"Frm_DelUser"_s << u"List1"_s << u"tUser："_s;
}

void UsableWindowsTest::labelsFoundOnRealWindows()
{
    QFETCH(QString, window);
    QFETCH(QString, field);
    QFETCH(QString, name);
    if (!factoryOf(window))
        QSKIP("window not in the program");
    const std::unique_ptr<ui::Window> opened = open(window);
    QWidget *control = opened->control(field);
    QVERIFY(control);
    QCOMPARE(control->accessibleName(), name);
    // As a screen reader reads it, also once the field holds a text.
    if (!qobject_cast<ui::DatePicker *>(control))
        ui::setTextOf(control, u"typed"_s);
    QCOMPARE(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name), name);
}

void UsableWindowsTest::comboListsFitTheScreen()
{
    QFETCH(QString, window);
    const std::unique_ptr<ui::Window> opened = open(window);
    const QList<QComboBox *> combos = shown<QComboBox>(opened.get());
    if (combos.isEmpty())
        QSKIP("no combo box");
    for (QComboBox *combo : combos) {
        const QRect screen = combo->screen()->availableGeometry();
        // A short entry wider than the box is shown whole; a very long one (a name pasted
        // ten thousand times) opens a list no wider than the screen.
        for (const QString &entry : {QString(2 * combo->width() / combo->fontMetrics().horizontalAdvance(u'W') + 1, u'W'),
                                     QString(10000, u'W')}) {
            combo->addItem(entry);
            combo->showPopup();
            const QWidget *list = combo->view()->window();
            QVERIFY2(list->isVisible(), qPrintable(combo->objectName()));
            const QRect shownAt = list->frameGeometry();
            const QString what = u"%1: list %2 wide at %3, screen %4 wide"_s.arg(combo->objectName())
                                     .arg(shownAt.width()).arg(shownAt.left()).arg(screen.width());
            QVERIFY2(shownAt.width() <= screen.width() && screen.contains(shownAt.topLeft()) &&
                         shownAt.right() <= screen.right(), qPrintable(what));
            if (entry.size() < 10000)
                QVERIFY2(combo->view()->width() >= combo->fontMetrics().horizontalAdvance(entry), qPrintable(what));
            combo->hidePopup();
            combo->removeItem(combo->count() - 1);
        }
    }
}


void UsableWindowsTest::boxFocusedAfterAMessageIsSelected()
{
    QFETCH(QString, window);
    const std::unique_ptr<ui::Window> opened = open(window);
    const QList<QWidget *> boxes = typedBoxes(opened.get());
    if (boxes.isEmpty())
        QSKIP("no box");
    for (QWidget *box : boxes) {
        if (!qobject_cast<ui::DatePicker *>(box))
            ui::setTextOf(box, u"what was typed"_s);
        QLineEdit *edit = editOf(box);
        QVERIFY(edit && !edit->text().isEmpty());
        // The window refuses, then puts the focus in the box: typing replaces its text.
        opened->setFocus(Qt::OtherFocusReason);
        edit->deselect();
        ui::inform(opened.get(), u"refused"_s);
        box->setFocus(Qt::OtherFocusReason);
        QVERIFY2(edit->selectedText() == edit->text(), qPrintable(box->objectName()));
        // Without a message before it, a focus the program gives leaves the text as it is.
        opened->setFocus(Qt::OtherFocusReason);
        edit->deselect();
        edit->setCursorPosition(2);
        box->setFocus(Qt::OtherFocusReason);
        if (!qobject_cast<ui::DatePicker *>(box))
            QVERIFY2(!edit->hasSelectedText(), qPrintable(box->objectName()));
    }
}

void UsableWindowsTest::refusedBoxIsSelected_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("focus");
    QTest::newRow("duplicate class") << u"Frm_AddClass"_s
                                     << QStringList{u"Text1"_s, u"Grade 0"_s, u"Text2"_s, u"Professional 0"_s}
                                     << u"Command1"_s << u"Text1"_s;
    QTest::newRow("score not a number") << u"Frm_AddChengJ"_s << QStringList{u"Text8"_s, u"sixty"_s}
                                        << u"Command1"_s << u"Text8"_s;
    QTest::newRow("years in the wrong order") << u"Frm_FindDangA"_s
                                              << QStringList{u"Combo6"_s, u"2001"_s, u"Combo9"_s, u"2000"_s}
                                              << u"Option4"_s << u"Combo6"_s;
    QTest::newRow("account incomplete") << u"Frm_AddUser"_s << QStringList{u"Text2"_s, u""_s, u"Text3"_s, u""_s}
                                        << u"Command1"_s << u"Text1"_s;
}

void UsableWindowsTest::refusedBoxIsSelected()
{
    QFETCH(QString, window);
    QFETCH(QStringList, typed);
    QFETCH(QString, button);
    QFETCH(QString, focus);
    if (!factoryOf(window))
        QSKIP("window not in the program");
    const std::unique_ptr<ui::Window> opened = open(window);
    // Every box holds a new value of its own, then the case's own texts.
    for (QWidget *box : typedBoxes(opened.get())) {
        if (!qobject_cast<ui::DatePicker *>(box))
            ui::setTextOf(box, u"new "_s + box->objectName());
    }
    testing::type(*opened, typed);
    // An option button chooses the time query; the window's action is its first button.
    if (auto *choice = opened->control<QRadioButton>(button)) {
        choice->click();
        button = u"Command1"_s;
    }
    auto *pressed = opened->control<QPushButton>(button);
    QTest::mouseClick(pressed, Qt::LeftButton);
    QCOMPARE(m_messages->shown.size(), 1);
    QWidget *box = opened->control(focus);
    QCOMPARE(QApplication::focusWidget(), box);
    QLineEdit *edit = editOf(box);
    QVERIFY(!edit->text().isEmpty());
    QCOMPARE(edit->selectedText(), edit->text());
    // Typing replaces the refused text.
    QTest::keyClicks(QApplication::focusWidget(), u"7"_s);
    QCOMPARE(ui::textOf(box), u"7"_s);
}

// Each group of option buttons is one Tab stop (its chosen button, or its first while none is
// chosen); the arrow keys move inside it, Space chooses, and a choice in one group leaves the
// others' choices as they were. Every other control keeps its place in the Tab order.
void UsableWindowsTest::optionGroupsAreOneTabStop()
{
    QFETCH(QString, window);
    const std::unique_ptr<ui::Window> opened = open(window);
    const QList<QList<QRadioButton *>> groups = optionGroups(opened.get());
    if (groups.isEmpty())
        QSKIP("no option button");
    const auto stops = [&](const QStringList &round, const QList<QRadioButton *> &group) {
        QStringList found;
        for (const QRadioButton *button : group) {
            if (round.contains(button->objectName()))
                found << button->objectName();
        }
        return found;
    };
    const QStringList before = tabRound(opened.get());
    QStringList others = before;
    for (const QList<QRadioButton *> &group : groups) {
        QCOMPARE(stops(before, group), QStringList{group.first()->objectName()});
        others.removeAll(group.first()->objectName());
    }

    QList<QRadioButton *> chosen;
    for (const QList<QRadioButton *> &group : groups) {
        const QString why = tabTo(opened.get(), group.first()->objectName());
        QVERIFY2(why.isEmpty(), qPrintable(why));
        // Down goes on to the next button without choosing; Space chooses it.
        press(opened.get(), Qt::Key_Down);
        QCOMPARE(nameOf(focusedControl(opened.get())), group.at(1)->objectName());
        for (const QRadioButton *button : group)
            QVERIFY2(!button->isChecked(), qPrintable(button->objectName()));
        press(opened.get(), Qt::Key_Space);
        QVERIFY(group.at(1)->isChecked());
        // Once a choice is made it moves with the arrows, round the group whichever way.
        press(opened.get(), Qt::Key_Right);
        const QRadioButton *next = group.value(2, group.first());
        QCOMPARE(nameOf(focusedControl(opened.get())), next->objectName());
        QVERIFY(next->isChecked());
        press(opened.get(), Qt::Key_Left);
        QCOMPARE(nameOf(focusedControl(opened.get())), group.at(1)->objectName());
        QVERIFY(group.at(1)->isChecked());
        chosen << group.at(1);
        for (const QRadioButton *earlier : chosen)
            QVERIFY2(earlier->isChecked(), qPrintable(earlier->objectName()));
    }

    // A new choice in the first group (the window's own, where the frames hold other groups)
    // leaves the later groups' choices as they were, and so does a click.
    const QString why = tabTo(opened.get(), chosen.first()->objectName());
    QVERIFY2(why.isEmpty(), qPrintable(why));
    press(opened.get(), Qt::Key_Up);
    chosen.first() = groups.first().first();
    QTest::mouseClick(groups.first().at(1), Qt::LeftButton);
    QTest::mouseClick(chosen.first(), Qt::LeftButton);
    for (const QRadioButton *button : chosen)
        QVERIFY2(button->isChecked(), qPrintable(button->objectName()));

    // The chosen buttons are the Tab stops now; the other controls are where they were.
    const QStringList after = tabRound(opened.get());
    QStringList rest = after;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        QCOMPARE(stops(after, groups.at(i)), QStringList{chosen.at(i)->objectName()});
        rest.removeAll(chosen.at(i)->objectName());
    }
    const auto rotated = [](QStringList names, const QStringList &like) {
        while (!names.isEmpty() && !like.isEmpty() && names.first() != like.first())
            names.move(0, names.size() - 1);
        return names;
    };
    QCOMPARE(rotated(rest, others), others);
}

void UsableWindowsTest::twoConditionsByKeyboardAlone_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("orChosen");
    const QList<NamedWindow> &all = windows();
    // Made only to see their family (an entry window reads its grid on opening).
    testing::TestDatabase db;
    testing::ScriptedMessages messages;
    for (const NamedWindow &window : all) {
        std::unique_ptr<ui::Window> made = window.factory(nullptr);
        if (!qobject_cast<forms::QueryForm *>(made.get()))
            continue;
        QTest::addRow("%s AND", qPrintable(window.className)) << window.className << false;
        QTest::addRow("%s OR", qPrintable(window.className)) << window.className << true;
    }
}

// A query of two conditions made from the keyboard alone: Tab from box to box, the kind of
// query and AND chosen with Space, OR reached from AND with an arrow key, Enter on "Enquiries".
void UsableWindowsTest::twoConditionsByKeyboardAlone()
{
    QFETCH(QString, window);
    QFETCH(bool, orChosen);
    const std::unique_ptr<ui::Window> opened = open(window);
    const forms::QueryTable &table = qobject_cast<forms::QueryForm *>(opened.get())->table();
    const QString first = table.columns.at(0);
    const QString second = table.columns.at(1);
    const QStringList values = m_db->rows(u"select %1, %2 from %3"_s.arg(first, second, table.kind->table)).first();
    const auto tabAndType = [&](const QString &control, const QString &text) {
        const QString why = tabTo(opened.get(), control);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QTest::keyClicks(QApplication::focusWidget(), text);
    };
    if (!table.categoryButton.isEmpty())
        tabAndType(table.categoryButton, u" "_s);
    tabAndType(u"Combo1"_s, first);
    tabAndType(u"Combo2"_s, u"="_s);
    tabAndType(u"Text1"_s, values.at(0));
    tabAndType(u"Combo3"_s, second);
    tabAndType(u"Combo4"_s, u"="_s);
    tabAndType(table.secondValue, values.at(1));
    const QString why = tabTo(opened.get(), table.andButton);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    if (orChosen) {
        press(opened.get(), Qt::Key_Right);
        QCOMPARE(nameOf(focusedControl(opened.get())), table.orButton);
    }
    press(opened.get(), Qt::Key_Space);
    const QString toEnquire = tabTo(opened.get(), u"Command1"_s);
    QVERIFY2(toEnquire.isEmpty(), qPrintable(toEnquire));
    press(opened.get(), Qt::Key_Return);

    QCOMPARE(m_messages->texts(), QStringList());
    QCOMPARE(opened->result(), int(QDialog::Accepted));
    const store::Select *select = Module1::LastQuery.select();
    QVERIFY(select);
    QCOMPARE(select->where.tests.size(), 2);
    QCOMPARE(select->where.join, orChosen ? store::Filter::Join::Or : store::Filter::Join::And);
    QCOMPARE(select->where.tests.at(0).column, first);
    QCOMPARE(select->where.tests.at(1).column, second);
}

VELMORA_TEST(UsableWindowsTest)
#include "UsableWindowsTest.moc"
