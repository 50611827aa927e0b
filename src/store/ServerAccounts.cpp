/*
 * Keeps office accounts as PostgreSQL login roles, so the server itself checks every password and
 * the application sends new ones only as SCRAM verifiers. Role names are derived from the server
 * settings and the typed name, and the same derivation serves creation, sign-in and removal.
 * createAccountObjects lays down the group roles, grants and SECURITY DEFINER functions first;
 * makeAccountRole and the account store rely on them. The store signs in over a short-lived
 * connection as the account's role, then switches the run's shared settings to that account with
 * useServer. An account needs both its role and its row in Profile.
 */
#include "store/ServerAccounts.h"

#include "store/AccountStore.h"
#include "store/Blanks.h"
#include "store/Database.h"
#include "store/Kinds.h"
#include "store/Password.h"
#include "store/ServerConnection.h"

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QLibrary>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace store::server_accounts {
namespace {

constexpr int kRoleBytes = 63;   // the server's limit for a role's name
constexpr int kScopeBytes = 24;  // "velmora_" and the scope, at the most
// Eight hexadecimal digits are the first four bytes of the SHA-256 digest. Changing this count
// renames every shortened role, so accounts made before would no longer be found.
constexpr int kHashDigits = 8;

QString shortHash(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(kHashDigits));
}

// TEXT's first characters that fit in BYTES bytes of UTF-8, never half a character.
QString cutToBytes(const QString &text, int bytes)
{
    QString cut;
    int used = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken as one step of two units, since half a pair has no UTF-8 form
        // of its own. With a limit of 2, "aé" gives "a": the é needs two bytes and only one is
        // left.
        const int width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const int size = int(text.mid(i, width).toUtf8().size());
        // Stops at the first character that does not fit, even if a later, narrower one would, so
        // the result is always a true beginning of the text.
        if (used + size > bytes)
            break;
        cut += text.mid(i, width);
        used += size;
        i += width - 1;
    }
    return cut;
}

// "velmora_" and the scope: the database, and the schema when the settings name one.
QString scopeOf(const ServerSettings &server)
{
    QString scope = server.name.isEmpty() ? server.service : server.name;
    if (!server.schema.isEmpty())
        scope += u"."_s + server.schema;
    // The limit counts UTF-8 bytes, not characters. Database "sales" with schema "public" gives
    // "velmora_sales.public", 20 bytes, and stays readable; "accounting.archive" would make 26, so
    // it becomes "velmora_" and eight hash digits, 16 bytes. The hash covers database and schema
    // together.
    const QString readable = u"velmora_"_s + scope;
    return readable.toUtf8().size() <= kScopeBytes ? readable : u"velmora_"_s + shortHash(scope);
}

// A name as the server's case-blind comparison sees it, as near as a role's name can: without
// the blanks around it, composed, case-folded.
QString foldedName(const QString &name)
{
    // Folding changes the name's length and letters, so the result serves only to build role
    // names; Profile keeps the name as it was given.
    return trimBlanks(name).normalized(QString::NormalizationForm_C).toCaseFolded();
}

} // namespace

OfficeRoles officeRoles(const ServerSettings &server)
{
    const QString scope = scopeOf(server);
    // The separators keep groups and accounts apart within a scope: an account called
    // "administrators" becomes "velmora_sales:administrators", never the group
    // "velmora_sales/administrators".
    return {scope + u"/administrators"_s, scope + u"/users"_s, scope + u":"_s};
}

// Depends on nothing but the scope and the folded name, so no table maps accounts to roles. Any
// change to the folding, the prefix or the shortening cuts existing accounts off from their roles.
QString roleOf(const ServerSettings &server, const QString &name)
{
    const QString prefix = officeRoles(server).accountPrefix;
    const QString key = foldedName(name);
    const QString whole = prefix + key;
    if (whole.toUtf8().size() <= kRoleBytes)
        return whole;
    // Leaves space for the "~" and the hash. With the 15-byte prefix "velmora_office:" the room is
    // 63 - 15 - 1 - 8 = 39 bytes, and the finished name is at most 63.
    const int room = kRoleBytes - int(prefix.toUtf8().size()) - 1 - kHashDigits;
    // The hash is taken over the whole key, not the cut one, so two long names with the same
    // beginning still get different roles.
    return prefix + cutToBytes(key, room) + u"~"_s + shortHash(key);
}

