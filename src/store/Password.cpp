#include "store/Password.h"

#include "store/Blanks.h"

#include <QLibrary>
#include <sodium.h>
#include <type_traits>

namespace store::password {
namespace {

// libsodium, loaded the first time a password is hashed, checked or wiped (the sign-in window
// shows without it): the functions used, resolved once.
struct Sodium {
    decltype(&crypto_pwhash_str) hash = nullptr;
    decltype(&crypto_pwhash_str_verify) verify = nullptr;
    decltype(&sodium_memzero) memzero = nullptr;
};

const Sodium &sodium()
{
    static const Sodium loaded = [] {
        QLibrary library(QStringLiteral(VELMORA_SODIUM));
        const auto init = reinterpret_cast<decltype(&sodium_init)>(library.resolve("sodium_init"));
        Sodium found{reinterpret_cast<decltype(&crypto_pwhash_str)>(library.resolve("crypto_pwhash_str")),
                     reinterpret_cast<decltype(&crypto_pwhash_str_verify)>(library.resolve("crypto_pwhash_str_verify")),
                     reinterpret_cast<decltype(&sodium_memzero)>(library.resolve("sodium_memzero"))};
        if (!init || !found.hash || !found.verify || !found.memzero)
            qFatal("libsodium could not be loaded: %s", qPrintable(library.errorString()));
        if (init() < 0)
            qFatal("libsodium could not be initialised");
        return found;
    }();
    return loaded;
}

// Zeroes the whole block that holds D's characters, also what an earlier, longer text left
// in it. A literal's characters (no block of its own) hold no typed password.
template <typename Pointer>
void zeroBlock(Pointer &d)
{
    if (!d.isMutable())
        return;
    using Unit = std::remove_cvref_t<decltype(*d.data())>;
    Unit *begin = const_cast<Unit *>(d.data()) - d.freeSpaceAtBegin();
    wipeBytes(begin, size_t(d.constAllocatedCapacity()) * sizeof(Unit));
}

} // namespace

void wipeBytes(void *data, std::size_t size)
{
    if (data && size > 0)
        sodium().memzero(data, size);
}

void wipe(QString &text)
{
    if (!text.data_ptr().isShared())
        zeroBlock(text.data_ptr());
    text = QString();
}

void wipe(QByteArray &bytes)
{
    if (!bytes.data_ptr().isShared())
        zeroBlock(bytes.data_ptr());
    bytes = QByteArray();
}

void wipeEverywhere(QString &text)
{
    zeroBlock(text.data_ptr());
    text = QString();
}

namespace {

// A typed password as it is hashed: without the blanks around it, in UTF-8; both copies are
// zeroed when it goes.
struct TypedPassword {
    explicit TypedPassword(const QString &entry)
        : trimmed(trimBlanks(entry))
        , utf8(trimmed.toUtf8())
    {
    }
    ~TypedPassword()
    {
        wipe(utf8);
        wipe(trimmed);
    }
    TypedPassword(const TypedPassword &) = delete;
    TypedPassword &operator=(const TypedPassword &) = delete;

    QString trimmed;
    QByteArray utf8;
};

} // namespace

Result<QString> hash(const QString &entry)
{
    const Sodium &library = sodium();
    const TypedPassword typed(entry);
    const QByteArray &utf8 = typed.utf8;
    char out[crypto_pwhash_STRBYTES];
    if (library.hash(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                     crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return Failure{QStringLiteral("There is not enough memory to protect the password.")};
    return QString::fromLatin1(out);
}

bool verify(const QString &entry, const QString &stored)
{
    const Sodium &library = sodium();
    const TypedPassword typed(entry);
    const QByteArray &utf8 = typed.utf8;
    const QByteArray hashText = stored.toLatin1();
    return library.verify(hashText.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size())) == 0;
}

} // namespace store::password
