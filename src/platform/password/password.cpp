// Password hashing with Argon2id.
#include "platform/password/password.h"

#include <QByteArray>

#include "core/data_module.h"
#include "core/settings.h"

#include <sodium.h>

#include <stdexcept>

namespace {

// Hashing and checking both go through here, so a changed key makes the stored hashes fail. The
// separator keeps the border between key and text: without it key "ab" with "c" would equal key
// "a" with "bc".
QByteArray keyed(const QString& clearText)
{
    const QString key = HasAppSettings() ? AppSettings().passwordKey : QStringLiteral("vob");
    return (key + QChar(0x1f) + clearText).toUtf8();
}

void ensureSodium()
{
    // sodium_init returns 1 when already initialised, so only a negative result is a failure.
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw std::runtime_error("password library failed to start");
}

// Cost: a few tenths of a second at most on the front-desk machine.
constexpr unsigned long long kOps = 2;
// The cost is written into each hash and read back from there, so a new value here affects only
// passwords hashed later.
constexpr size_t kMem = 16u * 1024u * 1024u;

std::function<void()>& checkObserver()
{
    static std::function<void()> observer;
    return observer;
}

} // namespace

QString HashPassword(const QString& clearText)
{
    ensureSodium();
    const QByteArray in = keyed(clearText);
    char out[crypto_pwhash_STRBYTES];
    // Draws a random salt itself, so the same password gives a different text each time; compare
    // through VerifyPassword, not with ==.
    if (crypto_pwhash_str(out, in.constData(), static_cast<unsigned long long>(in.size()), kOps, kMem) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString& storedHash, const QString& typed)
{
    // An empty or clear-text value does not match, and returns without the slow check or the
    // observer.
    if (!IsPasswordHash(storedHash))
        return false;
    ensureSodium();
    const QByteArray h = storedHash.toLatin1();
    const QByteArray in = keyed(typed);
    const bool ok
        = crypto_pwhash_str_verify(h.constData(), in.constData(), static_cast<unsigned long long>(in.size())) == 0;
    if (checkObserver())
        checkObserver()();
    return ok;
}

void SetPasswordCheckObserver(std::function<void()> observer)
{
    checkObserver() = std::move(observer);
}

bool IsPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

void InstallPasswordSeeds()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    AddFirstStartSeeder([] {
        const QString admin = HasAppSettings() ? AppSettings().adminPassword : QStringLiteral("8888");
        Query q(QStringLiteral("update userk set pd = :pd where dm = 'admin'"));
        q.bind(QStringLiteral("pd"), HashPassword(admin));
        q.exec();
        EnsureDiscountPassword();
    });
}

void EnsureDiscountPassword()
{
    if (Scalar(QStringLiteral("select count(*) from test3")).toInt() > 0)
        return;
    // The count above spares the slow hash; the condition here repeats the test at insert time,
    // for a row added while the hash was being made.
    Query d(QStringLiteral("insert into test3(ygbh) select :ygbh where not exists (select 1 from test3)"));
    d.bind(QStringLiteral("ygbh"), HashPassword(QStringLiteral("517")));
    d.exec();
}