// Utility statements such as CREATE ROLE take no bound parameters, so names and texts are quoted
// into them by these two functions. A quoted identifier also keeps its letter case, and the "/"
// and ":" in role names need the quotes. O'Brien as a literal becomes 'O''Brien'.
QString identifier(const QString &name) { return u"\""_s + QString(name).replace(u"\""_s, u"\"\""_s) + u"\""_s; }
QString literal(const QString &text) { return u"'"_s + QString(text).replace(u"'"_s, u"''"_s) + u"'"_s; }

namespace {

// libpq, which Qt's driver has loaded already: the functions used, resolved once.
struct Libpq {
    using Encrypt = char *(*)(void *conn, const char *password, const char *user, const char *algorithm);
    using FreeMem = void (*)(void *);
    using ErrorMessage = char *(*)(const void *conn);
    Encrypt encrypt = nullptr;
    FreeMem freemem = nullptr;
    ErrorMessage errorMessage = nullptr;
};

const Libpq &libpq()
{
    // A function's static is initialised once, even with several threads calling. A symbol that
    // cannot be resolved stays null, which scramVerifier tests before use. The library remains
    // loaded after the QLibrary object goes, so the pointers stay valid.
    static const Libpq loaded = [] {
        QLibrary library(u"pq"_s, 5);
        return Libpq{reinterpret_cast<Libpq::Encrypt>(library.resolve("PQencryptPasswordConn")),
                     reinterpret_cast<Libpq::FreeMem>(library.resolve("PQfreemem")),
                     reinterpret_cast<Libpq::ErrorMessage>(library.resolve("PQerrorMessage"))};
    }();
    return loaded;
}

} // namespace

