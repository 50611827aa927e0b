/*
 * Answers assistive technology's questions about combo boxes through Qt's accessibility framework.
 * A factory registered with Qt wraps a combo box in an interface that reads the live widget at
 * each question and keeps no state of its own. Children are numbered the same way throughout: 0 is
 * the list, 1 the text box.
 */
#include "ui/AccessibleCombo.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace ui {
namespace {

class AccessibleCombo : public QAccessibleWidget {
public:
    explicit AccessibleCombo(QComboBox *combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QComboBox *combo() const { return static_cast<QComboBox *>(object()); }

    // The list that drops down, then the text box of an editable combo box.
    int childCount() const override { return combo()->lineEdit() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override
    {
        // Asking for the view makes the drop-down list if the box has none yet.
        if (index == 0)
            return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && combo()->lineEdit())
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (child->object() == combo()->view())
            return 0;
        if (combo()->lineEdit() && child->object() == combo()->lineEdit())
            return 1;
        return -1;
    }
    // X and Y are screen coordinates, so the text box's rectangle is mapped to the screen first.
    // Elsewhere, such as on the arrow, no child is reported.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (QLineEdit *edit = combo()->lineEdit(); edit && edit->isVisible() &&
            QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(x, y))
            return child(1);
        return nullptr;
    }

    QString text(QAccessible::Text which) const override
    {
        const QString value = combo()->isEditable() ? combo()->lineEdit()->text() : combo()->currentText();
        switch (which) {
        case QAccessible::Name:
            // With accessible name "Class" and text "3A", the name is "Class" and the value "3A";
            // without an accessible name both are "3A".
            return combo()->accessibleName().isEmpty() ? value : combo()->accessibleName();
        case QAccessible::Value: return value;
        default: return QAccessibleWidget::text(which);
        }
    }

    // Opening and closing the list, as the platform's own reading offers.
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} << QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        // Both actions toggle the list, so repeating either one closes it again.
        if (action == showMenuAction() || action == pressAction()) {
            if (combo()->view()->isVisible())
                combo()->hidePopup();
            else
                combo()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface *comboFactory(const QString &className, QObject *object)
{
    // Qt asks with the class name of each meta-object in turn, from the most derived up, so a
    // subclass still arrives here as "QComboBox".
    if (className != QLatin1String("QComboBox") || !object || !object->isWidgetType())
        return nullptr;
    auto *combo = qobject_cast<QComboBox *>(object);
    return combo ? new AccessibleCombo(combo) : nullptr;
}

} // namespace

void installAccessibleCombo()
{
    // The static's initialiser runs on the first call only; later calls install nothing.
    static const bool installed = [] {
        QAccessible::installFactory(comboFactory);
        return true;
    }();
    (void)installed;
}

} // namespace ui
