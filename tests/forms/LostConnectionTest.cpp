// A server connection that is lost between two clicks (the server restarted, or its
// administrator ended the session) costs at most the one click that finds it lost: that click
// is refused with the server's reason, or does what it should, and the next one works. Every
// family of windows is covered, each with the grid, the report rows or the click connection
// it keeps. A file is never lost this way: these cases have no counterpart on the file.

#include "classes/Frm_AddClass.h"
#include "classes/Frm_CountClass.h"
#include "classes/Frm_FindClass.h"
#include "classes/Frm_UpdateClass.h"
#include "reports/ReportPreview.h"
#include "store/Database.h"
#include "store/Module1.h"
#include "support/Driving.h"
#include "support/Fixture.h"
#include "support/TestMain.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kDatabaseError = u"The database did not carry out the request: "_s;
const QStringList kColumns{u"Grade"_s, u"Professional"_s, u"PeopleNumber"_s, u"Counsellors"_s, u"Remarks"_s};

// Runs SQL on the test server in a connection of the test's own (the server's superuser),
// never the seat's; the first column of the first row.
QVariant asSuperuser(const QString &sql, const QVariantList &values = {})
{
    static int counter = 0;
    const QString name = u"velmora-superuser-%1"_s.arg(++counter);
    QVariant answer;
    {
        const store::ServerSettings server = *testing::testServer();
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, name);
        db.setHostName(server.host);
        if (server.port > 0)
            db.setPort(server.port);
        db.setDatabaseName(server.name);
        db.setUserName(server.user);
        if (db.open()) {
            QSqlQuery query(db);
            if (store::run(query, {sql, values}) && query.next())
                answer = query.value(0);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return answer;
}

// Ends the server session of the seat's connection, as a restart or an administrator would,
// and waits until the server has let it go.
void endTheSeatsSession()
{
    int pid = 0;
    {
        store::Connection connection;
        QSqlQuery query(connection.database());
        QVERIFY(query.exec(u"select pg_backend_pid()"_s) && query.next());
        pid = query.value(0).toInt();
    }
    QVERIFY(asSuperuser(u"select pg_terminate_backend(?)"_s, {pid}).toBool());
    QTRY_VERIFY_WITH_TIMEOUT(
        asSuperuser(u"select count(*) from pg_stat_activity where pid = ?"_s, {pid}).toInt() == 0, 60000);
}

void addClasses(testing::TestDatabase &db)
{
    for (const char *grade : {"G1", "G2", "G3"})
        db.exec(u"insert into Class_Table (Grade, Professional, PeopleNumber, Counsellors, Remarks) "
                "values (?, 'Maths', '30', 'Zhao', 'kept')"_s,
                {QString::fromLatin1(grade)});
}

QStringList storedGrades(testing::TestDatabase &db)
{
    QStringList grades;
    for (const QStringList &row : db.rows(u"select Grade from Class_Table order by Grade"_s))
        grades << row.value(0);
    return grades;
}

void clickGridRow(ui::Window &window, const QString &grade)
{
    // What the grid shows already, as a person sees it before the click.
    auto *grid = window.control<ui::Grid>(u"DataGrid1"_s);
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (grid->value(row, 0) == grade) {
            grid->clickRow(row);
            return;
        }
    }
    QFAIL(qPrintable(u"no grid row %1"_s.arg(grade)));
}

// What an action says: what it asks before it goes to the database, and what it tells when
// the database did what it asked.
struct Said {
    QStringList asked;
    QStringList told = {};
};

// One family's window, its action, and what the action does when it works.
struct Case {
    std::function<std::unique_ptr<ui::Window>()> open;
    // The action, taken for the Nth time (1 or 2).
    std::function<Said(ui::Window &, int)> act;
    // Whether what the Nth action should do was done.
    std::function<bool(testing::TestDatabase &, ui::Window &, int)> done;
    bool keepsAGrid = true;
};

