/*
 * Puts sample courses into Curriculum_Table, reads them back, and moves a course into and out of a
 * window's inputs. A course is a plain list of ten texts known by position: index i is both the
 * i-th table column and the input named at kInputs[i]. The inserts, type() and inputs() rest on
 * this, so the orders must stay in step. Tests can then compare rows from the table and texts from
 * a window with the same constants.
 */
#include "CourseFixture.h"

#include "store/Engine.h"
#include "store/KeySeeks.h"

#include "ui/Controls.h"
#include "ui/DatePicker.h"

#include <QComboBox>

using namespace Qt::Literals::StringLiterals;

namespace courses {

const QStringList kColumns{u"Professional"_s,  u"Grade"_s,         u"Semester"_s,  u"CourseTitle"_s,
                           u"Textbook"_s,      u"Renketeachers"_s, u"ClassTime"_s, u"Schoolsites"_s,
                           u"naturecourses"_s, u"natureExamination"_s};
const QStringList kInputs{u"Text1"_s, u"Text2"_s, u"DTPicker1"_s, u"Text4"_s,  u"Text5"_s,
                          u"Text6"_s, u"Text7"_s, u"Text8"_s,     u"Combo1"_s, u"Combo2"_s};

// The semester is written as an ISO date because type() parses it in that form for the picker.
const QStringList kAlgebra{u"Maths"_s,    u"M1"_s,    u"2005-03-01"_s, u"Algebra"_s,    u"Linear Algebra"_s,
                           u"Wang Wei"_s, u"Mon 8"_s, u"Room 101"_s,   u"Compulsory"_s, u"Examination"_s};
const QStringList kGeometry{u"Maths"_s, u"M1"_s,     u"2005-03-02"_s, u"Geometry"_s, u"Plane Geometry"_s,
                            u"Li Si"_s, u"Tue 10"_s, u"Room 102"_s,   u"Elective"_s, u"Trace"_s};
const QStringList kStatistics{u"Maths"_s,   u"M2"_s,    u"2006-02-28"_s, u"Statistics"_s, u"Statistics I"_s,
                              u"Wang Wu"_s, u"Thu 8"_s, u"Room 201"_s,   u"Elective"_s,   u"Examination"_s};
const QStringList kMechanics{u"Physics"_s,  u"P1"_s,     u"1999-01-01"_s, u"Mechanics"_s,  u"Mechanics I"_s,
                             u"Zhao Liu"_s, u"Wed 14"_s, u"Lab 3"_s,      u"Volunteers"_s, u"Examination"_s};

void addCourses(testing::TestDatabase &db, const QList<QStringList> &courses)
{
    // The insert names no columns, so each course needs its ten values in table order.
    for (const QStringList &course : courses)
        db.exec(u"insert into Curriculum_Table values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                QVariantList(course.begin(), course.end()));
}

QList<QStringList> stored(testing::TestDatabase &db)
{
    return db.rows(u"select * from Curriculum_Table order by Professional, Grade, CourseTitle"_s);
}

QList<QStringList> byMajor(testing::TestDatabase &db)
{
    // As the course grids read them: by major, ties as stored on the file, by the rest of the
    // key on a server.
    store::Connection connection;
    const store::Select byMajor{.table = u"Curriculum_Table"_s, .order = u"Professional"_s};
    // Only the SQL text is passed on; the select has no condition and so no values to bind.
    return db.rows(store::reads::asRead(connection.database(), byMajor).statement().sql);
}

// The course is taken by value, so a shared constant such as kAlgebra stays as it is. Each index
// must lie within the list: {kSemester, "2006-01-01"} replaces entry 2.
QStringList with(QStringList course, std::initializer_list<std::pair<int, QString>> changes)
{
    for (const auto &[column, value] : changes)
        course[column] = value;
    return course;
}

void type(ui::Window &window, const QStringList &course)
{
    // Runs over the course, not the inputs: a shorter list fills just the leading inputs.
    for (qsizetype i = 0; i < course.size(); ++i) {
        QWidget *input = window.control(kInputs.at(i));
        if (auto *picker = qobject_cast<ui::DatePicker *>(input)) {
            if (!course.at(i).isEmpty())
                picker->setDate(QDate::fromString(course.at(i), Qt::ISODate));
        } else if (auto *combo = qobject_cast<QComboBox *>(input);
                   combo && combo->findText(course.at(i), Qt::MatchExactly) >= 0) {
            combo->setCurrentIndex(combo->findText(course.at(i), Qt::MatchExactly));
        } else {
            // Plain boxes, and combos whose entries do not include the text, get it written in.
            ui::setTextOf(input, course.at(i));
        }
    }
}

QStringList inputs(ui::Window &window)
{
    QStringList texts;
    for (const QString &input : kInputs)
        texts << ui::textOf(window.control(input));
    return texts;
}

QStringList emptied(const QString &date)
{
    // Ten null strings, which compare equal to empty ones.
    QStringList texts(kInputs.size());
    texts[kSemester] = date;
    return texts;
}

QStringList itemsOf(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace courses
