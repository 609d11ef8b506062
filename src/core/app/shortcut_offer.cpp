#include "core/app/shortcut_offer.h"

#include "core/platform/desktop_launcher.h"
#include "core/platform/ini_file.h"

#include <QFileInfo>

namespace yz {

ShortcutOfferOutcome offerDesktopShortcut(const ProgramFolder &folder, const QString &desktopDir,
                                          Dialogs &dialogs)
{
    const QString marker = folder.file(QStringLiteral("index.ini"));
    if (QFileInfo::exists(marker))
        return ShortcutOfferOutcome::AlreadyOffered;

    if (!dialogs.askYesNo(QStringLiteral("自动创建快捷方式："),
                          QStringLiteral("砚舟-题澜\r\n是否要自动创建快捷方式到桌面？"))) {
        dialogs.inform(
            QStringLiteral("您还未创建快捷方式！"),
            QStringLiteral(
                "为了方便操作，建议您创建桌面快捷方式。\r\n以及将在下次启动本软件时会再次提醒您。"));
        return ShortcutOfferOutcome::Declined;
    }

    // The launcher always points at the program's own fixed name in its folder, whatever
    // name the running copy was started under.
    const DesktopLauncher launcher{QStringLiteral("砚舟-题澜"), folder.file(QStringLiteral("砚舟-题澜")),
                                   folder.path()};
    QString error;
    if (!writeDesktopLauncher(desktopDir, launcher, &error)) {
        // Claiming success here would leave the user without a launcher and never ask again.
        dialogs.inform(QStringLiteral("创建快捷方式失败！"),
                       QStringLiteral("砚舟-题澜\r\n桌面快捷方式未能创建：") + error +
                           QStringLiteral("\r\n将在下次启动本软件时再次提醒您。"),
                       MessageIcon::Stop);
        return ShortcutOfferOutcome::CreateFailed;
    }
    dialogs.inform(QStringLiteral("恭喜,创建成功！"), QStringLiteral("砚舟-题澜\r\n桌面快捷方式创建成功！"));
    IniFile(marker).write(QStringLiteral("桌面快捷方式"), QStringLiteral("是否已创建"), QStringLiteral("是"));
    return ShortcutOfferOutcome::Created;
}

} // namespace yz
