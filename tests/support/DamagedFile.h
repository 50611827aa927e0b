#pragma once
// Breaks one page of a table in a database file, as a bad disk sector or a half-copied file
// does, so tests can see what the program makes of a damaged file.

#include <QString>

namespace testing {

// Moves the log into PATH, then overwrites the page type of the N-th leaf page (in page
// order) of TABLE with a byte no page has. Returns the page number, 0 on failure.
int damageLeafPage(const QString &path, const QString &table, int n = 1);

} // namespace testing
