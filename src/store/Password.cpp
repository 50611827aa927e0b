#include "store/Password.h"

#include "store/Blanks.h"

#include <QLibrary>
#include <sodium.h>

namespace store::password {
namespace {

// libsodium, loaded the first time a password is hashed or checked (the sign-in window shows
// without it): the three functions used, resolved once.
struct Sodium {
    decltype(&crypto_pwhash_str) hash = nullptr;
    decltype(&crypto_pwhash_str_verify) verify = nullptr;
};

const Sodium &sodium()
{
    static const Sodium loaded = [] {
        QLibrary library(QStringLiteral(VELMORA_SODIUM));
        const auto init = reinterpret_cast<decltype(&sodium_init)>(library.resolve("sodium_init"));
        Sodium found{reinterpret_cast<decltype(&crypto_pwhash_str)>(library.resolve("crypto_pwhash_str")),
                     reinterpret_cast<decltype(&crypto_pwhash_str_verify)>(library.resolve("crypto_pwhash_str_verify"))};
        if (!init || !found.hash || !found.verify)
            qFatal("libsodium could not be loaded: %s", qPrintable(library.errorString()));
        if (init() < 0)
            qFatal("libsodium could not be initialised");
        return found;
    }();
    return loaded;
}

} // namespace

Result<QString> hash(const QString &entry)
{
    const Sodium &library = sodium();
    const QByteArray utf8 = trimBlanks(entry).toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (library.hash(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return Failure{QStringLiteral("There is not enough memory to protect the password.")};
    return QString::fromLatin1(out);
}

bool verify(const QString &entry, const QString &stored)
{
    const Sodium &library = sodium();
    const QByteArray utf8 = trimBlanks(entry).toUtf8();
    const QByteArray hashText = stored.toLatin1();
    return library.verify(hashText.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

} // namespace store::password
