#include "store/Password.h"

#include "store/Blanks.h"

#include <mutex>
#include <sodium.h>

namespace store::password {
namespace {

void initialise()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0)
            qFatal("libsodium could not be initialised");
    });
}

} // namespace

Result<QString> hash(const QString &entry)
{
    initialise();
    const QByteArray utf8 = trimBlanks(entry).toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return Failure{QStringLiteral("There is not enough memory to protect the password.")};
    return QString::fromLatin1(out);
}

bool verify(const QString &entry, const QString &stored)
{
    initialise();
    const QByteArray utf8 = trimBlanks(entry).toUtf8();
    const QByteArray hashText = stored.toLatin1();
    return crypto_pwhash_str_verify(hashText.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

} // namespace store::password
