// Every window of the program is built from a sound table: each control, column and key its
// table names exists; the texts the program says of its own are written alike.

#include "forms/EditForm.h"
#include "forms/EntryForm.h"
#include "shell/EveryWindow.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class EveryWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ui::Window::setTableProblemsFatal(false); }
    void cleanupTestCase() { ui::Window::setTableProblemsFatal(true); }

    void everyWindowIsReached()
    {
        testing::TestDatabase db;
        testing::ScriptedMessages messages;
        QStringList names;
        for (const NamedWindow &window : everyWindow())
            names << window.className;
        // The edit windows are reached only through their query windows.
        for (const QString &expected : {u"Frm_Login"_s, u"Frm_AddClass"_s, u"Frm_FindClass"_s, u"Frm_UpdateClass"_s,
                                        u"Frm_UpdateDangA"_s, u"Frm_CountJiaoF"_s, u"frm_About"_s})
            QVERIFY2(names.contains(expected), qPrintable(names.join(u", "_s)));
        // removeDuplicates returns how many entries it dropped, so 0 means that each name is
        // unique. The names also serve as row tags below.
        QCOMPARE(names.removeDuplicates(), 0);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(u" | "_s)));
    }

    void everyTableIsSound_data()
    {
        // A row carries only the index. The test builds the list again and looks the window up
        // there, so everyWindow must give the same order each time.
        QTest::addColumn<int>("index");
        testing::TestDatabase db;
        testing::ScriptedMessages messages;
        const QList<NamedWindow> windows = everyWindow();
        for (int i = 0; i < windows.size(); ++i)
            QTest::newRow(qPrintable(windows[i].className)) << i;
    }

    void everyTableIsSound()
    {
        QFETCH(int, index);
        testing::TestDatabase db;
        testing::ScriptedMessages messages;
        const NamedWindow named = everyWindow().at(index);
        // Declared after the database and the messages, so the window is destroyed before them.
        const std::unique_ptr<ui::Window> window = named.factory(nullptr);
        QVERIFY2(window->tableProblems().isEmpty(), qPrintable(window->tableProblems().join(u"; "_s)));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(u" | "_s)));
    }

    // What the entry and edit windows say when no row holds the key are the program's own
    // sentences, all in half-width marks (the full-width ones belong to the office's old texts).
    void noRowTextsInHalfWidthMarks()
    {
        testing::TestDatabase db;
        testing::ScriptedMessages messages;
        QStringList texts{forms::EntryForm::kNothingRemoved};
        for (const NamedWindow &named : everyWindow()) {
            const std::unique_ptr<ui::Window> window = named.factory(nullptr);
            if (const auto *edit = qobject_cast<const forms::EditForm *>(window.get()))
                texts << edit->table().noRowMessage;
        }
        QVERIFY(texts.size() > 1);
        for (const QString &text : texts) {
            for (const QChar mark : u"！，。；？："_s)
                QVERIFY2(!text.contains(mark), qPrintable(text));
        }
    }
};

VELMORA_TEST(EveryWindowTest)
#include "EveryWindowTest.moc"
