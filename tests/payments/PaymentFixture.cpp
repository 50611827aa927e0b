/*
 * Holds the sample rows the payment tests share and moves them two ways: straight into
 * Paying_Table with SQL, or through a window's controls. Everything is matched by position, so the
 * records, kColumns and kFields must keep the same nine-entry order.
 */
#include "PaymentFixture.h"

#include "ui/Controls.h"
#include "ui/DatePicker.h"

using namespace Qt::Literals::StringLiterals;

namespace paymentfixture {

const QStringList kColumns{u"Grade"_s,    u"Xue"_s,          u"tName"_s,         u"Professional"_s, u"Semester"_s,
                           u"tDate"_s,    u"SemesterCost"_s, u"actualpayment"_s, u"delinquent"_s};
const QStringList kFields{u"Text1"_s,     u"Text2"_s, u"Text3"_s, u"Text4"_s, u"DTPicker1"_s,
                          u"DTPicker2"_s, u"Text7"_s, u"Text8"_s, u"Text9"_s};

const QStringList kAnn{u"2004"_s,       u"3001"_s,       u"Ann"_s,  u"Computing"_s, u"2009-09-01"_s,
                       u"2009-09-05"_s, u"3000"_s,       u"2000"_s, u"1000"_s};
const QStringList kBob{u"2004"_s,       u"3002"_s,       u"Bob"_s,  u"Computing"_s, u"2009-09-01"_s,
                       u"2009-09-06"_s, u"3000"_s,       u"3000"_s, u"0"_s};
// Pays 2000.00 where kAnn pays 2000: equal as numbers but different as text, so a filter comparing
// text tells them apart.
const QStringList kAnnLi{u"2005"_s,       u"3001"_s, u"Ann Li"_s,  u"Physics"_s, u"2010-02-01"_s,
                         u"2010-02-03"_s, u"2800"_s, u"2000.00"_s, u"800"_s};

void addPayments(testing::TestDatabase &db, const QList<QStringList> &rows)
{
    // The insert names no columns, so a row needs exactly nine values in table order.
    for (const QStringList &row : rows)
        db.exec(u"insert into Paying_Table values (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s, QVariantList(row.begin(), row.end()));
}

QList<QStringList> records(testing::TestDatabase &db)
{
    // Gives 2004/3001, 2004/3002, 2005/3001 for the default rows, the order kAnn, kBob, kAnnLi.
    return db.rows(u"select * from Paying_Table order by Grade, Xue"_s);
}

void typePayment(ui::Window &window, const QStringList &values)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (values.at(i).isEmpty())
            continue;
        // More than nine values would index past the end of kFields.
        QWidget *field = window.control(kFields.at(i));
        if (auto *picker = qobject_cast<ui::DatePicker *>(field))
            picker->setDate(QDate::fromString(values.at(i), Qt::ISODate));
        else
            ui::setTextOf(field, values.at(i));
    }
}

QStringList fieldTexts(const ui::Window &window)
{
    QStringList texts;
    for (const QString &field : kFields)
        texts << ui::textOf(window.control(field));
    return texts;
}

} // namespace paymentfixture
