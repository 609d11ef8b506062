#pragma once

#include "core/platform/dialogs.h"

#include <QDateTime>
#include <QString>

namespace yz {

// Before an operation that removes or replaces many rows (`operation` names it for the user,
// "清空数据库" ...): a copy of the bank kept beside it, or, when none can be made, the user's
// own Yes to go on without one. True when the operation may go on.
//
// A bank that is missing or holds no question has nothing to keep; no copy is made of it,
// so repeating an operation on an empty bank never pushes the last useful copy out.
bool backUpOrAsk(Dialogs &dialogs, const QString &bankFile, const QString &password, const QDateTime &now,
                 const QString &operation);

} // namespace yz
