#pragma once
// Courses as the course tests type and read them: the ten columns of Curriculum_Table in
// table order, the inputs of the entry and edit windows that stand for them, a few stored
// courses.

#include "support/Fixture.h"
#include "ui/Window.h"

#include <QList>
#include <QStringList>

class QComboBox;

namespace courses {

// The columns, and the inputs in the same order; the third input is the semester picker.
extern const QStringList kColumns;
extern const QStringList kInputs;
constexpr int kSemester = 2;
constexpr int kNatureCourses = 8;
constexpr int kNatureExamination = 9;

// Three courses of Maths (two of class M1, one of M2) and one of Physics.
extern const QStringList kAlgebra;
extern const QStringList kGeometry;
extern const QStringList kStatistics;
extern const QStringList kMechanics;

void addCourses(testing::TestDatabase &db, const QList<QStringList> &courses);
// Every stored course, by major, class and title.
QList<QStringList> stored(testing::TestDatabase &db);
// The grid query and list query of the course windows, as they list the table.
QList<QStringList> byMajor(testing::TestDatabase &db);

// COURSE with some of its columns replaced.
QStringList with(QStringList course, std::initializer_list<std::pair<int, QString>> changes);

// Types a course into the inputs. An empty semester leaves the picker untouched; a combo text
// that is one of its entries is picked from the list, as a person would.
void type(ui::Window &window, const QStringList &course);
// What the inputs show, the picker's date as yyyy-MM-dd.
QStringList inputs(ui::Window &window);
// The inputs once emptied: nothing but the picker's DATE.
QStringList emptied(const QString &date);

QStringList itemsOf(const QComboBox *combo);

} // namespace courses
