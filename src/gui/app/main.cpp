#include "gui/access/access_control.h"
#include "gui/app/program.h"
#include "gui/app/startup.h"
#include "gui/lookup/question_lookup.h"
#include "gui/platform/desktop_shell.h"
#include "gui/platform/qt_clipboard.h"
#include "gui/platform/qt_dialogs.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("砚舟-题澜"));
    // Qt's own texts (context menus of the text boxes, parts of the file dialog) in Chinese
    // too, where the system has Qt's translations; message-box buttons are set by the program.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    // A copy is already running past its login: leave before showing anything.
    const QString executable = QCoreApplication::applicationFilePath();
    if (yz::SingleInstanceLock::isHeldElsewhere(executable))
        return 0;

    yz::SystemClock clock;
    yz::DesktopShell shell;
    yz::QtClipboard clipboard;
    yz::QtDialogs dialogs;
    const QString desktopDir = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    yz::Program program(
        yz::Services{yz::ProgramFolder::ofExecutable(), &dialogs, &shell, &clock, &clipboard, desktopDir});
    dialogs.setParent(&program.window);

    yz::StartupEnvironment environment;
    environment.executable = executable;
    environment.desktopDir = desktopDir;
    environment.login = [&program] { return program.access->loginAtStart(); };
    environment.applyStoredSettings = [&program] { program.applyStoredSettings(); };
    if (!yz::runStartup(program, environment))
        return 0;

    program.window.show();
    program.lookup->registerShortcut();
    return QApplication::exec();
}
