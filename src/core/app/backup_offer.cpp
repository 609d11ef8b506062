#include "core/app/backup_offer.h"

#include "core/store/bank_backup.h"
#include "core/store/statement_channel.h"

#include <QDir>
#include <QFileInfo>

namespace yz {

namespace {

// True when the bank opens and holds at least one question; a bank that does not open is
// copied all the same, so the failure is seen and named before the operation.
bool worthKeeping(const QString &bankFile, const QString &password)
{
    if (!QFileInfo::exists(bankFile))
        return false;
    StatementChannel channel;
    if (!channel.open(bankFile, password))
        return true;
    RecordSet any = channel.query(QStringLiteral("select exists (select 1 from 考题信息)"));
    const bool holdsRows = !any.isValid() || any.integer(1) != 0;
    any.close();
    return holdsRows;
}

} // namespace

bool backUpOrAsk(Dialogs &dialogs, const QString &bankFile, const QString &password, const QDateTime &now,
                 const QString &operation)
{
    if (!worthKeeping(bankFile, password))
        return true;
    const BankBackup::Made made = BankBackup::make(bankFile, password, now);
    if (made.ok)
        return true;
    return dialogs.askYesNo(
        QStringLiteral("无法备份题库："),
        QStringLiteral("在") + operation + QStringLiteral("之前，要先把题库备份到：\r\n") +
            QDir::toNativeSeparators(QFileInfo(bankFile).absolutePath()) + QStringLiteral("\r\n但备份没有做成：") +
            made.error + QStringLiteral("\r\n\r\n没有这份备份，") + operation +
            QStringLiteral("之后就无法恢复原来的题目。\r\n是否仍然继续") + operation + QStringLiteral("？"),
        MessageIcon::Exclamation);
}

} // namespace yz
