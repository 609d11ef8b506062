#pragma once

#include "core/platform/program_folder.h"
#include "core/transfer/staging_list.h"

#include <QString>
#include <functional>

class QTreeView;

namespace yz {

class Commands;
class Dialogs;
class InitialsList;
class ResultView;
class Shell;
class StatementChannel;
struct ResultLists;

// The main window's controls the transfers act on.
struct TransferControls {
    QTreeView *超级列表框1 = nullptr; // the hidden staging list of a workbook import
};

// What the transfers need besides their controls.
struct TransferServices {
    Dialogs &dialogs;
    Shell &shell;
    StatementChannel &bank; // the main window's connection
    ResultLists &lists;
    ResultView &results;
    InitialsList &initials;
    std::function<void()> dropAlwaysOnTop;
    ProgramFolder folder;
    QString desktopDir;
    // The text import stores on a connection of its own.
    QString bankFile;
    std::function<QString()> bankPassword;
    // Ends the program at once, for the restart after a text import.
    std::function<void()> endProcess;
    // A copy of the bank before an import, or the user's Yes without one; true when the
    // import may go on.
    std::function<bool(const QString &operation)> backUp;
};

// Questions in and out in bulk: the import template on the desktop ("先设置模块"), a filled
// workbook read into the staging list and saved ("再导入数据"), "导入.txt" from the program
// folder ("导入题库") and the listed questions written to a text file ("导出题库"). The
// settings window's buttons call the same operations.
class TransferActions {
public:
    TransferActions(const TransferControls &controls, Commands &commands, TransferServices services);

    void putTemplateOnDesktop();
    void importWorkbook();
    void importTextFile();
    void exportListed();

    StagingList &stagingList() { return m_staging; }

    // The template's name, in the program folder and on the desktop.
    static QString templateName() { return QStringLiteral("题库导入模块.xls"); }
    // What the open dialog of "再导入数据" offers: the designed Excel 97-2003 filter first.
    static QString workbookFilter()
    {
        return QStringLiteral("excel文件(*.xls);;Excel 2007工作簿(*.xlsx);;CSV逗号分隔文件(*.csv)");
    }
    // The text import's file in the program folder.
    static QString importFileName() { return QStringLiteral("导入.txt"); }

private:
    void saveStaged(const QString &pictureFolder);

    TransferServices m_services;
    StagingList m_staging;
    // The staged rows came from a file without an "ID" column and get new IDs when saved.
    bool m_newIds = false;
};

} // namespace yz
