#pragma once
// How a text is made to fit the room a layout gives it: a heading is drawn narrower, a value
// that is still too long ends in an ellipsis. Widths are twips, measured with the font the
// pages are drawn in, so what is measured here is what every paint device shows.

#include "ui/Fonts.h"

#include <QFont>
#include <QHash>
#include <QString>

namespace reports {

// The font of a control, sized in twips for a painter that draws in twips (unhinted, so the
// widths do not depend on the device).
QFont twipsFont(ui::FontStyle style);

// The width of TEXT in STYLE, in twips.
double textWidth(const QString &text, ui::FontStyle style);

struct FittedText {
    QString text;      // what is drawn: the text itself, or its start and an ellipsis
    int stretch = 100; // percent of its normal width the text is drawn at
    double width = 0;  // the drawn width, in twips
};

// A heading keeps every letter: drawn narrower, down to a readable limit, until it fits in
// ROOM; only a heading too long even then is cut with an ellipsis.
FittedText fitHeading(const QString &text, ui::FontStyle style, int room);
// A value keeps its width: one too long for ROOM ends in an ellipsis inside it.
FittedText fitValue(const QString &text, ui::FontStyle style, int room);

// fitHeading and fitValue with a memory: each distinct text is fitted once for each room and
// font and given back as it was fitted. A report's values repeat from row to row and its
// headings from page to page, while measuring a text costs as much as drawing it. It keeps
// at most a couple of thousand texts, so a long report of distinct values does not grow it.
class TextFitter {
public:
    FittedText heading(const QString &text, ui::FontStyle style, int room);
    // A value's text and stretch are fitValue's; its width may be a bound of the drawn width
    // (the face's widest letter times the letters) where that bound already fits ROOM.
    FittedText value(const QString &text, ui::FontStyle style, int room);

private:
    struct Key {
        QString text;
        ui::FontStyle style;
        int room = 0;
        bool heading = false;
        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.style.points, key.style.bold, key.room, key.heading);
        }
    };
    template <class Fit>
    FittedText fitted(Key key, Fit fit);

    QHash<Key, FittedText> m_fitted;
};

// The text on one line: line breaks and tabs read as blanks.
QString oneLine(QString text);

} // namespace reports
