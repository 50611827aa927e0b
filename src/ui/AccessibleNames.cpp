#include "ui/AccessibleNames.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QString>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace ui {
namespace {

// A control that the user types into or chooses from (not the inner text box of a combo box
// or a date picker, which share their owner's name).
bool isField(const QWidget *widget)
{
    if (qobject_cast<const QLineEdit *>(widget))
        return !qobject_cast<const QComboBox *>(widget->parentWidget()) &&
               !qobject_cast<const QAbstractSpinBox *>(widget->parentWidget());
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget) ||
           qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QListWidget *>(widget);
}

QRect placeIn(const QWidget *window, const QWidget *widget)
{
    return {widget->mapTo(window, QPoint(0, 0)), widget->size()};
}

bool sameLine(const QRect &a, const QRect &b) { return a.top() < b.bottom() && b.top() < a.bottom(); }
bool overColumns(const QRect &a, const QRect &b) { return a.left() < b.right() && b.left() < a.right(); }

QString captionOf(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return {};
}

// A caption ending in a colon names the field that follows it, never the one before it.
bool leadsOn(const QWidget *label)
{
    const QString text = captionOf(label).trimmed();
    return text.endsWith(u'：') || text.endsWith(u':');
}

// A label after a field on its line names it only as a short unit ("Year", "Day").
bool unitOf(const QRect &label, const QWidget *widget, const QRect &field)
{
    return captionOf(widget).trimmed().size() <= 6 && label.center().y() >= field.top() &&
           label.center().y() <= field.bottom();
}

struct Place {
    QWidget *widget;
    QRect box;
};

enum class Side { Before, Above, After };

struct Owned {
    QWidget *label; // a label, or a check box or option button whose caption leads on to a field
    Side side;
    int distance;
};

} // namespace

QString shownCaption(const QString &caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&' && i + 1 < caption.size())
            ++i; // "&&" shows one ampersand, "&x" an underlined x
        shown += caption.at(i);
    }
    return shown;
}

void nameFieldsByTheirLabels(QWidget *window)
{
    QList<Place> fields;
    QList<Place> labels;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (isField(widget))
            fields << Place{widget, placeIn(window, widget)};
        else if (qobject_cast<QLabel *>(widget) ? !captionOf(widget).trimmed().isEmpty()
                 : (qobject_cast<QCheckBox *>(widget) || qobject_cast<QRadioButton *>(widget)) && leadsOn(widget))
            labels << Place{widget, placeIn(window, widget)};
    }

    // Each label goes to its nearest field: on its line first, else the nearest one below.
    QHash<QWidget *, QList<Owned>> owned;
    for (const Place &label : labels) {
        const Place *nearest = nullptr;
        Owned best{label.widget, Side::Before, std::numeric_limits<int>::max()};
        for (const Place &field : fields) {
            if (!sameLine(label.box, field.box))
                continue;
            const bool before = label.box.center().x() < field.box.left();
            const bool after = label.box.center().x() > field.box.right();
            if ((!before && !after) || (after && (leadsOn(label.widget) || !unitOf(label.box, label.widget, field.box))))
                continue;
            const int gap = before ? field.box.left() - label.box.right() : label.box.left() - field.box.right();
            // On an equal gap the label is read as the caption of the field after it.
            if (gap < best.distance || (gap == best.distance && before)) {
                best.distance = gap;
                best.side = before ? Side::Before : Side::After;
                nearest = &field;
            }
        }
        if (!nearest) {
            for (const Place &field : fields) {
                const int gap = field.box.top() - label.box.bottom();
                if (gap < 0 || !overColumns(label.box, field.box) || gap >= best.distance)
                    continue;
                best.distance = gap;
                best.side = Side::Above;
                nearest = &field;
            }
        }
        if (nearest)
            owned[nearest->widget] << best;
    }

    for (const Place &field : fields) {
        const QList<Owned> own = owned.value(field.widget);
        const Owned *caption = nullptr;
        const Owned *unit = nullptr;
        for (const Owned &label : own) {
            const Owned **slot = label.side == Side::After ? &unit : &caption;
            // Before the field on its line beats above it; the nearer of two of a kind wins.
            if (!*slot || (label.side == Side::Before && (*slot)->side == Side::Above) ||
                (label.side == (*slot)->side && label.distance < (*slot)->distance))
                *slot = &label;
        }
        QStringList name;
        if (caption)
            name << shownCaption(captionOf(caption->label)).trimmed();
        if (unit)
            name << shownCaption(captionOf(unit->label)).trimmed();
        if (name.isEmpty()) {
            // A field alone in a frame is named by the frame.
            for (QWidget *up = field.widget->parentWidget(); up && up != window; up = up->parentWidget()) {
                if (auto *frame = qobject_cast<QGroupBox *>(up); frame && !frame->title().trimmed().isEmpty()) {
                    name << shownCaption(frame->title()).trimmed();
                    break;
                }
            }
        }
        if (auto *buddy = qobject_cast<QLabel *>(caption ? caption->label : unit ? unit->label : nullptr))
            buddy->setBuddy(field.widget);
        if (!name.isEmpty())
            field.widget->setAccessibleName(name.join(u' '));
    }
}

} // namespace ui