Case caseNamed(const QString &name)
{
    const auto entry = [] { return std::unique_ptr<ui::Window>(new Frm_AddClass); };
    const auto press = [](ui::Window &window, const QString &button) {
        window.control<QPushButton>(button)->click();
    };
    if (name == u"entry: Increase")
        return {entry,
                [press](ui::Window &window, int n) {
                    testing::type(window, {u"Text1"_s, u"N%1"_s.arg(n), u"Text2"_s, u"Physics"_s, u"Text3"_s, u"20"_s,
                                           u"Text4"_s, u"Li"_s, u"Text5"_s, u"new"_s});
                    press(window, u"Command1"_s);
                    return Said{{}, {u"AddSuccess!"_s}};
                },
                [](testing::TestDatabase &db, ui::Window &, int n) { return storedGrades(db).contains(u"N%1"_s.arg(n)); }};
    if (name == u"entry: Remove")
        return {entry,
                [press](ui::Window &window, int n) {
                    clickGridRow(window, u"G%1"_s.arg(n));
                    press(window, u"Command2"_s);
                    return Said{{u"You Determined To Remove？"_s}};
                },
                [](testing::TestDatabase &db, ui::Window &, int n) { return !storedGrades(db).contains(u"G%1"_s.arg(n)); }};
    if (name == u"edit: Laws")
        return {[] {
                    Module1::LastQuery = store::Select{.table = u"Class_Table"_s, .order = u"Grade"_s};
                    auto window = std::unique_ptr<ui::Window>(new Frm_UpdateClass);
                    window->show();
                    return window;
                },
                [press](ui::Window &window, int n) {
                    testing::type(window, {u"Text1"_s, u"G%1"_s.arg(n), u"Text2"_s, u"Maths"_s, u"Text3"_s, u"30"_s,
                                           u"Text4"_s, u"Laws %1"_s.arg(n)});
                    press(window, u"Command1"_s);
                    return Said{{u"You Determined To Laws？"_s}};
                },
                [](testing::TestDatabase &db, ui::Window &, int n) {
                    return db.rows(u"select Counsellors from Class_Table where Grade = ?"_s, {u"G%1"_s.arg(n)})
                               .value(0)
                               .value(0) == u"Laws %1"_s.arg(n);
                }};
    if (name == u"query: Enquiries")
        // The query window hands its statement to the edit window, which shows its rows.
        return {[] { return std::unique_ptr<ui::Window>(new Frm_FindClass); },
                [press](ui::Window &window, int n) {
                    testing::type(window, {u"Combo1"_s, u"Grade"_s, u"Combo2"_s, u"="_s, u"Text1"_s, u"g%1"_s.arg(n)});
                    window.control<QRadioButton>(u"Option1"_s)->setChecked(true);
                    press(window, u"Command1"_s);
                    Frm_UpdateClass edit;
                    edit.show();
                    const QList<QStringList> rows = testing::gridRows(edit);
                    const bool shown = rows.size() == 1 && rows[0].value(0) == u"G%1"_s.arg(n) &&
                                       edit.control<ui::Grid>(u"DataGrid1"_s)->columns() == kColumns;
                    window.setProperty("shown", shown);
                    return Said{};
                },
                [](testing::TestDatabase &, ui::Window &window, int) { return window.property("shown").toBool(); },
                false};
    if (name == u"grid: refresh")
        return {entry,
                [](ui::Window &window, int) {
                    auto *grid = window.control<ui::Grid>(u"DataGrid1"_s);
                    if (const auto shown = grid->run(store::Select{.table = u"Class_Table"_s, .order = u"Grade"_s}); !shown)
                        ui::databaseError(&window, shown.reason());
                    return Said{};
                },
                [](testing::TestDatabase &, ui::Window &window, int) { return testing::gridRows(window).size() == 3; }};
    // A statistics window's report: its preview reads the rows of each page.
    return {[] { return std::unique_ptr<ui::Window>(new Frm_CountClass); },
            [press](ui::Window &window, int) {
                QStringList grades{u"<no preview>"_s};
                testing::ModalRecorder recorder([&](QDialog &dialog) {
                    auto *preview = qobject_cast<reports::ReportPreview *>(&dialog);
                    if (!preview)
                        return;
                    grades.clear();
                    const reports::ReportDocument &document = preview->document();
                    for (int index = 0; index < document.pageCount(); ++index) {
                        const auto &page = document.page(index);
                        if (!page) {
                            grades << u"<unread: %1>"_s.arg(page.reason());
                            continue;
                        }
                        for (const reports::PageText &text : page->texts) {
                            if (text.control == u"txtGrade"_s)
                                grades << text.text;
                        }
                    }
                });
                press(window, u"Command1"_s);
                window.setProperty("grades", grades);
                return Said{};
            },
            [](testing::TestDatabase &, ui::Window &window, int) {
                return window.property("grades").toStringList() == QStringList{u"G1"_s, u"G2"_s, u"G3"_s};
            },
            false};
}