// Computes the verifier on the client, so the statement that later sets the password carries no
// plain text. DB must be an open connection of Qt's PostgreSQL driver, since its native handle is
// passed to libpq.
Result<QString> scramVerifier(const QSqlDatabase &db, const QString &password)
{
    const Libpq &pq = libpq();
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The type name is compared before the handle is cast: another driver's handle would be read
    // as a libpq connection. errorMessage is not required, as it only adds detail to a failure.
    if (!pq.encrypt || !pq.freemem || !handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return Failure{u"The password cannot be protected: the server's client library (libpq) is missing."_s};
    // The variant holds a pointer, so constData() points at that pointer and one dereference
    // yields the connection itself.
    void *conn = *static_cast<void *const *>(handle.constData());
    // Trimmed as asAccount trims the password at sign-in; if the two differed, a password typed
    // with blanks around it would never match its verifier.
    QByteArray utf8 = trimBlanks(password).toUtf8();
    // The user name may be empty because a SCRAM verifier does not depend on it. The buffer is
    // wiped right after the call, ahead of the null test, so both outcomes clear it.
    char *made = pq.encrypt(conn, utf8.constData(), "", "scram-sha-256");
    password::wipe(utf8);
    if (!made)
        return Failure{u"The password cannot be protected: %1"_s.arg(
            pq.errorMessage ? QString::fromUtf8(pq.errorMessage(conn)).trimmed() : QString())};
    // Copied out before the memory goes back through libpq's own release function, which must free
    // what libpq allocated.
    const QString verifier = QString::fromLatin1(made);
    pq.freemem(made);
    return verifier;
}

namespace {

QString groupOf(const OfficeRoles &roles, const QString &status)
{
    // Only the exact text "Administrator" leads to the administrators; any other status, even
    // "administrator", lands in the users group. velmora_add_account makes the same choice with a
    // "C" collation.
    return status == u"Administrator"_s ? roles.administrators : roles.users;
}

// Stops at the first statement that fails and opens no transaction itself, so whether the earlier
// ones remain is decided by the caller's transaction.
Result<> runAll(QSqlDatabase &db, const QStringList &statements)
{
    QSqlQuery query(db);
    for (const QString &statement : statements) {
        if (!query.exec(statement))
            return Failure{reasonOf(query.lastError())};
    }
    return {};
}

// The body's opening: a caller who is not in GROUPS is refused.
QString callerIn(const QStringList &groups, const QString &what)
{
    // session_user is the role that signed in. Inside a SECURITY DEFINER function current_user is
    // the function's owner, so testing that would say nothing about the caller. Several groups are
    // joined with OR: membership in one is enough.
    QStringList tests;
    for (const QString &group : groups)
        tests << u"pg_has_role(session_user, %1, 'MEMBER')"_s.arg(literal(group));
    return u"IF NOT (%1) THEN RAISE EXCEPTION %2 USING ERRCODE = 'insufficient_privilege'; END IF; "_s.arg(
        tests.join(u" OR "_s), literal(what));
}

// NULL is tested by itself because NULL NOT LIKE gives NULL, which an IF treats as not met, and
// the check would be passed over.
const QString kVerifierTest =
    u"IF p_verifier IS NULL OR p_verifier NOT LIKE 'SCRAM-SHA-256$%' THEN "
    "RAISE EXCEPTION 'a password reaches the server SCRAM-hashed only' USING ERRCODE = 'invalid_parameter_value'; "
    "END IF; "_s;

} // namespace

// Needs Profile and the record tables in place, and a connection that may create roles. The
// functions run with the rights of the role that creates them here. The table and functions are
// created without IF NOT EXISTS, so a second run in the same schema fails.
Result<> createAccountObjects(QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(u"select current_schema(), current_database()"_s) || !query.next())
        return Failure{reasonOf(query.lastError())};
    const QString schema = query.value(0).toString();
    const QString database = query.value(1).toString();
    query.finish();
    const OfficeRoles roles = officeRoles(server());
    const QString both = identifier(roles.administrators) + u", "_s + identifier(roles.users);
    // Binds the functions' unqualified names, such as Profile, to this schema whatever search path
    // the caller has set. pg_temp is named last because PostgreSQL otherwise searches it first,
    // and a caller's temporary table could stand in for the real one.
    const QString fixedPath = u"SET search_path = %1, pg_temp"_s.arg(identifier(schema));

    QStringList statements;
    // Roles belong to the whole server rather than to one database, so the groups may exist
    // already, and CREATE ROLE has no IF NOT EXISTS.
    for (const QString &group : {roles.administrators, roles.users}) {
        QSqlQuery exists(db);
        if (!run(exists, {u"select 1 from pg_roles where rolname = ?"_s, {group}}))
            return Failure{reasonOf(exists.lastError())};
        if (!exists.next())
            statements << u"CREATE ROLE %1 NOLOGIN"_s.arg(identifier(group));
    }
    QStringList records;
    for (const RecordKind *kind : kinds::records())
        records << kind->table;
    statements << u"GRANT CONNECT ON DATABASE %1 TO %2"_s.arg(identifier(database), both)
               << u"GRANT USAGE ON SCHEMA %1 TO %2"_s.arg(identifier(schema), both)
               << u"GRANT SELECT, INSERT, UPDATE, DELETE ON %1 TO %2"_s.arg(records.join(u", "_s), both)
               // Names and statuses only (and the row's identity, which the lists order by).
               << u"GRANT SELECT (ctid, tUser, Status) ON Profile TO %1"_s.arg(both)
               // Who must choose a new password at the next sign-in: the functions alone read it.
               << u"CREATE TABLE velmora_sign_in (role text PRIMARY KEY, must_change boolean NOT NULL DEFAULT false)"_s
               << u"REVOKE ALL ON velmora_sign_in FROM PUBLIC"_s;

    const QString adminOnly = callerIn({roles.administrators}, u"only an administrator may change the accounts"_s);
    const QString anAccount = callerIn({roles.administrators, roles.users}, u"not an account of this office"_s);
    const QString prefix = literal(roles.accountPrefix);
    statements
        << u"CREATE FUNCTION velmora_add_account(p_name text, p_role text, p_status text, p_verifier text) "
           "RETURNS void LANGUAGE plpgsql SECURITY DEFINER %1 AS $velmora$ BEGIN %2%3"
           "IF left(p_role, %4) <> %5 OR octet_length(p_role) > 63 THEN "
           "RAISE EXCEPTION 'not a role of this office' USING ERRCODE = 'invalid_parameter_value'; END IF; "
           // A second row with the name is refused by Profile's unique key (unique_violation).
           "INSERT INTO Profile (tUser, tPassword, Status) VALUES (p_name, '', p_status); "
           "IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = p_role) THEN "
           "EXECUTE format('CREATE ROLE %I LOGIN', p_role); "
           "ELSIF NOT EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.member "
           "JOIN pg_roles g ON g.oid = m.roleid WHERE r.rolname = p_role AND g.rolname IN (%6, %7)) THEN "
           "RAISE EXCEPTION 'the role exists already' USING ERRCODE = 'unique_violation'; "
           "ELSE "
           // Left by an account whose row went another way: this account's now.
           "EXECUTE format('REVOKE %I, %I FROM %I', %6, %7, p_role); "
           "END IF; "
           "EXECUTE format('ALTER ROLE %I LOGIN PASSWORD %L', p_role, p_verifier); "
           "EXECUTE format('GRANT %I TO %I', CASE WHEN p_status COLLATE \"C\" = 'Administrator' THEN %6 ELSE %7 END, "
           "p_role); "
           "INSERT INTO velmora_sign_in (role) VALUES (p_role) ON CONFLICT (role) DO UPDATE SET must_change = false; "
           "END $velmora$"_s.arg(fixedPath, adminOnly, kVerifierTest)
               .arg(roles.accountPrefix.size())
               .arg(prefix, literal(roles.administrators), literal(roles.users))
        << u"CREATE FUNCTION velmora_remove_account(p_name text, p_role text) RETURNS integer LANGUAGE plpgsql "
           "SECURITY DEFINER %1 AS $velmora$ DECLARE removed integer; BEGIN %2"
           "DELETE FROM Profile WHERE tUser COLLATE \"C\" = p_name; "
           "GET DIAGNOSTICS removed = ROW_COUNT; "
           "IF removed > 0 AND left(p_role, %3) = %4 AND EXISTS (SELECT 1 FROM pg_auth_members m "
           "JOIN pg_roles r ON r.oid = m.member JOIN pg_roles g ON g.oid = m.roleid "
           "WHERE r.rolname = p_role AND g.rolname IN (%5, %6)) THEN "
           "EXECUTE format('DROP ROLE %I', p_role); "
           "DELETE FROM velmora_sign_in WHERE role = p_role; "
           "END IF; "
           "RETURN removed; END $velmora$"_s.arg(fixedPath, adminOnly)
               .arg(roles.accountPrefix.size())
               .arg(prefix, literal(roles.administrators), literal(roles.users))
        // The caller's own password: the old one was proved by signing in with it.
        << u"CREATE FUNCTION velmora_change_password(p_verifier text) RETURNS void LANGUAGE plpgsql "
           "SECURITY DEFINER %1 AS $velmora$ BEGIN %2%3"
           "EXECUTE format('ALTER ROLE %I PASSWORD %L', session_user, p_verifier); "
           "UPDATE velmora_sign_in SET must_change = false WHERE role = session_user; "
           "END $velmora$"_s.arg(fixedPath, anAccount, kVerifierTest)
        << u"CREATE FUNCTION velmora_must_change() RETURNS boolean LANGUAGE sql STABLE SECURITY DEFINER %1 AS "
           "$velmora$ SELECT coalesce((SELECT must_change FROM velmora_sign_in WHERE role = session_user), false) "
           "$velmora$"_s.arg(fixedPath);
    // PostgreSQL lets PUBLIC execute a new function by default, so this is taken back before the
    // groups are granted theirs. The argument types are part of a function's identity and must
    // follow the definitions above.
    for (const QString &function : {u"velmora_add_account(text, text, text, text)"_s,
                                    u"velmora_remove_account(text, text)"_s, u"velmora_change_password(text)"_s,
                                    u"velmora_must_change()"_s})
        statements << u"REVOKE ALL ON FUNCTION %1 FROM PUBLIC"_s.arg(function);
    statements << u"GRANT EXECUTE ON FUNCTION velmora_add_account(text, text, text, text), "
                  "velmora_remove_account(text, text) TO %1"_s.arg(identifier(roles.administrators))
               << u"GRANT EXECUTE ON FUNCTION velmora_change_password(text), velmora_must_change() TO %1"_s.arg(both);
    return runAll(db, statements);
}

