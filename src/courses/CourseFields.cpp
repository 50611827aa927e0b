#include "courses/CourseFields.h"

using namespace Qt::Literals::StringLiterals;

namespace courses {

// A function static: the window tables that read it are themselves made while the program
// initialises.
const QList<forms::Field> &fields()
{
    static const QList<forms::Field> all{
        {u"Text1"_s, u"Professional"_s, true},
        {u"Text2"_s, u"Grade"_s, true},
        {u"DTPicker1"_s, u"Semester"_s, false},
        {u"Text4"_s, u"CourseTitle"_s, true},
        {u"Text5"_s, u"Textbook"_s, true},
        {u"Text6"_s, u"Renketeachers"_s, true},
        {u"Text7"_s, u"ClassTime"_s, true},
        {u"Text8"_s, u"Schoolsites"_s, true},
        {u"Combo1"_s, u"naturecourses"_s, true},
        {u"Combo2"_s, u"natureExamination"_s, true},
    };
    return all;
}

} // namespace courses
