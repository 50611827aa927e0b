#include "reports/TextFit.h"

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace reports {

namespace {
constexpr int kNarrowest = 60; // percent: narrower than this a Song face is hard to read

const QFontMetricsF &metricsOf(ui::FontStyle style)
{
    // A handful of styles for the whole run; measuring is on every field of every row.
    static QHash<QString, QFontMetricsF> kept;
    const QString key = QString::number(style.points) + (style.bold ? u"b"_s : u""_s);
    auto found = kept.find(key);
    if (found == kept.end())
        found = kept.insert(key, QFontMetricsF(twipsFont(style)));
    return *found;
}
} // namespace

QFont twipsFont(ui::FontStyle style)
{
    QFont font = ui::songFont(style);
    font.setPixelSize(qRound(style.points * 20)); // 20 twips to the point
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double textWidth(const QString &text, ui::FontStyle style) { return metricsOf(style).horizontalAdvance(text); }

QString oneLine(QString text)
{
    for (QChar &c : text) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return text;
}

FittedText fitValue(const QString &text, ui::FontStyle style, int room)
{
    const QFontMetricsF &metrics = metricsOf(style);
    const double width = metrics.horizontalAdvance(text);
    if (width <= room)
        return {text, 100, width};
    QString cut = metrics.elidedText(text, Qt::ElideRight, std::max(room, 0));
    // elidedText leaves blanks before the ellipsis ("Maximilian …"); they show nothing.
    if (cut.endsWith(u'…')) {
        QString start = cut.chopped(1);
        while (start.endsWith(u' '))
            start.chop(1);
        cut = start.isEmpty() ? QString() : start + u'…';
    }
    return {cut, 100, metrics.horizontalAdvance(cut)};
}

FittedText fitHeading(const QString &text, ui::FontStyle style, int room)
{
    const double width = textWidth(text, style);
    if (width <= room || width <= 0)
        return {text, 100, width};
    // Rounded down so the drawn text ends inside the room.
    const int stretch = int(std::floor(100.0 * room / width));
    if (stretch >= kNarrowest)
        return {text, stretch, width * stretch / 100.0};
    FittedText fitted = fitValue(text, style, int(room * 100.0 / kNarrowest));
    fitted.stretch = kNarrowest;
    fitted.width = fitted.width * kNarrowest / 100.0;
    return fitted;
}

} // namespace reports
