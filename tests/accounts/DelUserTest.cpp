// Removing accounts (the question, the entry removed with exactly its account, the last
// administrator kept) and browsing them (user-name order, never the password column).

#include "accounts/Frm_DelUser.h"
#include "accounts/Frm_LiulanUser.h"
#include "store/Module1.h"
#include "store/Engine.h"
#include "support/Driving.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/Grid.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using ui::Answer;

namespace {

// Drives the removal window through its controls: List1 holds the account names and Command1
// starts the removal. Names are read and compared as they stand, so an entry stored as " carol "
// keeps its blanks in every check.
struct RemoveWindow : testing::Driver<Frm_DelUser> {
    QListWidget *list() { return window.control<QListWidget>(u"List1"_s); }
    // Reads the entries row by row, so comparing the result checks their order as well as their
    // presence.
    QStringList entries()
    {
        QStringList names;
        for (int i = 0; i < list()->count(); ++i)
            names << list()->item(i)->text();
        return names;
    }
    // Clicks the entry, as the user chooses it.
    void choose(const QString &name)
    {
        const auto found = list()->findItems(name, Qt::MatchExactly);
        // Checked before first() is used, which must not be called on an empty list. A failure
        // here leaves choose() and is recorded against the running test.
        QCOMPARE(found.size(), 1);
        const QRect place = list()->visualItemRect(found.first());
        // visualItemRect answers in viewport coordinates, so the click goes to the viewport, the
        // widget that receives the view's mouse events, and not to the list around it.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, place.center());
        // Proves that the click landed on the entry, so that a later check does not fail for an
        // entry that was never chosen.
        QCOMPARE(list()->currentItem(), found.first());
    }
    // click() runs the window's handler before it returns. Any answer must therefore be scripted
    // beforehand, and the results can be checked on the next line.
    void remove() { window.control<QPushButton>(u"Command1"_s)->click(); }
};

// The one question expected before a removal, whichever account is chosen. Its question mark is
// the full-width character and has to stay so for the comparison to hold.
const ui::Message kQuestion{u"Determined To Remove？"_s, u"Warning"_s, ui::Buttons::OkCancel};
// Read when called: the run decides its engine after start.
QString names() { return u"select tUser from Profile order by "_s + store::sql::rowId(); }

// Takes the first value of each row; value(0) yields an empty string for a row without values,
// where an index would assert.
QStringList column(const QList<QStringList> &rows)
{
    QStringList values;
    for (const QStringList &row : rows)
        values << row.value(0);
    return values;
}

} // namespace

class DelUserTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init and cleanup around each test function and also around each of its data
    // rows, so a removal made in one row is not seen by the next.
    void init();
    void cleanup()
    {
        // CurrentUser outlives the test object. It is cleared here and not at the end of a test
        // because a failed check returns from the test early.
        Module1::CurrentUser.clear();
        m_database.reset();
    }
    void listsAccountsInTableOrderWithNoneChosen();
    void keyboardChoosesAnEntry_data();
    void keyboardChoosesAnEntry();
    void removal_data();
    void removal();
    void accountGoneMeanwhile();
    void lastAdministratorIsKept_data();
    void lastAdministratorIsKept();
    void browseListsNamesAndStatusInNameOrder();

private:
    // Held by pointer because a database lives for one test run, while the test object lives for
    // all of them.
    std::unique_ptr<testing::TestDatabase> m_database;
};

void DelUserTest::init()
{
    // The fixture brings its own admin, an Administrator, so the table holds admin, zed, " carol "
    // and root. That order is not alphabetical, which tells a list in table order from a sorted
    // one, and two administrators let either one be removed.
    m_database = std::make_unique<testing::TestDatabase>();
    m_database->addAccount(u"zed"_s, u"secret"_s, u"Users"_s);
    m_database->addAccount(u" carol "_s, u"secret"_s, u"Users"_s);
    m_database->addAccount(u"root"_s, u"secret"_s, u"Administrator"_s);
}

