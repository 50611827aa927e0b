#pragma once
// The made-up values sample rows are built from (never real people's). The I-th row of every
// kind draws on the same grade, major, student number and name, so a sample student's results
// and payments belong to a sample student.

#include <QString>

namespace kinds::sample {

QString grade(int i);     // 2000-1 …: eleven years of forty classes
QString major(int i);
QString xue(int i);       // S0000000 …
QString name(int i);      // a given name and a family name
QString family(int i);    // a family name
QString semester(int i);  // yyyy-03-01 or yyyy-09-01
QString courseNature(int i);
QString day(int i);       // yyyy-MM-dd, I days after 1985-01-01

} // namespace kinds::sample
