/*
 * Gives each test a private database and stands in for the person at message boxes and modal
 * windows. The environment picks the engine: TestDatabase makes either a file in a temporary
 * directory or a schema on a PostgreSQL server, then points the store's shared settings at it. Its
 * helpers can therefore open a short-lived Connection without arguments and reach that database.
 * ScriptedMessages and ModalRecorder each install a ui hook when built and clear it when
 * destroyed, so two objects of the same class should not overlap.
 */
#include "support/Fixture.h"

#include "store/AccountStore.h"
#include "store/Engine.h"
#include "store/Kinds.h"
#include "store/Password.h"
#include "store/ServerAccounts.h"
#include "store/ServerConnection.h"
#include "store/ServerSchema.h"
#include "store/Schema.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace testing {

QString secretHash()
{
    static const QString hash = *store::password::hash(u"secret"_s);
    return hash;
}

std::optional<store::ServerSettings> testServer()
{
    // The match is exact and case-sensitive; unset or any other value selects the file.
    if (qEnvironmentVariable("VELMORA_TEST_ENGINE") != u"postgresql"_s)
        return std::nullopt;
    // A PGPORT that is unset, not a number, zero or negative reads as no port and falls back to
    // 5432, while 6000 stays 6000. The other defaults apply only when the variable is unset, not
    // when it is set but empty.
    return store::ServerSettings{
        .host = qEnvironmentVariable("PGHOST"),
        .port = qEnvironmentVariableIntValue("PGPORT") > 0 ? qEnvironmentVariableIntValue("PGPORT") : 5432,
        .name = qEnvironmentVariable("PGDATABASE", u"velmora_test"_s),
        .user = qEnvironmentVariable("PGUSER", u"velmora_admin"_s),
    };
}

// Reads the environment on each call, so the engine variable must not change while a TestDatabase
// lives.
bool onTestServer() { return testServer().has_value(); }

namespace {

// Runs SQL on the server outside any test schema; fatal when it is refused.
void serverExec(const QString &sql)
{
    // Connects with whatever settings useServer was last given, so callers set the shared ones
    // first.
    store::Connection connection;
    if (!connection.isOpen())
        qFatal("the test server cannot be reached: %s", qPrintable(connection.opened().reason()));
    QSqlQuery query(connection.database());
    if (!query.exec(sql))
        qFatal("the test server refused %s: %s", qPrintable(sql), qPrintable(store::reasonOf(query.lastError())));
}

} // namespace

// m_dir is declared before m_path, so the directory exists by the time the path is built from it.
TestDatabase::TestDatabase()
    : m_path(m_dir.filePath(u"Information.mdb"_s))
{
    if (const auto server = testServer()) {
        // A schema of its own on the test server, made from the same definitions as the file.
        static int counter = 0;
        // The process id separates test programs running at once, the counter the databases within
        // one: the second in process 4120 gets t4120_2.
        m_schema = u"t%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(++counter);
        store::useServer(*server);
        // The schema is created under the shared settings, before any settings that name it come
        // into use.
        serverExec(u"CREATE SCHEMA %1"_s.arg(m_schema));
        store::ServerSettings own = *server;
        own.schema = m_schema;
        store::useServer(own);
        store::Connection connection;
        QSqlDatabase db = connection.database();
        // The server takes the plain password where the file takes a hash, because a server
        // account is a login role.
        if (const auto created = store::schema::createServerTables(db, u"admin"_s, u"secret"_s); !created)
            qFatal("could not create the test tables: %s", qPrintable(created.reason()));
        return;
    }
    if (const auto created = store::schema::createDatabaseFile(m_path, u"admin"_s, secretHash()); !created)
        qFatal("could not create the test database: %s", qPrintable(created.reason()));
    store::setDatabasePath(m_path);
}

TestDatabase::~TestDatabase()
{
    if (!m_schema.isEmpty()) {
        // As the tests' own role, whichever account a test signed in as.
        store::ServerSettings shared = *testServer();
        // These settings do not name the test's schema. CASCADE takes its tables, and any trigger
        // functions a test added, along with it.
        store::useServer(shared);
        serverExec(u"DROP SCHEMA %1 CASCADE"_s.arg(m_schema));
        store::useFile();
    }
    // Members are destroyed after this body, so the path is reset before m_dir removes the
    // directory.
    store::setDatabasePath({});
}

void TestDatabase::exec(const QString &sql, const QVariantList &values)
{
    store::Connection connection;
    if (values.isEmpty() && onTestServer()) {
        // A server prepares no schema statement: run it as it stands.
        QSqlQuery query(connection.database());
        // qFail marks the test as failed but does not leave it; the caller carries on after a
        // refused statement.
        if (!query.exec(sql))
            QTest::qFail(qPrintable(u"fixture statement refused: %1"_s.arg(store::reasonOf(query.lastError()))), __FILE__,
                         __LINE__);
        return;
    }
    if (const auto done = connection.execute({sql, values}); !done)
        QTest::qFail(qPrintable(u"fixture statement refused: %1"_s.arg(done.reason())), __FILE__, __LINE__);
}

QList<QStringList> TestDatabase::rows(const QString &sql, const QVariantList &values)
{
    store::Connection connection;
    const auto result = connection.select({sql, values});
    // A refused select also returns an empty list, but the test is already marked as failed by
    // then.
    if (!result) {
        QTest::qFail(qPrintable(u"fixture select refused: %1"_s.arg(result.reason())), __FILE__, __LINE__);
        return {};
    }
    QList<QStringList> rows;
    for (const auto &row : result->rows) {
        QStringList texts;
        // Null is tested first, since a null truth value would otherwise read as 0. A row of true,
        // null and 7 becomes "1", "" and "7".
        for (const QVariant &value : row)
            // A server's truth values read as the file's 0 and 1.
            if (value.isNull())
                texts << QString();
            else if (value.typeId() == QMetaType::Bool)
                texts << (value.toBool() ? u"1"_s : u"0"_s);
            else
                texts << value.toString();
        rows << texts;
    }
    return rows;
}