void DelUserTest::listsAccountsInTableOrderWithNoneChosen()
{
    testing::ScriptedMessages messages;
    RemoveWindow remove;
    QCOMPARE(remove.window.windowTitle(), u"Delete users"_s);
    QCOMPARE(remove.entries(), (QStringList{u"admin"_s, u"zed"_s, u" carol "_s, u"root"_s}));
    // The list takes the focus, but no entry is chosen, nor drawn as current.
    QVERIFY(QTest::qWaitForWindowActive(&remove.window));
    // The application has a focus widget only while one of its windows is active, hence the wait
    // before this check.
    QCOMPARE(QApplication::focusWidget(), remove.list());
    QCOMPARE(remove.list()->currentItem(), nullptr);
    QVERIFY(remove.list()->selectedItems().isEmpty());
    // With no entry chosen the click must end in the hint alone: no question is asked, and all
    // four accounts stay.
    remove.remove();
    QCOMPARE(messages.only(), (ui::Message{u"Please entertUser！"_s, u"Warning"_s}));
    QCOMPARE(column(m_database->rows(names())).size(), 4);
}

void DelUserTest::keyboardChoosesAnEntry_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("chosen");
    // The list starts without a current item, so the first Down lands on row 0 (admin) and not on
    // row 1. A second Down reaches row 1 (zed), and End goes to the last row (root).
    QTest::newRow("Down chooses the first") << QList<int>{Qt::Key_Down} << u"admin"_s;
    QTest::newRow("Down twice") << QList<int>{Qt::Key_Down, Qt::Key_Down} << u"zed"_s;
    QTest::newRow("Down then End") << QList<int>{Qt::Key_Down, Qt::Key_End} << u"root"_s;
}

void DelUserTest::keyboardChoosesAnEntry()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, chosen);
    testing::ScriptedMessages messages;
    // Cancel keeps the entry in the list, so the chosen name can still be read after the click.
    messages.answer(Answer::Cancel);
    RemoveWindow remove;
    QVERIFY(QTest::qWaitForWindowActive(&remove.window));
    for (const int key : keys)
        QTest::keyClick(remove.list(), Qt::Key(key));
    remove.remove();
    // Getting the question, and not the hint to choose someone, shows that an entry reached by
    // keyboard counts as chosen.
    QCOMPARE(messages.only(), kQuestion);
    QCOMPARE(remove.list()->currentItem()->text(), chosen);
    QCOMPARE(remove.list()->selectedItems().size(), 1);
}

void DelUserTest::removal_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("signedIn");
    QTest::addColumn<QStringList>("left"); // in the table and in the list afterwards

    QTest::newRow("OK") << u"zed"_s << Answer::Ok << u"admin"_s
                        << QStringList{u"admin"_s, u" carol "_s, u"root"_s};
    QTest::newRow("Cancel") << u"zed"_s << Answer::Cancel << u"admin"_s
                            << QStringList{u"admin"_s, u"zed"_s, u" carol "_s, u"root"_s};
    // The blanks belong to the stored name: the removal has to find " carol " as it stands.
    QTest::newRow("stored with surrounding blanks") << u" carol "_s << Answer::Ok << u"admin"_s
                                                    << QStringList{u"admin"_s, u"zed"_s, u"root"_s};
    // Another administrator remains, so the signed-in one may go; the session goes on.
    QTest::newRow("the signed-in account") << u"admin"_s << Answer::Ok << u"admin"_s
                                           << QStringList{u"zed"_s, u" carol "_s, u"root"_s};
}

void DelUserTest::removal()
{
    QFETCH(QString, entry);
    QFETCH(Answer, answer);
    QFETCH(QString, signedIn);
    QFETCH(QStringList, left);

    Module1::CurrentUser = signedIn;
    testing::ScriptedMessages messages;
    messages.answer(answer);
    RemoveWindow remove;
    remove.choose(entry);
    remove.remove();

    QCOMPARE(messages.only(), kQuestion);
    // Table and list are held against the same names, so a removal that reached only one of them
    // fails.
    QCOMPARE(column(m_database->rows(names())), left);
    QCOMPARE(remove.entries(), left);
    // Qt's views move the current item to a neighbour when its row goes. The window must undo
    // that, or a second click would ask about an account nobody chose.
    if (answer == Answer::Ok) {
        QVERIFY(remove.list()->selectedItems().isEmpty());
        QCOMPARE(remove.list()->currentItem(), nullptr);
    }
    QCOMPARE(Module1::CurrentUser, signedIn);
}

