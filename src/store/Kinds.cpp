#include "store/Kinds.h"

using namespace Qt::Literals::StringLiterals;

namespace store {

const Column *RecordKind::column(const QString &name) const
{
    for (const Column &candidate : columns) {
        if (candidate.name == name)
            return &candidate;
    }
    return nullptr;
}

QStringList RecordKind::columnNames() const
{
    QStringList names;
    for (const Column &column : columns)
        names << column.name;
    return names;
}

QString canonicalColumn(const QString &name)
{
    for (const RecordKind *kind : kinds::all()) {
        for (const Column &column : kind->columns) {
            if (column.name.compare(name, Qt::CaseInsensitive) == 0)
                return column.name;
        }
    }
    return name;
}

namespace kinds {
namespace {

constexpr ColumnType kDate = ColumnType::Date;

// A function, not a namespace-scope list: window tables of other files read the kinds while
// the program initialises, possibly before this file's own constants.
QStringList courseNatures() { return {u"Compulsory"_s, u"Elective"_s, u"Volunteers"_s}; }

} // namespace

const RecordKind &accounts()
{
    static const RecordKind kind{
        .table = u"Profile"_s,
        .indexStem = u"Profile"_s,
        .columns = {{u"tUser"_s}, {u"tPassword"_s}, {u"Status"_s, ColumnType::Text, {u"Administrator"_s, u"Users"_s}}},
        .key = {u"tUser"_s},
    };
    return kind;
}

const RecordKind &classes()
{
    static const RecordKind kind{
        .table = u"Class_Table"_s,
        .indexStem = u"Class"_s,
        .columns = {{u"Grade"_s}, {u"Professional"_s}, {u"PeopleNumber"_s}, {u"Counsellors"_s}, {u"Remarks"_s}},
        .key = {u"Grade"_s, u"Professional"_s},
        .queried = {u"Grade"_s, u"Professional"_s, u"PeopleNumber"_s, u"Counsellors"_s},
    };
    return kind;
}

const RecordKind &students()
{
    static const RecordKind kind{
        .table = u"Student_records"_s,
        .indexStem = u"Student"_s,
        .columns = {
            {u"Xue"_s}, {u"tName"_s}, {u"Grade"_s}, {u"Professional"_s},
            {u"Gender"_s, ColumnType::Text, {u"M"_s, u"F"_s}},
            {u"DateBirth"_s, kDate}, {u"National"_s}, {u"Origin"_s},
            {u"PoliticalLandscape"_s, ColumnType::Text, {u"Members"_s, u"Party members"_s, u"Nothing"_s}},
            {u"HomeAddress"_s}, {u"PostalCode"_s}, {u"Tel"_s}, {u"AdmissionTime"_s, kDate}, {u"Remarks"_s},
        },
        .key = {u"Xue"_s, u"tName"_s},
        .queried = {u"Xue"_s, u"tName"_s, u"Grade"_s, u"Professional"_s, u"Gender"_s, u"National"_s, u"Origin"_s,
                    u"PoliticalLandscape"_s, u"PostalCode"_s, u"Tel"_s, u"DateBirth"_s, u"AdmissionTime"_s},
    };
    return kind;
}

const RecordKind &courses()
{
    static const RecordKind kind{
        .table = u"Curriculum_Table"_s,
        .indexStem = u"Curriculum"_s,
        .columns = {
            {u"Professional"_s}, {u"Grade"_s}, {u"Semester"_s, kDate}, {u"CourseTitle"_s}, {u"Textbook"_s},
            {u"Renketeachers"_s}, {u"ClassTime"_s}, {u"Schoolsites"_s},
            {u"naturecourses"_s, ColumnType::Text, courseNatures()},
            {u"natureExamination"_s, ColumnType::Text, {u"Examination"_s, u"Trace"_s}},
        },
        .key = {u"Professional"_s, u"Grade"_s, u"CourseTitle"_s},
        .queried = {u"Professional"_s, u"Grade"_s, u"CourseTitle"_s, u"Textbook"_s, u"Renketeachers"_s, u"naturecourses"_s,
                    u"natureExamination"_s, u"Semester"_s},
    };
    return kind;
}

const RecordKind &results()
{
    // One table for the results and the examination irregularities.
    static const RecordKind kind{
        .table = u"Results_Table"_s,
        .indexStem = u"Results"_s,
        .columns = {
            {u"Xue"_s}, {u"tName"_s}, {u"Grade"_s}, {u"Professional"_s}, {u"Semester"_s, kDate},
            {u"ExaminationTime"_s}, {u"TestSite"_s}, {u"naturecourses"_s, ColumnType::Text, courseNatures()},
            {u"ScoresSubjects"_s, ColumnType::Score}, {u"TypeDiscipline"_s}, {u"Remarks"_s},
        },
        .key = {u"Xue"_s},
        .queried = {u"Xue"_s, u"tName"_s, u"Grade"_s, u"Professional"_s, u"ExaminationTime"_s, u"TestSite"_s, u"naturecourses"_s,
                    u"ScoresSubjects"_s, u"Semester"_s},
        .duplicateTest = KeyMatch::AsTyped,
    };
    return kind;
}

const RecordKind &payments()
{
    static const RecordKind kind{
        .table = u"Paying_Table"_s,
        .indexStem = u"Paying"_s,
        .columns = {
            {u"Grade"_s}, {u"Xue"_s}, {u"tName"_s}, {u"Professional"_s}, {u"Semester"_s, kDate},
            {u"tDate"_s, kDate}, {u"SemesterCost"_s}, {u"actualpayment"_s}, {u"delinquent"_s},
        },
        .key = {u"Grade"_s, u"Xue"_s},
        .queried = {u"Grade"_s, u"Xue"_s, u"tName"_s, u"Professional"_s, u"actualpayment"_s, u"delinquent"_s},
    };
    return kind;
}

QList<const RecordKind *> all()
{
    return {&accounts(), &classes(), &students(), &courses(), &results(), &payments()};
}

} // namespace kinds
} // namespace store