void TestDatabase::refuse(const QString &event, const QString &table, const QString &reason)
{
    if (!onTestServer()) {
        // The trigger is named after the event alone, so one database can hold one refusal per
        // event. REASON sits inside an SQL literal and must contain no single quote.
        exec(u"create trigger refuse_%1 before %1 on %2 begin select raise(abort, '%3'); end"_s.arg(event, table, reason));
        return;
    }
    // The function must exist before the trigger that names it. Here raise reads REASON as a
    // format, so a percent sign in it would be taken as a placeholder.
    exec(u"create function refuse_%1() returns trigger language plpgsql as $$ begin raise exception '%2'; end $$"_s.arg(
        event, reason));
    exec(u"create trigger refuse_%1 before %1 on %2 for each row execute function refuse_%1()"_s.arg(event, table));
}

void TestDatabase::refuseAsKeyTaken(const QString &table)
{
    if (!onTestServer()) {
        // Another copy's row with the same key lands just before each insert (a trigger's own
        // insert fires no trigger), so the file's unique key index itself refuses the insert,
        // which takes that row back with it.
        const store::RecordKind *kind = store::kinds::byTable(table);
        // Key columns A and B give "insert into T (A, B) values (new.A, new.B)". TABLE must be one
        // that byTable knows, and its other columns must accept being left out.
        QStringList fresh;
        for (const QString &column : kind->key)
            fresh << u"new."_s + column;
        exec(u"create trigger key_taken before insert on %1 begin insert into %1 (%2) values (%3); end"_s.arg(
            table, kind->key.join(u", "_s), fresh.join(u", "_s)));
        return;
    }
    // Raises the condition PostgreSQL reports for a duplicate key without storing a row, so even
    // an insert into an empty table is refused.
    exec(u"create function key_taken() returns trigger language plpgsql as $$ begin "
         "raise exception using errcode = 'unique_violation', message = 'duplicate key value'; end $$"_s);
    exec(u"create trigger key_taken before insert on %1 for each row execute function key_taken()"_s.arg(table));
}

void TestDatabase::addAccount(const QString &name, const QString &password, const QString &status)
{
    if (onTestServer()) {
        // On the server an account is a login role with its password, made as the windows make it.
        store::Connection connection;
        // The result has two layers: a failed call carries a reason, while a successful one
        // holding false means the name is taken.
        const auto added = store::accountStore().add(connection, name, password, status);
        if (!added || !*added)
            QTest::qFail(qPrintable(u"fixture account refused: %1"_s.arg(added ? u"name taken"_s : added.reason())),
                         __FILE__, __LINE__);
        return;
    }
    // The usual password reuses the hash already made, which spares the slow hashing for each
    // account.
    const QString hash = password == u"secret"_s ? secretHash() : *store::password::hash(password);
    exec(u"insert into Profile (tUser, tPassword, Status) values (?, ?, ?)"_s, {name, hash, status});
}

bool TestDatabase::signsIn(const QString &name, const QString &password)
{
    if (!onTestServer()) {
        // An unknown name yields no row and so counts as not signing in.
        const auto stored = rows(u"select tPassword from Profile where tUser = ?"_s, {name});
        return stored.size() == 1 && store::password::verify(password, stored[0][0]);
    }
    // Starts from the current settings, so host, database and schema stay the same and only the
    // identity changes.
    store::ServerSettings as = store::server();
    as.user = store::server_accounts::roleOf(as, name);
    as.password = password.trimmed();
    as.officeAccount = true;
    const QString connection = u"velmora-test-sign-in"_s;
    const bool accepted = store::openServerConnection(connection, as).ok();
    // The connection name is the same on every call, so it is removed whether or not the sign-in
    // was accepted.
    QSqlDatabase::removeDatabase(connection);
    return accepted;
}

ScriptedMessages::ScriptedMessages()
{
    // The hook keeps a pointer to this object, which is why the destructor has to clear it.
    ui::setMessageHook([this](const ui::Message &box) {
        shown << box;
        QStringList up;
        for (const QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                up << QString::fromLatin1(window->metaObject()->className());
        }
        // Appended once per box, so windowsUp and shown share their indexes.
        windowsUp << up;
        // Answers are used oldest first: with one queued and two boxes shown, the second gets its
        // default button.
        return m_answers.isEmpty() ? box.defaultButton : m_answers.dequeue();
    });
}

ScriptedMessages::~ScriptedMessages() { ui::setMessageHook({}); }

ScriptedMessages &ScriptedMessages::answer(ui::Answer next)
{
    m_answers.enqueue(next);
    return *this;
}

QStringList ScriptedMessages::texts() const
{
    QStringList all;
    for (const auto &box : shown)
        all << box.text;
    return all;
}

ui::Message ScriptedMessages::only() const
{
    if (shown.size() != 1)
        return {u"<none or several: %1>"_s.arg(texts().join(u" | "_s)), {}};
    return shown.first();
}

ModalRecorder::ModalRecorder(Handler handler)
    : m_handler(std::move(handler))
{
    // The window is recorded before the handler runs, and the caller is told Rejected whatever the
    // handler clicked. Effects of an accepted window therefore show only if its own buttons cause
    // them.
    ui::setModalHook([this](QDialog &dialog) {
        opened << dialog.objectName();
        if (m_handler)
            m_handler(dialog);
        return int(QDialog::Rejected);
    });
}

ModalRecorder::~ModalRecorder() { ui::setModalHook({}); }

} // namespace testing
