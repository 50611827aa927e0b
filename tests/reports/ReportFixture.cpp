#include "ReportFixture.h"

using namespace Qt::Literals::StringLiterals;

namespace reportfixture {

void fill(testing::TestDatabase &db)
{
    const QVariant none;
    const QString cls = u"insert into Class_Table values (?, ?, ?, ?, ?)"_s;
    db.exec(cls, {u"2004"_s, u"Computing"_s, u"40"_s, u"Wang"_s, u"c1"_s});
    db.exec(cls, {u"2005"_s, u"Computing"_s, u"35"_s, u"Li"_s, u"c2"_s});
    db.exec(cls, {u"2005"_s, u"Physics"_s, u"40"_s, u"Wang"_s, u"c3"_s});
    db.exec(cls, {u"A01"_s, u"历史"_s, u"30"_s, u"Zhao"_s, u"c4"_s});
    db.exec(cls, {u"  "_s, u"Art"_s, u"20"_s, u"Zhou"_s, u"c5"_s});
    db.exec(cls, {none, u"Music"_s, u"10"_s, u"Sun"_s, u"c6"_s});
    db.exec(cls, {u"2006"_s, none, u"10"_s, u"Sun"_s, u"c7"_s});
    db.exec(cls, {u" 2005 "_s, u"Chemistry"_s, u"25"_s, u"Qian"_s, u"c8"_s});
    db.exec(cls, {u"2007"_s, u"  "_s, u"25"_s, u"Qian"_s, u"c9"_s});

    const QString student =
        u"insert into Student_records (Xue, tName, Professional, DateBirth, HomeAddress, Tel) values (?, ?, ?, ?, ?, ?)"_s;
    db.exec(student, {u"1001"_s, u"Ann"_s, u"Computing"_s, u"2004-05-13"_s, u"1 High Street"_s, u"s1"_s});
    db.exec(student, {u"1002"_s, u"Bob"_s, u"Physics"_s, u"1990-01-02"_s, u"2 Low Road"_s, u"s2"_s});
    db.exec(student, {u"1003"_s, u"Ann"_s, u"Physics"_s, u"2004-05-13"_s, none, u"s3"_s});
    db.exec(student, {u"1004"_s, none, u"Physics"_s, u"2004-05-13"_s, none, u"s4"_s});

    const QString course = u"insert into Curriculum_Table (Professional, Grade, Semester, CourseTitle, ClassTime, "
                           u"naturecourses) values (?, ?, ?, ?, ?, ?)"_s;
    db.exec(course, {u"Computing"_s, u"2004"_s, u"2004-09-01"_s, u"Databases"_s, u"k1"_s, u"Compulsory"_s});
    db.exec(course, {u"Computing"_s, u"2004"_s, u"2004-09-01"_s, u"Networks"_s, u"k2"_s, u"Elective"_s});
    db.exec(course, {u"Physics"_s, u"2005"_s, u"2005-02-01"_s, u"Optics"_s, u"k3"_s, u"Compulsory"_s});
    db.exec(course, {u"Physics"_s, u"2005"_s, u"2005-02-01"_s, none, u"k4"_s, u"Compulsory"_s});

    const QString result = u"insert into Results_Table (Xue, tName, Professional, ExaminationTime, naturecourses, "
                           u"ScoresSubjects) values (?, ?, ?, ?, ?, ?)"_s;
    db.exec(result, {u"2001"_s, u"Ann"_s, u"r1"_s, u"Final"_s, u"Compulsory"_s, 59});
    db.exec(result, {u"2002"_s, u"Bob"_s, u"r2"_s, u"Final"_s, u"Compulsory"_s, 60});
    db.exec(result, {u"2003"_s, u"Cid"_s, u"r3"_s, u"Midterm"_s, u"Elective"_s, 85.5});
    db.exec(result, {u"2004"_s, u"Ann"_s, u"r4"_s, u"Midterm"_s, u"Elective"_s, 12.5});
    db.exec(result, {u"2005"_s, u"Dan"_s, u"r5"_s, u"Final"_s, none, none});
    db.exec(result, {u"2006"_s, none, u"r6"_s, u"Final"_s, u"Compulsory"_s, 10});

    const QString pay = u"insert into Paying_Table values (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s;
    db.exec(pay, {u"2004"_s, u"3001"_s, u"Ann"_s, u"Computing"_s, u"2004-09-01"_s, u"2004-09-03"_s, u"p1"_s,
                  u"1000"_s, u"0"_s});
    db.exec(pay, {u"2004"_s, u"3002"_s, u"Bob"_s, u"Computing"_s, u"2004-09-01"_s, u"2004-09-04"_s, u"p2"_s,
                  u"800"_s, u"200"_s});
    db.exec(pay, {u"2005"_s, u"3003"_s, u"Cid"_s, u"Physics"_s, u"2005-02-01"_s, u"2005-02-03"_s, u"p3"_s,
                  u"1000"_s, u"0"_s});
    db.exec(pay, {u"2005"_s, none, u"Dan"_s, u"Physics"_s, u"2005-02-01"_s, u"2005-02-03"_s, u"p4"_s, u"0"_s,
                  u"1000"_s});
}

QStringList fieldTexts(const reports::ReportPreview &preview, const QString &control)
{
    QStringList texts;
    const reports::ReportDocument &document = preview.document();
    for (int index = 0; index < document.pageCount(); ++index) {
        for (const reports::PageText &text : document.page(index).texts) {
            if (text.control == control)
                texts << text.text;
        }
    }
    return texts;
}

QString dumpAll(const reports::ReportDocument &document)
{
    const reports::ReportLayout &layout = document.layout();
    QString out = u"%1 \"%2\" window %3x%4 width %5: %6 row(s), %7 page(s)\n"_s.arg(layout.name, layout.caption)
                      .arg(layout.windowTwips.width())
                      .arg(layout.windowTwips.height())
                      .arg(layout.reportWidth)
                      .arg(document.rowCount())
                      .arg(document.pageCount());
    for (int index = 0; index < document.pageCount(); ++index) {
        out += u"-- page %1\n"_s.arg(index + 1);
        out += reports::dump(document.page(index));
    }
    return out;
}

} // namespace reportfixture
