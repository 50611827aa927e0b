#pragma once
// The one notion of the blanks around a value. A required field that holds only blanks is
// empty; duplicate tests and key lookups compare values without the blanks around them;
// passwords are hashed without them. Blanks are the white-space characters of Unicode's basic
// plane: the space, the tab and the other ASCII controls that move the cursor (line feed,
// vertical tab, form feed, carriage return), the next-line control, the no-break space and
// the spaces of other scripts (the ideographic space among them).

#include <QString>

namespace store {

bool isBlank(QChar c);

// TEXT without the blanks at its start and its end; the blanks inside stay.
QString trimBlanks(const QString &text);

// Whether TEXT is empty or holds only blanks.
bool isBlankText(const QString &text);

// The SQL expression that takes the same blanks off COLUMN, for comparisons made by the
// database (and the expression indexes that serve them): trim(COLUMN, <the blanks>).
QString trimmedSql(const QString &column);

// The blanks as a PostgreSQL text literal (U&'\0009\000A…'), for the server's own trimming.
QString blankCharactersLiteral();

} // namespace store
