#include "ui/AccessibleNames.h"

#include "ui/Grid.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QString>
#include <algorithm>
#include <iterator>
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

// NAME followed by the place of the field among those of that name: "Operators： (second)".
QString withOrdinal(const QString &name, int index)
{
    static const char *const kOrdinals[] = {"first", "second", "third", "fourth", "fifth",
                                            "sixth", "seventh", "eighth", "ninth", "tenth"};
    const QString ordinal = index < int(std::size(kOrdinals)) ? QString::fromLatin1(kOrdinals[index])
                                                               : u"number %1"_s.arg(index + 1);
    return u"%1 (%2)"_s.arg(name, ordinal);
}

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
    QMap<QString, QList<Place>> named; // the fields by the name their labels give them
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
            named[name.join(u' ')] << field;
    }

    // A grid is named after its window: "Increasing class rows".
    for (Grid *grid : window->findChildren<Grid *>()) {
        if (grid->accessibleName().isEmpty())
            grid->setAccessibleName(u"%1 rows"_s.arg(window->windowTitle().trimmed()));
    }

    // Fields that would share a name are told apart by their place in the Tab order.
    QHash<const QWidget *, int> tabPlace;
    for (QWidget *next = window->nextInFocusChain(); next && next != window; next = next->nextInFocusChain())
        tabPlace.insert(next, int(tabPlace.size()));
    for (auto it = named.begin(); it != named.end(); ++it) {
        QList<Place> &same = it.value();
        std::sort(same.begin(), same.end(), [&](const Place &a, const Place &b) {
            return tabPlace.value(a.widget, -1) < tabPlace.value(b.widget, -1);
        });
        for (qsizetype i = 0; i < same.size(); ++i)
            same[i].widget->setAccessibleName(same.size() == 1 ? it.key() : withOrdinal(it.key(), int(i)));
    }
}

} // namespace ui
