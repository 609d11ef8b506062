#pragma once

#include <QString>

namespace yz {

// The desktop shortcut of the platform: an XDG ".desktop" launcher file.
struct DesktopLauncher {
    QString name;       // shown under the icon and used for the file name
    QString executable; // absolute path of the program to start
    QString workingDirectory;
};

// Quotes one argument of an Exec line so that no character of the path can become a
// field code, a second argument or shell syntax.
QString quoteExecArgument(const QString &argument);

// Writes "<desktopDir>/<name>.desktop" (atomically, made executable so desktops trust it).
// False, with the reason in *error, when the file could not be written.
bool writeDesktopLauncher(const QString &desktopDir, const DesktopLauncher &launcher, QString *error);

} // namespace yz