void DelUserTest::accountGoneMeanwhile()
{
    testing::ScriptedMessages messages;
    RemoveWindow remove;
    remove.choose(u"zed"_s);
    // Deletes the row behind the window's back: the list was filled earlier and still offers zed.
    m_database->exec(u"delete from Profile where tUser = 'zed'"_s);
    // Another account of the same name is not the one the entry showed.
    m_database->addAccount(u"ZED"_s, u"secret"_s, u"Users"_s);
    remove.remove();

    // No answer is scripted, yet the removal goes on past the question, so two texts are expected
    // in this order.
    QCOMPARE(messages.texts(), (QStringList{kQuestion.text, u"tUserDoes not exist, nothing was removed."_s}));
    QCOMPARE(messages.shown.last().title, u"Warning"_s);
    // The entry stays because nothing was removed, and ZED stays because the name is matched with
    // its case.
    QVERIFY(remove.entries().contains(u"zed"_s));
    QVERIFY(column(m_database->rows(names())).contains(u"ZED"_s));
}

void DelUserTest::lastAdministratorIsKept_data()
{
    QTest::addColumn<QString>("otherStatus"); // root's status
    QTest::newRow("no other account") << u"Users"_s;
    // Only the exact status gives administrator rights.
    QTest::newRow("other status in small letters") << u"administrator"_s;
}

void DelUserTest::lastAdministratorIsKept()
{
    QFETCH(QString, otherStatus);
    // init made root an administrator; changing its status leaves admin as the only one.
    m_database->exec(u"update Profile set Status = ? where tUser = 'root'"_s, {otherStatus});
    testing::ScriptedMessages messages;
    RemoveWindow remove;
    remove.choose(u"admin"_s);
    remove.remove();

    // A single message means the refusal comes instead of the question, not after it.
    QCOMPARE(messages.only(), (ui::Message{u"This is the last Administrator，it can not be removed！"_s, u"Warning"_s}));
    QVERIFY(column(m_database->rows(names())).contains(u"admin"_s));
    QVERIFY(remove.entries().contains(u"admin"_s));
}

void DelUserTest::browseListsNamesAndStatusInNameOrder()
{
    // Bea shows that the order ignores case: by character code "B" would come before "a", yet
    // admin is expected first. The leading blank puts " carol " ahead of both.
    m_database->addAccount(u"Bea"_s, u"secret"_s, u"Users"_s);
    {
        // A removal shows in the next browse.
        testing::ScriptedMessages messages;
        RemoveWindow remove;
        remove.choose(u"zed"_s);
        remove.remove();
    }
    // Scripted anew, so the removal's question is not counted when the browse is checked for
    // showing no message.
    testing::ScriptedMessages messages;
    Frm_LiulanUser browse;
    browse.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browse));
    QCOMPARE(browse.windowTitle(), u"Browser users"_s);
    auto *grid = browse.control<ui::Grid>(u"DataGrid1"_s);
    QCOMPARE(grid->columns(), (QStringList{u"tUser"_s, u"Status"_s}));
    QCOMPARE(grid->allRows(), (QList<QStringList>{{u" carol "_s, u"Users"_s},
                                                  {u"admin"_s, u"Administrator"_s},
                                                  {u"Bea"_s, u"Users"_s},
                                                  {u"root"_s, u"Administrator"_s}}));
    QVERIFY(grid->editTriggers() == QAbstractItemView::NoEditTriggers);
    QVERIFY(messages.shown.isEmpty());
    browse.control<QPushButton>(u"Command1"_s)->click();
    QVERIFY(!browse.isVisible());
}

VELMORA_TEST(DelUserTest)
#include "DelUserTest.moc"