// Creates the role with direct statements, so DB needs the right to create roles, and
// createAccountObjects must have run for the group and velmora_sign_in to exist. It writes no row
// in Profile; until one exists, signIn answers NoSuchAccount.
Result<> makeAccountRole(QSqlDatabase &db, const QString &name, const QString &status, const QString &password,
                         bool mustChange)
{
    const OfficeRoles roles = officeRoles(server());
    const QString role = roleOf(server(), name);
    const auto verifier = scramVerifier(db, password);
    if (!verifier)
        return verifier.failure();
    QSqlQuery exists(db);
    if (!run(exists, {u"select 1 from pg_roles where rolname = ?"_s, {role}}))
        return Failure{reasonOf(exists.lastError())};
    const bool taken = exists.next();
    exists.finish();
    const QString group = groupOf(roles, status);
    // A role taken over leaves this group: one that was an administrator and returns as a user
    // must not keep the old rights. Revoking a membership it never had only draws a warning.
    const QString other = group == roles.users ? roles.administrators : roles.users;
    QStringList statements;
    if (taken) {
        // Left by an earlier database of the same name: this office's now, with this password.
        statements << u"ALTER ROLE %1 LOGIN PASSWORD %2"_s.arg(identifier(role), literal(*verifier))
                   << u"REVOKE %1 FROM %2"_s.arg(identifier(other), identifier(role))
                   << u"GRANT %1 TO %2"_s.arg(identifier(group), identifier(role));
    } else {
        statements << u"CREATE ROLE %1 LOGIN PASSWORD %2 IN ROLE %3"_s.arg(identifier(role), literal(*verifier),
                                                                          identifier(group));
    }
    // A plain insert, so a row already kept for this role makes it fail on the primary key.
    statements << u"INSERT INTO velmora_sign_in (role, must_change) VALUES (%1, %2)"_s.arg(
        literal(role), mustChange ? u"true"_s : u"false"_s);
    return runAll(db, statements);
}

} // namespace store::server_accounts

