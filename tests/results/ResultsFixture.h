#pragma once
// What the results tests share: the nine columns of each kind of grid, reading a window's
// boxes, and a result row and an irregularity row written straight into the table.

#include "support/Driving.h"
#include "support/Fixture.h"
#include "ui/Controls.h"
#include "ui/Window.h"

#include <QStringList>

namespace results_test {

// The nine columns the results windows list, and the nine the irregularities window lists.
inline const QStringList kResultColumns{
    QStringLiteral("Xue"),  QStringLiteral("tName"),           QStringLiteral("Grade"),
    QStringLiteral("Professional"), QStringLiteral("Semester"), QStringLiteral("ExaminationTime"),
    QStringLiteral("TestSite"), QStringLiteral("naturecourses"), QStringLiteral("ScoresSubjects")};
inline const QStringList kIrregularityColumns{
    QStringLiteral("Xue"),  QStringLiteral("tName"),           QStringLiteral("Grade"),
    QStringLiteral("Professional"), QStringLiteral("Semester"), QStringLiteral("ExaminationTime"),
    QStringLiteral("TestSite"), QStringLiteral("TypeDiscipline"), QStringLiteral("Remarks")};

// The texts of the named boxes, in order.
inline QStringList texts(const ui::Window &window, const QStringList &names)
{
    QStringList all;
    for (const QString &name : names)
        all << ui::textOf(window.control(name));
    return all;
}

// A result and an irregularity written straight into Results_Table.
inline void addResult(testing::TestDatabase &db, const QString &xue, const QVariant &score,
                      const QString &examinationTime = QStringLiteral("June"),
                      const QString &semester = QStringLiteral("2004-02-01"))
{
    db.exec(QStringLiteral("insert into Results_Table (Xue, tName, Grade, Professional, Semester, ExaminationTime, "
                           "TestSite, naturecourses, ScoresSubjects) values (?, 'Li Ming', 'G1', 'Maths', ?, ?, "
                           "'Hall 1', 'Compulsory', ?)"),
            {xue, semester, examinationTime, score});
}
inline void addIrregularity(testing::TestDatabase &db, const QString &xue)
{
    db.exec(QStringLiteral("insert into Results_Table (Xue, tName, Grade, Professional, Semester, ExaminationTime, "
                           "TestSite, TypeDiscipline, Remarks) values (?, 'Wang Fang', 'G2', 'Physics', "
                           "'2004-02-01', 'July', 'Hall 2', 'Cribbing', 'warned')"),
            {xue});
}

} // namespace results_test
