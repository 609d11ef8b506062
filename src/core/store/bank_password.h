#pragma once

#include <QString>

namespace yz {

class Settings;

// The one password setting every connection to the bank uses.
inline constexpr char16_t DefaultBankPassword[] = u"mvrxe830461";

// Section "数据库", key "密码"; empty or missing gives the default.
QString bankPassword(const Settings &settings);

} // namespace yz
