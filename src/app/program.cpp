#include "app/program.h"

#include "app/bank_commands.h"
#include "app/stored_settings_target.h"
#include "editing/edit_actions.h"
#include "search/initials_list.h"
#include "search/record_browser.h"
#include "search/search_engine.h"

#include <QAction>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace yz {

Program::Program(Services s)
    : services(std::move(s)), settings(services.folder), scan(外部数据库1, lists),
      results(window, 外部数据库1, lists, scan)
{
    endProcess = [] {
        // Nothing is left to clean up that the system does not release itself: every change
        // to the bank and the settings is on disk when its handler returns.
        std::fflush(nullptr);
        std::_Exit(0);
    };
    results.attachModels();
    window.closeGuard = [this] { return !confirmClose(); };
    QObject::connect(window.menuItemByCaption(QStringLiteral("退出系统")), &QAction::triggered, &window,
                     [this] { confirmClose(); });
    connectBankCommands(*this);

    browser = std::make_unique<RecordBrowser>(*this);
    search = std::make_unique<SearchEngine>(*this, *browser);
    initialsList = std::make_unique<InitialsList>(*this, *browser);
    editing = std::make_unique<EditActions>(*this);
}

Program::~Program() = default;

void Program::speakText(const QString &text, const QString &scriptName)
{
    Q_UNUSED(text);
    Q_UNUSED(scriptName);
}

void Program::applyStoredSettings()
{
    StoredSettingsOperations operations;
    operations.setKeywordLength = [this](int minimum) { search->setKeywordLength(minimum); };
    // The interface mode, the colours and the font size are not part of this build yet;
    // their steps change nothing until their operations are handed in here.
    MainWindowSettingsTarget target(window, operations);
    settings.applyStored(target);
}

bool Program::confirmClose()
{
    window.dropAlwaysOnTop();
    if (services.dialogs->askYesNo(QStringLiteral("当真要关闭？"),
                                   QStringLiteral("你果真要把[砚舟]-题澜程序关闭掉吗？"))) {
        endProcess();
        return false;
    }
    return true;
}

} // namespace yz
