#include "core/access/login_password.h"

#include "core/platform/gbk.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"

#include <sodium.h>

namespace yz {

namespace {

// About a fifth of a second per check on a 2-core machine: no visible pause at the login,
// and still Argon2id's interactive cost for anybody who copies the settings file.
constexpr unsigned long long OpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t MemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QString section()
{
    return toQString(settings_keys::Password.section);
}

QString key()
{
    return toQString(settings_keys::Password.key);
}

// Equal bytes, in a time that does not depend on where two texts first differ: both sides
// are hashed first, so their lengths do not show either.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    unsigned char ha[crypto_generichash_BYTES];
    unsigned char hb[crypto_generichash_BYTES];
    crypto_generichash(ha, sizeof ha, reinterpret_cast<const unsigned char *>(a.constData()),
                       static_cast<unsigned long long>(a.size()), nullptr, 0);
    crypto_generichash(hb, sizeof hb, reinterpret_cast<const unsigned char *>(b.constData()),
                       static_cast<unsigned long long>(b.size()), nullptr, 0);
    return sodium_memcmp(ha, hb, sizeof ha) == 0;
}

} // namespace

bool LoginPassword::verify(const Settings &settings, const QString &typed)
{
    if (!sodiumReady())
        return false;
    const QString stored = settings.readValue(section(), key());
    const QByteArray typedBytes = gbk::encode(typed);
    if (!stored.startsWith(QLatin1StringView(RecordMarker))) {
        // Clear text from an older settings file (or nothing: the empty password).
        return refusal(typed).isEmpty() && sameBytes(gbk::encode(stored), typedBytes);
    }
    if (!refusal(typed).isEmpty())
        return false;
    const QByteArray record = stored.toLatin1();
    if (record.size() >= crypto_pwhash_STRBYTES)
        return false;
    return crypto_pwhash_str_verify(record.constData(), typedBytes.constData(),
                                    static_cast<unsigned long long>(typedBytes.size())) == 0;
}

QString LoginPassword::refusal(const QString &password)
{
    if (gbk::decode(gbk::encode(password)) != password)
        return QStringLiteral("密码里有无法保存的字符，请换一个密码。");
    return {};
}

QByteArray LoginPassword::makeRecord(const QString &password)
{
    if (!sodiumReady() || !refusal(password).isEmpty())
        return {};
    const QByteArray bytes = gbk::encode(password);
    char record[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(record, bytes.constData(), static_cast<unsigned long long>(bytes.size()), OpsLimit,
                          MemLimit) != 0)
        return {};
    return QByteArray(record);
}

bool LoginPassword::set(const Settings &settings, const QString &password)
{
    const QByteArray record = makeRecord(password);
    if (record.isEmpty())
        return false;
    const QString value = QString::fromLatin1(record);
    settings.writeValue(section(), key(), value);
    // The write reports nothing itself: reading back tells whether the record is in place.
    return settings.readValue(section(), key()) == value;
}

} // namespace yz
