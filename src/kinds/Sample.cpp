/*
 * Derives each sample value from the row index alone, by remainder and division, so the same index
 * gives the same text in whichever kind asks for it.
 */
#include "kinds/Sample.h"

#include <QDate>

#include <iterator>

using namespace Qt::Literals::StringLiterals;

namespace kinds::sample {
namespace {

const char *const kFamily[] = {"Arden", "Brisk", "Calder", "Dunmore", "Elwin", "Farrow", "Gale", "Hollis"};
const char *const kGiven[] = {"Ada", "Bo", "Cai", "Dara", "Eli", "Fen", "Gus", "Hana", "Ivo", "Jun"};
const char *const kMajors[] = {"Accounting", "Biology", "Chemistry", "Drafting", "Economics", "Forestry"};
// The same texts as courses::natures(), which are the choices of the column they fill.
const char *const kNatures[] = {"Compulsory", "Elective", "Volunteers"};

// N comes from the array itself, so a list can grow without other changes; i must not be negative.
template <std::size_t N>
QString pick(const char *const (&list)[N], int i)
{
    return QString::fromLatin1(list[i % int(N)]);
}

} // namespace

// For i = 25: 2000 + 3 and 2 + 1, so 2003-3; the values repeat after 440 rows.
QString grade(int i) { return u"%1"_s.arg(2000 + i % 11) + u"-%1"_s.arg(i / 11 % 40 + 1); }
QString major(int i) { return pick(kMajors, i); }
QString xue(int i) { return u"S%1"_s.arg(i, 7, 10, QChar(u'0')); }
QString name(int i) { return pick(kGiven, i) + u' ' + pick(kFamily, i / 10); }
QString family(int i) { return pick(kFamily, i); }
QString semester(int i) { return QDate(2000 + i % 11, i % 2 ? 9 : 3, 1).toString(Qt::ISODate); }
QString courseNature(int i) { return pick(kNatures, i); }
QString day(int i) { return QDate(1985, 1, 1).addDays(i).toString(Qt::ISODate); }

} // namespace kinds::sample