namespace store {
namespace {

using namespace server_accounts;

// A connection of its own as an office account, for one sign-in or one change of a password.
class AccountConnection {
public:
    // The counter gives each object its own connection name, because Qt replaces an existing
    // connection when a name is added again.
    explicit AccountConnection(const ServerSettings &as)
        : m_name(u"velmora-account-%1"_s.arg(s_counter.fetchAndAddRelaxed(1)))
    {
        m_opened = openServerConnection(m_name, as);
    }
    // The inner block ends the local handle before removeDatabase, which Qt requires of every
    // handle and query on the connection. Callers keep to this by declaring their queries after
    // the AccountConnection, so they are destroyed first.
    ~AccountConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    AccountConnection(const AccountConnection &) = delete;
    AccountConnection &operator=(const AccountConnection &) = delete;

    const Result<> &opened() const { return m_opened; }
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

private:
    static inline QAtomicInt s_counter;
    QString m_name;
    Result<> m_opened;
};

// Whether a refused connection's REASON says the name or the password was not accepted.
bool refusesAccount(const QString &reason)
{
    // Works on the text of the reason; one that matches neither test is passed on as a failure,
    // not reported as a wrong password.
    return serverAsksForPassword(reason) || (reason.contains(u"role \""_s) && reason.contains(u"does not exist"_s));
}

// The run's server, signed in as the account NAME with PASSWORD.
ServerSettings asAccount(const QString &name, const QString &password)
{
    // Changes a copy: the run's own settings stay as they are until a caller hands the result to
    // useServer.
    ServerSettings as = server();
    as.user = roleOf(as, name);
    as.password = trimBlanks(password);
    as.officeAccount = true;
    return as;
}

class ServerAccountStore final : public AccountStore {
public:
    // The connection attempt is itself the password check. A name without a role is answered
    // WrongPassword, like a bad password; NoSuchAccount is left for a blank name or a role that
    // signs in but has no matching row in Profile.
    Result<SignIn> signIn(const QString &typedName, const QString &password) const override
    {
        // A name of blanks alone names no account: no role is asked for it.
        if (trimBlanks(typedName).isEmpty())
            return SignIn{SignIn::Outcome::NoSuchAccount};
        const ServerSettings as = asAccount(typedName, password);
        AccountConnection own(as);
        if (!own.opened())
            return refusesAccount(own.opened().reason()) ? Result<SignIn>(SignIn{SignIn::Outcome::WrongPassword})
                                                         : Result<SignIn>(own.opened().failure());
        QSqlQuery query(own.database());
        // The role names the account whatever the letter case and the blanks around the name; the
        // name itself is compared as the file compares it, letter case ignored, blanks as typed.
        if (!run(query, {u"select Status from Profile where %1"_s.arg(sql::caseBlindEquals(u"tUser"_s)), {typedName}}))
            return Failure{reasonOf(query.lastError())};
        if (!query.next())
            return SignIn{SignIn::Outcome::NoSuchAccount};
        SignIn signedIn{SignIn::Outcome::SignedIn, query.value(0).toString()};
        query.finish();
        if (!query.exec(u"select velmora_must_change()"_s) || !query.next())
            return Failure{reasonOf(query.lastError())};
        signedIn.mustChange = query.value(0).toBool();
        // Reached only when the status and the must-change flag have been read, so any failure
        // above leaves the run's settings untouched.
        query.finish();
        // Every connection of the run from now on is this account's.
        useServer(as);
        if (const auto usable = checkServerDatabase(); !usable)
            return usable.failure();
        return signedIn;
    }

