#pragma once

#include "core/platform/program_folder.h"
#include "core/voice/speech.h"

#include <QString>
#include <QStringList>
#include <functional>

class QLabel;

namespace yz {

class Commands;
class Dialogs;
class Settings;
class Shell;

// The small tools at the end of the "帮助" menu: the about box with its spoken greeting, the
// readme, the update page and a calculator.
class HelpActions {
public:
    struct Services {
        Dialogs &dialogs;
        Shell &shell;
        Settings &settings;
        ProgramFolder folder;
        SpeakText speak;
        std::function<void()> dropAlwaysOnTop;
        // The full path of an installed program of that name, empty when there is none.
        std::function<QString(const QString &)> findProgram;
    };

    HelpActions(QLabel *版本, Commands &commands, Services services);

    void about();
    void openReadme();
    void openUpdatePage();
    void startCalculator();

    // The desktop calculators looked for, in this order.
    static QStringList calculators();
    // The spoken greeting and the about box's text for a version caption.
    static QString greeting(const QString &version);
    static QString aboutText(const QString &version);

private:
    QLabel *m_version;
    Services m_services;
};

} // namespace yz
