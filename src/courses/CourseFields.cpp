#include "courses/CourseFields.h"

using namespace Qt::Literals::StringLiterals;

namespace courses {

// A function static: the window tables that read it are themselves made while the program
// initialises.
const QList<forms::Field> &fields()
{
    static const QList<forms::Field> all{
        {u"Text1"_s, u"Professional"_s},
        {u"Text2"_s, u"Grade"_s},
        {u"DTPicker1"_s, u"Semester"_s},
        {u"Text4"_s, u"CourseTitle"_s},
        {u"Text5"_s, u"Textbook"_s},
        {u"Text6"_s, u"Renketeachers"_s},
        {u"Text7"_s, u"ClassTime"_s},
        {u"Text8"_s, u"Schoolsites"_s},
        {u"Combo1"_s, u"naturecourses"_s},
        {u"Combo2"_s, u"natureExamination"_s},
    };
    return all;
}

} // namespace courses
