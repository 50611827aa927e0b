/*
 * Defines which characters count as blanks and removes them from the ends of values. The same
 * table feeds the trimming in C++, the SQLite expression and the PostgreSQL literal, so a change
 * to it reaches all three; expression indexes built with the old list would then no longer match.
 */
#include "store/Blanks.h"

#include <QStringList>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace store {
namespace {

// Every blank, in code order. QChar::isSpace() gives the same set within the basic plane.
constexpr std::array<char16_t, 25> kBlanks{
    0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x0085, 0x00A0, 0x1680,
    0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A,
    0x2028, 0x2029, 0x202F, 0x205F, 0x3000,
};

} // namespace

bool isBlank(QChar c)
{
    for (const char16_t blank : kBlanks) {
        if (c.unicode() == blank)
            return true;
    }
    return false;
}

QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text.at(first)))
        ++first;
    // Stopping at first keeps the length from going negative: text of blanks only ends with first
    // equal to last and gives an empty string.
    while (last > first && isBlank(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

bool isBlankText(const QString &text) { return trimBlanks(text).isEmpty(); }

QString trimmedSql(const QString &column)
{
    // char() of fixed codes is deterministic, so expression indexes may hold it.
    static const QString blanks = [] {
        // Gives char(9,10,11,...,12288), built once and reused. COLUMN is inserted as SQL, not
        // bound as a value.
        QStringList codes;
        for (const char16_t blank : kBlanks)
            codes << QString::number(int(blank));
        return u"char(%1)"_s.arg(codes.join(u","_s));
    }();
    return u"trim(%1, %2)"_s.arg(column, blanks);
}

QString blankCharactersLiteral()
{
    QString literal = u"U&'"_s;
    // Four hexadecimal digits per character: 0x00A0 becomes \00A0.
    for (const char16_t blank : kBlanks)
        literal += u"\\%1"_s.arg(int(blank), 4, 16, QChar(u'0')).toUpper();
    return literal + u"'"_s;
}

} // namespace store
