/*
 * Builds the text of a desktop entry and saves it as a launcher file. The executable path passes
 * through two layers, first the quoting of an Exec argument and then the escaping shared by the
 * text values, and that order matters because a reader undoes them in reverse.
 */
#include "core/platform/desktop_launcher.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace yz {

namespace {

// Values of a desktop entry may not hold raw line breaks; the file format escapes them.
QString escapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    // A single pass over the input keeps the backslashes added here from being escaped again.
    for (const QChar c : value) {
        if (c == u'\\')
            out += u"\\\\";
        else if (c == u'\n')
            out += u"\\n";
        else if (c == u'\r')
            out += u"\\r";
        else if (c == u'\t')
            out += u"\\t";
        else
            out += c;
    }
    return out;
}

} // namespace

QString quoteExecArgument(const QString &argument)
{
    QString quoted;
    quoted.reserve(argument.size() + 2);
    quoted += u'"';
    for (const QChar c : argument) {
        // A path part a$b becomes a\$b here, and escapeValue later doubles that backslash, giving
        // a\\$b in the file.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%') {
            quoted += u"%%"; // a lone % would start a field code
            continue;
        }
        quoted += c;
    }
    quoted += u'"';
    return quoted;
}

bool writeDesktopLauncher(const QString &desktopDir, const DesktopLauncher &launcher, QString *error)
{
    if (!QDir(desktopDir).exists() && !QDir().mkpath(desktopDir)) {
        if (error)
            *error = QStringLiteral("桌面文件夹不存在：") + desktopDir;
        return false;
    }
    const QString path = QDir(desktopDir).filePath(launcher.name + QStringLiteral(".desktop"));
    QString text;
    text += u"[Desktop Entry]\n";
    text += u"Type=Application\n";
    text += u"Version=1.0\n";
    text += u"Name=" + escapeValue(launcher.name) + u'\n';
    // The Exec value is itself escaped as a string after the argument quoting.
    text += u"Exec=" + escapeValue(quoteExecArgument(launcher.executable)) + u'\n';
    text += u"Path=" + escapeValue(launcher.workingDirectory) + u'\n';
    text += u"Terminal=false\n";
    text += u"Categories=Education;\n";

    QSaveFile file(path);
    // The chain stops at the first failure, so commit runs only after open and write succeed;
    // without it the temporary file is discarded and an existing launcher stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Adds the owner's execute bits to the permissions the file already has.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return true;
}

} // namespace yz