    Result<bool> add(Connection &connection, const QString &name, const QString &password,
                     const QString &status) const override
    {
        const auto verifier = scramVerifier(connection.database(), password);
        if (!verifier)
            return verifier.failure();
        QSqlQuery query(connection.database());
        const auto added = run(query, {u"select velmora_add_account(?, ?, ?, ?)"_s,
                                       {name, roleOf(server(), name), status, *verifier}});
        // False means the name is in use; the server function raises unique_violation both for a
        // second Profile row and for a role outside the office's groups.
        if (!added)
            return added.keyTaken() ? Result<bool>(false) : Result<bool>(added.failure());
        return true;
    }

    Result<PasswordChange> changePassword(Connection &, const QVariant &, const QString &storedName,
                                          const QString &oldPassword, const QString &newPassword) const override
    {
        if (trimBlanks(newPassword).isEmpty())
            return Failure{u"On the database server a password cannot be empty: type a new password. "
                           "Nothing was changed."_s};
        // The old password is proved by signing in with it, on a connection of its own.
        const ServerSettings as = asAccount(storedName, oldPassword);
        AccountConnection own(as);
        if (!own.opened())
            return refusesAccount(own.opened().reason()) ? Result<PasswordChange>(PasswordChange::WrongOldPassword)
                                                         : Result<PasswordChange>(own.opened().failure());
        // The change goes through the account's own connection, not the one passed in, because
        // velmora_change_password alters the password of session_user.
        const auto verifier = scramVerifier(own.database(), newPassword);
        if (!verifier)
            return verifier.failure();
        QSqlQuery query(own.database());
        if (!run(query, {u"select velmora_change_password(?)"_s, {*verifier}}))
            return Failure{reasonOf(query.lastError())};
        // Without this, connections opened later in the run would still offer the old password and
        // be refused. Another account's change leaves the run's settings alone.
        if (server().user == as.user) {
            // The run's own account: its connections open with the new password from now on.
            ServerSettings now = server();
            now.password = trimBlanks(newPassword);
            useServer(now);
        }
        return PasswordChange::Changed;
    }

    // Answers for whichever account the run's connections use, so it is meaningful after signIn
    // has switched them. A role with no row in velmora_sign_in counts as false.
    Result<bool> mustChangePassword() const override
    {
        Connection connection;
        const auto asked = connection.select({u"select velmora_must_change()"_s, {}});
        if (!asked)
            return asked.failure();
        return !asked->rows.isEmpty() && asked->rows.first().value(0).toBool();
    }

    // Returns the number of Profile rows deleted, 0 when none has the name. The function compares
    // the name exactly, letter case included, so it must be passed as stored. The role is dropped
    // only if a row went and the role belongs to one of the office's groups.
    Result<int> remove(Connection &connection, const QVariant &, const QString &name) const override
    {
        const auto removed =
            connection.select({u"select velmora_remove_account(?, ?)"_s, {name, roleOf(server(), name)}});
        if (!removed)
            return removed.failure();
        return removed->rows.isEmpty() ? 0 : removed->rows.first().value(0).toInt();
    }
};

} // namespace

const AccountStore &serverAccountStore()
{
    // The store has no fields, so one constant instance, made at the first call, serves all
    // callers; they must not delete it.
    static const ServerAccountStore accounts;
    return accounts;
}

} // namespace store
