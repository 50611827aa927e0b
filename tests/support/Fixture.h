#pragma once
// Test fixtures: a fresh database file made from the delivered schema, scripted answers to
// message boxes, and a hook that records modal windows instead of waiting on them.

#include "store/Database.h"
#include "store/Engine.h"
#include "store/Paging.h"
#include "ui/Messages.h"
#include "ui/Window.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace testing {

// A temporary Information.mdb with the six tables and the accounts given, made current for
// every connection while it lives. The default account is admin / "secret", Administrator.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();

    QString path() const { return m_path; }
    // Runs a statement on the file, failing the test when the database refuses it.
    void exec(const QString &sql, const QVariantList &values = {});
    // The rows of a select, each value as text ("" for a missing value).
    QList<QStringList> rows(const QString &sql, const QVariantList &values = {});
    // Adds an account with a password hashed as the application hashes it.
    // From now on the database refuses every EVENT ("insert", "update", "delete") on TABLE with
    // REASON, as a rule of the office's database would.
    void refuse(const QString &event, const QString &table, const QString &reason);
    // Every insert on TABLE is refused as the database refuses a key that another copy stored
    // a moment before (its unique key index; on the server unique_violation).
    void refuseAsKeyTaken(const QString &table);
    void addAccount(const QString &name, const QString &password, const QString &status);
    // Whether the account NAME signs in with PASSWORD: on the file its hash matches, on the
    // server its own role's connection is accepted (SCRAM).
    bool signsIn(const QString &name, const QString &password);

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_schema; // on a test server: the schema of its own
};

// The server the tests run against when VELMORA_TEST_ENGINE=postgresql (PGHOST, PGPORT,
// PGDATABASE, PGUSER name it), or nullopt for the file.
std::optional<store::ServerSettings> testServer();
bool onTestServer();

// Skips the current test where it holds for the file only (a file's own behaviour).
#define VELMORA_FILE_ONLY(why)                                                                     \
    do {                                                                                           \
        if (::testing::onTestServer())                                                             \
            QSKIP(why);                                                                            \
    } while (false)

// A password hash of "secret" made once per test program (hashing is slow on purpose).
QString secretHash();

// While it lives, message boxes are not shown: each takes the next scripted answer (or its
// default button when none is left) and is recorded, so an unexpected box shows up in shown().
class ScriptedMessages {
public:
    ScriptedMessages();
    ~ScriptedMessages();
    ScriptedMessages &answer(ui::Answer next);

    QList<ui::Message> shown;
    // The windows on the screen (their class names) as each box showed.
    QList<QStringList> windowsUp;
    QStringList texts() const;
    // The only box shown, or a box with the text "<none or several>".
    ui::Message only() const;

private:
    QQueue<ui::Answer> m_answers;
};

// While it lives, modal windows are not run: each is recorded by objectName and handed to
// the optional handler (which may click its buttons), and the show returns at once.
class ModalRecorder {
public:
    using Handler = std::function<void(QDialog &)>;
    explicit ModalRecorder(Handler handler = {});
    ~ModalRecorder();
    QStringList opened;

private:
    Handler m_handler;
};

// While it lives, the row listings that run in the background (store::PagedQuery's workers)
// pause before listing more than IDS ids, so that a test changes rows or asks for pages at a
// point it knows; release() lets them go on.
class HeldListing {
public:
    explicit HeldListing(qint64 ids = 0) { store::PagedQuery::holdListing(ids); }
    ~HeldListing() { release(); }
    HeldListing(const HeldListing &) = delete;
    HeldListing &operator=(const HeldListing &) = delete;
    void release() { store::PagedQuery::releaseListing(); }
};

} // namespace testing

namespace testing {

// While it lives, the environment variables it was given are set (or unset) as asked; each
// takes its old value back at the end.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment()
    {
        for (auto it = m_old.crbegin(); it != m_old.crend(); ++it) {
            if (it->second)
                qputenv(it->first.constData(), *it->second);
            else
                qunsetenv(it->first.constData());
        }
    }
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;
    // VALUE null: the variable is unset.
    void set(const QByteArray &name, const std::optional<QByteArray> &value)
    {
        m_old.emplace_back(name, qEnvironmentVariableIsSet(name.constData()) ? std::optional(qgetenv(name.constData()))
                                                                               : std::nullopt);
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }

private:
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> m_old;
};

} // namespace testing
