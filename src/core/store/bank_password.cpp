/*
 * Reads the password from the settings on each call and keeps no copy of its own.
 */
#include "core/store/bank_password.h"

#include "core/settings/settings.h"

namespace yz {

QString bankPassword(const Settings &settings)
{
    const QString stored = settings.readValue(QStringLiteral("数据库"), QStringLiteral("密码"));
    return stored.isEmpty() ? QString::fromUtf16(DefaultBankPassword) : stored;
}

} // namespace yz
