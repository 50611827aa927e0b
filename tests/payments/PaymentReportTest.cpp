// The payment statistics report lists the payments entered through the payment entry window.

#include "PaymentFixture.h"
#include "payments/Frm_AddStruJF.h"
#include "payments/Frm_CountJiaoF.h"
#include "reports/ReportPreview.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace paymentfixture;

namespace {

// The texts of the report field FIELD, page after page.
QStringList reportField(const reports::ReportPreview &preview, const QString &field)
{
    // Pages are walked from the first and texts in their order on the page, so the result keeps
    // the order of the listed rows. A field that prints nowhere gives an empty list.
    QStringList texts;
    const reports::ReportDocument &document = preview.document();
    for (int page = 0; page < document.pageCount(); ++page) {
        for (const reports::PageText &text : document.page(page)->texts) {
            if (text.control == field)
                texts << text.text;
        }
    }
    return texts;
}

} // namespace

class PaymentReportTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listsWhatWasEntered_data()
    {
        QTest::addColumn<QStringList>("checked"); // check box=value of its text box
        QTest::addColumn<QStringList>("listed");  // student numbers the report lists
        // Student 3001 paid in two classes, so the number is expected twice, not merged into one.
        QTest::newRow("nothing checked") << QStringList{} << QStringList{u"3001"_s, u"3002"_s, u"3001"_s};
        QTest::newRow("paid 2000") << QStringList{u"Check3=2000"_s} << QStringList{u"3001"_s};
        QTest::newRow("owing 800 by name") << QStringList{u"Check2=Ann Li"_s, u"Check4=800"_s}
                                           << QStringList{u"3001"_s};
        // The preview must still open here, with no rows: an empty list is not the marker that
        // stands for a missing preview.
        QTest::newRow("a number nobody has") << QStringList{u"Check1=3009"_s} << QStringList{};
    }

    void listsWhatWasEntered()
    {
        QFETCH(QStringList, checked);
        QFETCH(QStringList, listed);
        testing::TestDatabase db;
        {
            testing::ScriptedMessages messages;
            Frm_AddStruJF entry;
            for (const QStringList &record : {kAnn, kBob, kAnnLi}) {
                typePayment(entry, record);
                entry.control<QPushButton>(u"Command1"_s)->click();
            }
            QCOMPARE(messages.texts(), (QStringList{u"AddSuccess!"_s, u"AddSuccess!"_s, u"AddSuccess!"_s}));
        }
        // Checked before the report, so that a wrong record is not taken for a wrong listing.
        // Entry order equals the order of records(): 3001 and 3002 of class 2004, then 3001 of
        // class 2005.
        QCOMPARE(records(db), (QList<QStringList>{kAnn, kBob, kAnnLi}));

        Frm_CountJiaoF count;
        for (const QString &check : checked) {
            const QString box = check.section(u'=', 0, 0);
            count.control<QCheckBox>(box)->setChecked(true);
            // The digits after "Check" pick the text box: "Check3=2000" ticks Check3 and puts 2000
            // into Text3. Everything after the first '=' is the value.
            ui::setTextOf(count.control(u"Text"_s + box.mid(5)), check.section(u'=', 1));
        }
        // Stays in place if no preview opens, so the comparison with an empty expected list fails
        // then too.
        QStringList numbers{u"<no preview>"_s};
        QStringList payments;
        // Must exist before the click that opens the preview. The texts are copied out while the
        // dialog is at hand, into lists declared earlier so that they outlive the recorder.
        testing::ModalRecorder recorder([&](QDialog &dialog) {
            if (auto *preview = qobject_cast<reports::ReportPreview *>(&dialog)) {
                numbers = reportField(*preview, u"txtXue"_s);
                payments = reportField(*preview, u"txtactualpayment"_s);
            }
        });
        testing::ScriptedMessages messages;
        count.control<QPushButton>(u"Command1"_s)->click();
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(numbers, listed);
        if (checked == QStringList{u"Check3=2000"_s})
            QCOMPARE(payments, QStringList{u"2000"_s}); // 2000.00 is another text
    }
};

VELMORA_TEST(PaymentReportTest)
#include "PaymentReportTest.moc"
