#include "app/bank_commands.h"

#include "app/program.h"

#include <QAction>
#include <QPushButton>

namespace yz {

void optimiseBank(Program &program)
{
    program.window.dropAlwaysOnTop();
    // The tool works on the bank of its own folder; its outcome is its own to report.
    program.services.shell->startDetached(program.services.folder.file(QStringLiteral("ys")));
}

void connectBankCommands(Program &program)
{
    MainWindow &w = program.window;
    QObject::connect(w.按钮_显示信息, &QPushButton::clicked, &w, [&program] { program.results.reloadAll(); });
    QObject::connect(w.menuItemByCaption(QStringLiteral("初始数据")), &QAction::triggered, &w,
                     [&program] { program.results.reloadAll(); });
    QObject::connect(w.menuItemByCaption(QStringLiteral("优化数据库")), &QAction::triggered, &w,
                     [&program] { optimiseBank(program); });
}

} // namespace yz
