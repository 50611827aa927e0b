/*
 * Holds the fixed designs of five reports and hands them out by Report value. Each design function
 * fills bands with controls placed in twips from the left edge of the page area; a label's text is
 * the heading itself, a field's text is the name of the column it shows. fieldColumns gathers
 * those names for the page builder, which asks the row source for them and finds values by
 * position in the same list. The designs are built together on the first layoutOf call and shared
 * by reference after that.
 */
#include "reports/ReportLayout.h"

using namespace Qt::Literals::StringLiterals;

namespace reports {

QString bandName(Band band)
{
    switch (band) {
    case Band::ReportHeader: return u"ReportHeader"_s;
    case Band::PageHeader: return u"PageHeader"_s;
    case Band::Detail: return u"Detail"_s;
    case Band::PageFooter: return u"PageFooter"_s;
    case Band::ReportFooter: return u"ReportFooter"_s;
    }
    // Reached only by a value outside the enumerators, which gets an empty name.
    return {};
}

const BandLayout &ReportLayout::band(Band which) const
{
    switch (which) {
    case Band::ReportHeader: return reportHeader;
    case Band::PageHeader: return pageHeader;
    case Band::Detail: return detail;
    case Band::PageFooter: return pageFooter;
    case Band::ReportFooter: return reportFooter;
    }
    // A value that is no enumerator falls back to the detail band, since a reference has to be
    // returned.
    return detail;
}

// Lists each column once, in the order bands and controls first name it. The position matters: for
// the class layout Grade is 0 and Remarks is 4, and buildPage looks up row values by these
// indexes.
QStringList ReportLayout::fieldColumns() const
{
    QStringList columns;
    for (const Band which : {Band::ReportHeader, Band::PageHeader, Band::Detail, Band::PageFooter,
                             Band::ReportFooter}) {
        for (const ReportControl &control : band(which).controls) {
            if (control.kind == ReportControl::Field && !columns.contains(control.text))
                columns << control.text;
        }
    }
    return columns;
}

namespace {

constexpr ui::FontStyle kTitle{18.0, true};
// 360 twips high without controls. As a page footer it keeps that strip free at the bottom of a
// page; as a report footer it prints nothing and never causes an extra page.
const BandLayout kEmptyFooter{360, {}};

ReportControl title(const QString &name, int left, int width, int height, const QString &text)
{
    return {name, ReportControl::Label, left, width, height, text, kTitle};
}
// Headings are 240 twips high. WIDTH is a wish: the page builder cuts it before the next control
// on the line, or widens it when the text needs more and there is room.
ReportControl label(const QString &name, int left, int width, const QString &text)
{
    return {name, ReportControl::Label, left, width, 240, text, ui::kSong9};
}
// Fields are 1440 twips wide, an inch, unless the next control is nearer. COLUMN must be spelled
// as the row source knows it, since it is also the lookup key.
ReportControl field(const QString &name, int left, const QString &column)
{
    return {name, ReportControl::Field, left, 1440, 240, column, ui::kSong9};
}

// The heading and field at 3402 would reach past the next column at 4535; on the page both are cut
// to 4535 - 90 - 3402 = 1043 twips. Keep the left edges of a label and its field equal, or the
// heading no longer stands over its values.
ReportLayout classLayout()
{
    return {u"Dat_Class"_s, u"Class statements"_s, {8025, 5445}, 7680,
            {615, {title(u"Label6"_s, 3969, 1133, 567, u"Class"_s)}},
            {360,
             {label(u"Label1"_s, 0, 1290, u"Grade:"_s), label(u"Label2"_s, 1701, 1290, u"Professional:"_s),
              label(u"Label3"_s, 3402, 1290, u"PeopleNumber:"_s),
              label(u"Label4"_s, 4535, 1290, u"Counsellors:"_s), label(u"Label5"_s, 6236, 1290, u"Remarks:"_s)}},
            {240,
             {field(u"txtGrade"_s, 0, u"Grade"_s), field(u"txtProfessional"_s, 1701, u"Professional"_s),
              field(u"txtPeopleNumber"_s, 3402, u"PeopleNumber"_s),
              field(u"txtCounsellors"_s, 4535, u"Counsellors"_s), field(u"txtRemarks"_s, 6236, u"Remarks"_s)}},
            kEmptyFooter, kEmptyFooter, &store::kinds::classes()};
}

// Columns 1134 apart leave 1044 twips for a value. HomeAddress has 2178 before Tel, but its field
// stays at 1440; only the heading could use the rest. On A4 the 270 high rows fit 46 on the first
// page and 49 on the others.
ReportLayout studentLayout()
{
    return {u"Dat_Strudent"_s, u"StudentsFile statements"_s, {10650, 6405}, 8295,
            {630, {title(u"Label5"_s, 3402, 1700, 567, u"Student_records"_s)}},
            {360,
             {label(u"Label1"_s, 0, 1290, u"Xue:"_s), label(u"Label2"_s, 1134, 1290, u"tName:"_s),
              label(u"Label3"_s, 2268, 1305, u"DateBirth:"_s), label(u"Label4"_s, 3402, 1290, u"Professional:"_s),
              label(u"Label10"_s, 4535, 1290, u"HomeAddress:"_s), label(u"Label12"_s, 6803, 1290, u"Tel:"_s)}},
            {270,
             {field(u"txtXue"_s, 0, u"Xue"_s), field(u"txttName"_s, 1134, u"tName"_s),
              field(u"txtDateBirth"_s, 2268, u"DateBirth"_s), field(u"txtProfessional"_s, 3402, u"Professional"_s),
              field(u"txtHomeAddress"_s, 4535, u"HomeAddress"_s), field(u"txtTel"_s, 6803, u"Tel"_s)}},
            kEmptyFooter, kEmptyFooter, &store::kinds::students()};
}

// The last column starts at 5669 and has no neighbour, so its room runs to the right edge of the
// page area, 9026 on A4, and the field's own width of 1440 is the limit.
ReportLayout courseLayout()
{
    return {u"Dat_Grean"_s, u"Course statements"_s, {7980, 5565}, 0,
            {570, {title(u"Label2"_s, 3969, 1440, 567, u"Course"_s)}},
            {360,
             {label(u"Label1"_s, 0, 1290, u"Professional:"_s), label(u"Label3"_s, 1701, 1290, u"Semester:"_s),
              label(u"Label4"_s, 3402, 1290, u"CourseTitle:"_s), label(u"Label7"_s, 4535, 1290, u"ClassTime:"_s),
              label(u"Label9"_s, 5669, 1290, u"naturecourses:"_s)}},
            {270,
             {field(u"txtProfessional"_s, 0, u"Professional"_s), field(u"txtSemester"_s, 1701, u"Semester"_s),
              field(u"txtCourseTitle"_s, 3402, u"CourseTitle"_s), field(u"txtClassTime"_s, 4535, u"ClassTime"_s),
              field(u"txtnaturecourses"_s, 5669, u"naturecourses"_s)}},
            kEmptyFooter, kEmptyFooter, &store::kinds::courses()};
}

// The tallest rows but one, 345 twips: 36 fit on the first A4 page and 38 on each later one.
ReportLayout paymentLayout()
{
    return {u"Dat_JiaoF"_s, u"Payment statements"_s, {9210, 7755}, 8810,
            {570, {title(u"Label1"_s, 3969, 1440, 570, u"缴费"_s)}},
            {360,
             {label(u"Label2"_s, 0, 1305, u"Xue:"_s), label(u"Label3"_s, 1701, 1305, u"tName:"_s),
              label(u"Label5"_s, 3402, 1305, u"Semester:"_s), label(u"Label7"_s, 4535, 1305, u"SemesterCost:"_s),
              label(u"Label8"_s, 6236, 1305, u"actualpayment:"_s), label(u"Label9"_s, 7370, 1305, u"delinquent:"_s)}},
            {345,
             {field(u"txtXue"_s, 0, u"Xue"_s), field(u"txttName"_s, 1701, u"tName"_s),
              field(u"txtSemester"_s, 3402, u"Semester"_s), field(u"txtSemesterCost"_s, 4535, u"SemesterCost"_s),
              field(u"txtactualpayment"_s, 6236, u"actualpayment"_s),
              field(u"txtdelinquent"_s, 7370, u"delinquent"_s)}},
            kEmptyFooter, kEmptyFooter, &store::kinds::payments()};
}

// Rows of 360 twips give 34 on the first A4 page and 36 on each later one. The last field ends at
// 6236 + 1440 = 7676, inside the 9026 wide page area.
ReportLayout resultsLayout()
{
    return {u"Dat_ChengJ"_s, u"Results statements"_s, {9225, 7110}, 7680,
            {705, {title(u"Label3"_s, 2835, 1440, 570, u"Results"_s)}},
            {360,
             {label(u"Label1"_s, 0, 1305, u"Xue:"_s), label(u"Label2"_s, 1701, 1305, u"tName:"_s),
              label(u"Label4"_s, 2835, 1305, u"Professional:"_s),
              label(u"Label7"_s, 3969, 1305, u"ExaminationTime:"_s),
              label(u"Label9"_s, 5102, 1305, u"naturecourses:"_s),
              label(u"Label10"_s, 6236, 1305, u"ScoresSubjects:"_s)}},
            {360,
             {field(u"txtXue"_s, 0, u"Xue"_s), field(u"txttName"_s, 1701, u"tName"_s),
              field(u"txtProfessional"_s, 2835, u"Professional"_s),
              field(u"txtExaminationTime"_s, 3969, u"ExaminationTime"_s),
              field(u"txtnaturecourses"_s, 5102, u"naturecourses"_s),
              field(u"txtScoresSubjects"_s, 6236, u"ScoresSubjects"_s)}},
            kEmptyFooter, kEmptyFooter, &store::kinds::results()};
}

} // namespace

const ReportLayout &layoutOf(Report report)
{
    // Built once, on first use, and kept until the program ends, so a ReportDocument may hold a
    // reference to its layout. The array is indexed by the enumerator's number: its order has to
    // follow that of Report, and a new report needs its entry at the matching place.
    static const ReportLayout layouts[] = {classLayout(), studentLayout(), courseLayout(), paymentLayout(),
                                           resultsLayout()};
    return layouts[static_cast<int>(report)];
}

} // namespace reports
