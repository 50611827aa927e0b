#include "reports/TextFit.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace reports {

namespace {
constexpr int kNarrowest = 60; // percent: narrower than this a Song face is hard to read

constexpr qsizetype kFitsKept = 2048;

const QFontMetricsF &metricsOf(ui::FontStyle style)
{
    // A handful of styles for the whole run, looked up on every field of every row: a short
    // list compared by value costs less than building a key.
    static std::vector<std::pair<ui::FontStyle, std::unique_ptr<QFontMetricsF>>> kept;
    for (const auto &[kind, metrics] : kept) {
        if (kind == style)
            return *metrics;
    }
    kept.emplace_back(style, std::make_unique<QFontMetricsF>(twipsFont(style)));
    return *kept.back().second;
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

template <class Fit>
FittedText TextFitter::fitted(Key key, Fit fit)
{
    if (const auto found = m_fitted.constFind(key); found != m_fitted.constEnd())
        return *found;
    if (m_fitted.size() >= kFitsKept)
        m_fitted.clear(); // the texts that repeat come back at once
    FittedText result = fit(key.text, key.style, key.room);
    m_fitted.insert(std::move(key), result);
    return result;
}

FittedText TextFitter::heading(const QString &text, ui::FontStyle style, int room)
{
    return fitted({text, style, room, true}, fitHeading);
}

FittedText TextFitter::value(const QString &text, ui::FontStyle style, int room)
{
    // Letters all of the face, none wider than its widest: a text short enough for ROOM even
    // at that width is kept whole without laying it out (most values, and most of those
    // that do not repeat).
    const QFontMetricsF &metrics = metricsOf(style);
    const double bound = text.size() * metrics.maxWidth();
    if (bound <= room && std::all_of(text.cbegin(), text.cend(), [&](QChar c) { return metrics.inFont(c); }))
        return {text, 100, bound};
    return fitted({text, style, room, false}, fitValue);
}

} // namespace reports
