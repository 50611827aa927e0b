#include "ui/LabelFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>
#include <algorithm>

namespace ui {
namespace {

constexpr int kGap = 3; // pixels kept free between a caption and its neighbour

bool sameLine(const QRect &a, const QRect &b) { return a.top() < b.bottom() && b.top() < a.bottom(); }

// The free stretch of A's line: from the right edge of the nearest control on its left to the
// left edge of the nearest control on its right (labels count only on the right: their own
// width is what is being settled).
std::pair<int, int> room(const QWidget *control)
{
    const QWidget *parent = control->parentWidget();
    const QRect box = control->geometry();
    int left = qobject_cast<const QGroupBox *>(parent) ? kGap : 0;
    int right = parent->width() - (qobject_cast<const QGroupBox *>(parent) ? kGap : 0);
    for (const QObject *object : parent->children()) {
        const auto *other = qobject_cast<const QWidget *>(object);
        if (!other || other == control || other->isWindow() || !sameLine(box, other->geometry()))
            continue;
        const QRect g = other->geometry();
        if (g.left() > box.left())
            right = std::min(right, g.left());
        else if (!qobject_cast<const QLabel *>(other) && g.right() < box.left())
            left = std::max(left, g.right() + 1);
    }
    return {left, right};
}

// The two lines a caption breaks into most evenly at a blank; empty when it has none. (The
// caption's text itself is never changed: the label wraps it.)
QStringList twoLines(const QString &text, const QFontMetrics &metrics)
{
    QStringList best;
    int bestWidth = 0;
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        if (text.at(i) != u' ')
            continue;
        const QString first = text.left(i).trimmed();
        const QString second = text.mid(i + 1).trimmed();
        if (first.isEmpty() || second.isEmpty())
            continue;
        const int width = std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
        if (best.isEmpty() || width < bestWidth) {
            best = {first, second};
            bestWidth = width;
        }
    }
    return best;
}

int widthOf(const QStringList &lines, const QFontMetrics &metrics)
{
    int width = 0;
    for (const QString &line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    return width + 1;
}

void fitLabel(QLabel *label)
{
    const QString text = label->text();
    if (text.isEmpty())
        return;
    const auto [left, right] = room(label);
    QRect box = label->geometry();
    QFontMetrics metrics(label->font());
    // A box with room for several lines holds its text as a paragraph.
    if (box.height() >= 2 * metrics.lineSpacing()) {
        label->setWordWrap(true);
        return;
    }
    const int width = widthOf({text}, metrics);
    // Where it stands, or moved left into free room so that it ends before its neighbour.
    if (box.left() + width <= right - kGap) {
        label->setGeometry(box.left(), box.top(), width, box.height());
        return;
    }
    const int free = right - kGap - (left + kGap);
    if (width <= free) {
        label->setGeometry(right - kGap - width, box.top(), width, box.height());
        return;
    }
    // On two lines, centred on its line; drawn narrower only when even that is too wide.
    QStringList lines = twoLines(text, metrics);
    const bool wrapped = !lines.isEmpty();
    if (!wrapped)
        lines = {text};
    int needed = widthOf(lines, metrics);
    if (needed > free && free > 0) {
        QFont font = label->font();
        font.setStretch(std::max(55, 100 * free / needed));
        label->setFont(font);
        metrics = QFontMetrics(font);
        needed = std::min(widthOf(lines, metrics), free);
    }
    const int height = std::max(box.height(), metrics.lineSpacing() * int(lines.size()) + 2);
    const int x = std::max(left + kGap, std::min(box.left(), right - kGap - needed));
    label->setWordWrap(wrapped);
    label->setGeometry(x, box.center().y() - height / 2, needed, height);
}

// Draws CONTROL's caption narrower so that NEEDED pixels of it take no more than AVAILABLE.
void squeeze(QWidget *control, int needed, int available)
{
    if (needed <= available || available <= 0)
        return;
    QFont font = control->font();
    font.setStretch(std::max(45, 100 * (available - 2) / needed));
    control->setFont(font);
}

// A check box or option button widens to its caption where its line has room, and draws the
// caption narrower where it has not.
void fitChoice(QAbstractButton *button)
{
    const int wanted = button->sizeHint().width();
    QRect box = button->geometry();
    // As wide as its caption needs, but never under the control that follows on its line.
    const int limit = room(button).second - kGap - box.left();
    box.setWidth(std::min(std::max(box.width(), wanted), limit));
    button->setGeometry(box);
    if (wanted <= box.width())
        return;
    const int text = QFontMetrics(button->font()).horizontalAdvance(button->text());
    squeeze(button, text, box.width() - (wanted - text));
}

// A push button keeps its size; a caption longer than the button is drawn narrower.
void fitPushButton(QAbstractButton *button)
{
    const int needed = QFontMetrics(button->font()).horizontalAdvance(button->text().trimmed());
    squeeze(button, needed, button->width() - 10);
}

} // namespace

void fitLabels(QWidget *window)
{
    for (QLabel *label : window->findChildren<QLabel *>())
        fitLabel(label);
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (qobject_cast<QRadioButton *>(button) || qobject_cast<QCheckBox *>(button))
            fitChoice(button);
        else
            fitPushButton(button);
    }
}

} // namespace ui
