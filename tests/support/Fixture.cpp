#include "support/Fixture.h"

#include "store/Password.h"
#include "store/Schema.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace testing {

QString secretHash()
{
    static const QString hash = *store::password::hash(u"secret"_s);
    return hash;
}

TestDatabase::TestDatabase()
    : m_path(m_dir.filePath(u"Information.mdb"_s))
{
    if (const auto created = store::schema::createDatabaseFile(m_path, u"admin"_s, secretHash()); !created)
        qFatal("could not create the test database: %s", qPrintable(created.reason()));
    store::setDatabasePath(m_path);
}

TestDatabase::~TestDatabase() { store::setDatabasePath({}); }

void TestDatabase::exec(const QString &sql, const QVariantList &values)
{
    store::Connection connection;
    if (const auto done = connection.execute({sql, values}); !done)
        QTest::qFail(qPrintable(u"fixture statement refused: %1"_s.arg(done.reason())), __FILE__, __LINE__);
}

QList<QStringList> TestDatabase::rows(const QString &sql, const QVariantList &values)
{
    store::Connection connection;
    const auto result = connection.select({sql, values});
    if (!result) {
        QTest::qFail(qPrintable(u"fixture select refused: %1"_s.arg(result.reason())), __FILE__, __LINE__);
        return {};
    }
    QList<QStringList> rows;
    for (const auto &row : result->rows) {
        QStringList texts;
        for (const QVariant &value : row)
            texts << (value.isNull() ? QString() : value.toString());
        rows << texts;
    }
    return rows;
}

void TestDatabase::addAccount(const QString &name, const QString &password, const QString &status)
{
    const QString hash = password == u"secret"_s ? secretHash() : *store::password::hash(password);
    exec(u"insert into Profile (tUser, tPassword, Status) values (?, ?, ?)"_s, {name, hash, status});
}

ScriptedMessages::ScriptedMessages()
{
    ui::setMessageHook([this](const ui::Message &box) {
        shown << box;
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
    ui::setModalHook([this](QDialog &dialog) {
        opened << dialog.objectName();
        if (m_handler)
            m_handler(dialog);
        return int(QDialog::Rejected);
    });
}

ModalRecorder::~ModalRecorder() { ui::setModalHook({}); }

} // namespace testing