// A database error with no reason, or one that names a connection the program no longer has.
bool brokenMessage(const QString &text)
{
    return text.trimmed() == kDatabaseError.trimmed() || text.contains(u"Driver not loaded"_s) ||
           text.contains(u"not open"_s);
}

} // namespace

class LostConnectionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        if (!testing::onTestServer())
            QSKIP("a file has no connection that a server could end");
        Module1::AdminFlag = 1;
    }
    void cleanup()
    {
        Module1::AdminFlag = 0;
        Module1::LastQuery = {};
    }

    void oneClickFindsTheConnectionLost_data()
    {
        QTest::addColumn<QString>("family");
        for (const char *family :
             {"entry: Increase", "entry: Remove", "edit: Laws", "query: Enquiries", "grid: refresh", "report: preview"})
            QTest::newRow(family) << QString::fromLatin1(family);
    }
    void oneClickFindsTheConnectionLost()
    {
        QFETCH(QString, family);
        testing::TestDatabase db;
        addClasses(db);
        const Case tried = caseNamed(family);
        testing::ScriptedMessages messages;
        const std::unique_ptr<ui::Window> window = tried.open();
        QCOMPARE(messages.texts(), QStringList());

        for (int n = 1; n <= 2; ++n) {
            if (tried.keepsAGrid) {
                // The rows on the screen, as a person sees them before the click.
                auto *grid = window->control<ui::Grid>(u"DataGrid1"_s);
                for (int row = 0; row < grid->rowCount(); ++row)
                    (void)grid->value(row, 0);
            }
            endTheSeatsSession();
            // The first action after the end may be refused, with the server's reason, and
            // tells nothing after that; the second one does what it should.
            for (int attempt = 1; attempt <= 2; ++attempt) {
                messages.shown.clear();
                const Said said = tried.act(*window, n);
                QCoreApplication::sendPostedEvents(); // a grid's read failure is told afterwards
                const QStringList texts = messages.texts();
                for (const QString &text : texts)
                    QVERIFY2(!brokenMessage(text), qPrintable(texts.join(u" | "_s)));
                if (tried.done(db, *window, n)) {
                    QCOMPARE(texts, said.asked + said.told);
                    if (tried.keepsAGrid) {
                        QCOMPARE(window->control<ui::Grid>(u"DataGrid1"_s)->columns(), kColumns);
                        QVERIFY(testing::gridRows(*window).size() > 0);
                    }
                    break;
                }
                QVERIFY2(attempt == 1, qPrintable(u"the second try failed too: "_s + texts.join(u" | "_s)));
                // Refused, and said so once, after what the action asked first; never a
                // failure after a success.
                QCOMPARE(texts.mid(0, said.asked.size()), said.asked);
                QCOMPARE(texts.size(), said.asked.size() + 1);
                QVERIFY2(texts.last().startsWith(kDatabaseError), qPrintable(texts.join(u" | "_s)));
            }
        }
    }
};

VELMORA_TEST(LostConnectionTest)
#include "LostConnectionTest.moc"
