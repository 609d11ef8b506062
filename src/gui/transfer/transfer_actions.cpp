/*
 * Moves questions in and out in bulk and reports how each run ended. A workbook import has two
 * stages: importWorkbook fills m_staging and m_newIds, then saveStaged asks, backs up, stores the
 * rows and refreshes the results. The text import bypasses the staging list and works on the bank
 * file itself, which is why it offers to end the program afterwards. Export reads the result lists
 * as they stand, so it writes what is listed. Backups come after the user's consent and before
 * anything is stored.
 */
#include "gui/transfer/transfer_actions.h"

#include "core/platform/dialogs.h"
#include "core/platform/files.h"
#include "core/platform/shell.h"
#include "core/store/result_lists.h"
#include "core/transfer/bank_import.h"
#include "core/transfer/export_file.h"
#include "core/transfer/workbook_reader.h"
#include "gui/commands/commands.h"
#include "gui/search/initials_list.h"
#include "gui/search/result_view.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>

namespace yz {

namespace {

QString failureTitle()
{
    return QStringLiteral("失败：");
}

// How many rows a save left out and why, for the closing box.
QString skippedText(const QuestionImport::Counts &counts)
{
    // Only counts above zero give a reason. With taken 2, badId 0 and noQuestion 1 the result is
    // "[ID]已存在或重复的 2 条，[题目]为空的 1 条"; with three zeros it is empty, which saveStaged tests for.
    QStringList reasons;
    if (counts.taken > 0)
        reasons.append(QStringLiteral("[ID]已存在或重复的 %1 条").arg(counts.taken));
    // Chained arg calls fill the lowest marker left, so LargestId lands in %1 and the row count in
    // %2. Swapping the calls would swap the numbers.
    if (counts.badId > 0)
        reasons.append(QStringLiteral("[ID]为空或不是1到%1之间整数的 %2 条")
                           .arg(QuestionImport::LargestId)
                           .arg(counts.badId));
    if (counts.noQuestion > 0)
        reasons.append(QStringLiteral("[题目]为空的 %1 条").arg(counts.noQuestion));
    return reasons.join(QStringLiteral("，"));
}

QString newIdsNote()
{
    return QStringLiteral("\r\n\r\n文件的第一行没有[ID]列，导入的题目已由题库自动编排新的[ID]。");
}

} // namespace

TransferActions::TransferActions(const TransferControls &controls, Commands &commands, TransferServices services)
    : m_services(std::move(services))
{
    // The view is optional, since the rows live in m_staging and not in the control. It does not
    // own the model, and the columns can be sized only after setModel has given the header its
    // sections.
    if (QTreeView *view = controls.超级列表框1) {
        view->setModel(&m_staging);
        for (int column = 0; column < m_staging.columnCount(); ++column)
            view->header()->resizeSection(column, 50);
    }
    commands.on(Command::TemplateToDesktop, [this] { putTemplateOnDesktop(); });
    commands.on(Command::ImportWorkbook, [this] { importWorkbook(); });
    commands.on(Command::TextImport, [this] { importTextFile(); });
    commands.on(Command::Export, [this] { exportListed(); });
}

void TransferActions::putTemplateOnDesktop()
{
    Dialogs &dialogs = m_services.dialogs;
    const QString source = m_services.folder.file(templateName());
    const QString desktop = m_services.desktopDir;
    const QString copy = QDir(desktop).filePath(templateName());

    bool ok = false;
    // The template is read whole before the desktop is touched, so a missing one ends the
    // operation with any desktop copy unchanged. The same bytes serve for the comparison and the
    // write.
    const QByteArray blank = readWholeFile(source, &ok);
    if (!ok) {
        dialogs.inform(failureTitle(), QStringLiteral("找不到导入模板：") + QDir::toNativeSeparators(source),
                       MessageIcon::Stop);
        return;
    }
    // A desktop copy that differs from the blank template may hold questions typed in but
    // not yet imported: it is replaced only when the user says so.
    bool replace = true;
    // A copy equal to the template byte for byte raises no question and is simply written again.
    if (QFileInfo::exists(copy) && readWholeFile(copy) != blank) {
        replace = dialogs.askYesNo(
            QStringLiteral("替换模板："),
            QStringLiteral("您的电脑桌面上已有【题库导入模块.xls】，它和空白模板不同，可能已填写了题目。\r\n"
                           "是否用空白模板替换它？\r\n\r\n选“否”则保留桌面上的文件。"),
            MessageIcon::Exclamation);
    }
    // The order matters: after a No neither call runs, and otherwise the folder is created before
    // the file is written into it. mkpath also succeeds when the folder already exists.
    if (replace && (!QDir().mkpath(desktop) || !writeWholeFile(copy, blank))) {
        dialogs.inform(failureTitle(),
                       QStringLiteral("无法把导入模板复制到电脑桌面：") + QDir::toNativeSeparators(copy),
                       MessageIcon::Stop);
        return;
    }

    // This question also follows when the user kept the old copy, so Yes may open a file already
    // filled in. No opens the desktop folder instead.
    if (dialogs.askYesNo(
            QString(),
            QStringLiteral("已创建导入模块模板到您的电脑桌面，是否直接打开导入模板进行编辑？\r\n"
                           "或关闭此询问打开电脑桌面文件夹自行打开【题库导入模块.xls】进行编辑。\r\n\r\n"
                           "警告：编辑导入模块时[ID][题目]和[答案]必须填写，其他项目可忽略不写。\r\n"
                           "      模板编辑完成后请手动批量【再导入数据】库即可。")))
        m_services.shell.openDocument(copy);
    else
        m_services.shell.openDocument(desktop);
}

void TransferActions::importWorkbook()
{
    Dialogs &dialogs = m_services.dialogs;
    dialogs.inform(QStringLiteral("警告："),
                   QStringLiteral("注意：编辑导入模块时注意[ID][题目]和[答案]必须填写，且[ID]不能重复，"
                                  "其他项目可忽略不写。"),
                   MessageIcon::Exclamation);
    // Rows left from a save that was declined or failed are dropped before a new file is chosen,
    // so they cannot be mixed into this import.
    m_staging.clear();

    FileDialogRequest request;
    request.filter = workbookFilter();
    request.directory = m_services.desktopDir;
    const QString workbook = dialogs.openFileName(request);
    m_newIds = false;
    // Cancelling the file dialog does not end the import: saveStaged still asks its question, now
    // with an empty staging list and no picture folder.
    if (workbook.isEmpty()) {
        saveStaged(QString());
        return;
    }
    // When reading fails, the staging list stays empty because it was cleared above, and the
    // reader's own cause is shown under the path.
    WorkbookRead read = readSpreadsheet(workbook);
    if (read.status != WorkbookRead::Read) {
        dialogs.inform(failureTitle(),
                       QStringLiteral("excel数据库打开失败\r\n\r\n") + QDir::toNativeSeparators(workbook) +
                           QStringLiteral("\r\n") + read.cause,
                       MessageIcon::Stop);
        return;
    }
    m_staging.setRows(std::move(read.rows));
    // Must be set before saveStaged, which passes it to the store step and uses it to choose the
    // closing note.
    m_newIds = !read.hasIdColumn;
    // The workbook's own folder goes along as the picture folder for the store step.
    saveStaged(QFileInfo(workbook).absolutePath());
}

// Works on m_staging and m_newIds as importWorkbook left them. Both are reset only at the end of a
// store that succeeded; a No, a refused backup or a failed store leaves them as they are.
void TransferActions::saveStaged(const QString &pictureFolder)
{
    Dialogs &dialogs = m_services.dialogs;
    if (!dialogs.askYesNo(QString(), QStringLiteral("是否将此数据批量保存到数据库？\r\n\r\n"
                                                    "注意导入模块的[ID]数字不能重复，\r\n否则将会导入失败！\r\n"
                                                    "导入时切忌关闭软件或计算机，\r\n导入成功后将会有信息提示。\r\n"
                                                    "请耐心等待！")))
        return;
    // An empty list skips the backup, as there is nothing to store. An unset backUp counts as
    // permission to go on, while a false result ends the import without a further message.
    if (!m_staging.rows().isEmpty() && m_services.backUp && !m_services.backUp(QStringLiteral("导入数据")))
        return;

    const ImportOutcome outcome = storeImportRows(m_services.bank, m_staging.rows(), pictureFolder, m_newIds);
    if (!outcome.ok) {
        // Nothing of the batch was kept; the staged rows stay for another try.
        dialogs.inform(failureTitle(),
                       QStringLiteral("数据没有保存到数据库：") + outcome.error +
                           QStringLiteral("\r\n\r\n本次要导入的数据一条也没有保存。"),
                       MessageIcon::Stop);
        return;
    }
    const QuestionImport::Counts &counts = outcome.counts;
    const QString skipped = skippedText(counts);
    // For 8 stored rows and one without a question the text reads "本次导入 8 条，排除[题目]为空的 1 条。". If no
    // row was stored, the box carries an exclamation icon and gives the reasons, or says that
    // there was nothing to import.
    if (counts.stored > 0) {
        QString text = QStringLiteral("恭喜您，数据导入成功！[ID]重复的已自动排除。\r\n\r\n本次导入 %1 条").arg(counts.stored);
        if (!skipped.isEmpty())
            text += QStringLiteral("，排除%1").arg(skipped);
        text += QStringLiteral("。");
        if (m_newIds)
            text += newIdsNote();
        dialogs.inform(QStringLiteral("导入："), text);
    } else {
        dialogs.inform(QStringLiteral("导入："),
                       (skipped.isEmpty() ? QStringLiteral("没有导入任何数据：没有可导入的题目。")
                                          : QStringLiteral("没有导入任何数据：排除%1。").arg(skipped)) +
                           (m_newIds ? newIdsNote() : QString()),
                       MessageIcon::Exclamation);
    }
    // Reached even when each row was left out, since the store step itself succeeded; only then
    // are the staged rows given up.
    m_services.results.reloadAll();
    m_staging.clear();
    m_newIds = false;
}

void TransferActions::importTextFile()
{
    m_services.dropAlwaysOnTop();
    Dialogs &dialogs = m_services.dialogs;
    if (!dialogs.askYesNo(QStringLiteral("文件导入到数据库："),
                          QStringLiteral("导入考题前请将要导入的文件更名为“导入.txt”文本文件后，"
                                         "放在本软件主程序的同一目录下，注意检查将要导入的格式是否正确。"
                                         "是否继续操作导入工作？")))
        return;

    const QString file = m_services.folder.file(importFileName());
    // A file that would be refused is refused before the bank is copied: copies of a bank
    // that did not change would only push older ones out.
    TextImportOutcome outcome = checkTextFile(file);
    // A refused file keeps the outcome of the check and falls through to the failure message
    // below. Otherwise the real import overwrites that outcome.
    if (outcome.status != TextImportOutcome::FileRefused) {
        if (m_services.backUp && !m_services.backUp(QStringLiteral("导入题库")))
            return;
        // The yz:: prefix is needed: inside this method the plain name finds the member function,
        // which takes no arguments. The password is asked for only here, after the check and the
        // backup.
        outcome = yz::importTextFile(file, m_services.bankFile, m_services.bankPassword());
    }
    // One branch reports both a refused file and an import that failed later; only the first names
    // the file.
    if (outcome.status != TextImportOutcome::Stored) {
        QString text = outcome.status == TextImportOutcome::FileRefused
                           ? QStringLiteral("无法导入文件：") + QDir::toNativeSeparators(file) + QStringLiteral("\r\n")
                           : QStringLiteral("导入没有完成：");
        // A line number is shown only when it is above zero: 12 puts "第 12 行：" before the cause.
        if (outcome.line > 0)
            text += QStringLiteral("第 %1 行：").arg(outcome.line);
        text += outcome.cause + QStringLiteral("\r\n\r\n题库没有任何改动。");
        dialogs.inform(QStringLiteral("导入失败："), text, MessageIcon::Stop);
        return;
    }
    // From here on the import is stored, so a No only leaves the program running and undoes
    // nothing.
    if (!dialogs.askYesNo(QStringLiteral("重启软件："),
                          QStringLiteral("系统已执行您的导入操作，请您重启本软件后查看是否已导入成功，"
                                         "是否重启本软件刷新数据库？")))
        return;
    dialogs.inform(QStringLiteral("提示："),
                   QStringLiteral("由于本软件禁止重复运行，请您手动另外启动一下本软件，谢谢！"));
    m_services.endProcess();
}

void TransferActions::exportListed()
{
    m_services.dropAlwaysOnTop();
    // The initials are built before the rows are read below, because the export takes them from
    // lists.initials. Cancelling the dialog afterwards writes no file, but the list has been built
    // by then.
    m_services.initials.buildInitialsList();
    FileDialogRequest request;
    request.filter = QStringLiteral("文本文件(*.xls)");
    request.defaultSuffix = QStringLiteral("xls");
    const QString path = m_services.dialogs.saveFileName(request);
    if (path.isEmpty())
        return;
    const ResultLists &lists = m_services.lists;
    QString error;
    // Gives writeExport a function that fetches one row on demand, so the lists are not copied
    // first. It holds a reference to the list, which must therefore exist until the export is
    // done.
    const auto rowsOf = [](const ResultListModel &list) {
        return [&list](qsizetype row) { return list.view(static_cast<int>(row)); };
    };
    // The row count comes from the questions alone, so answers and initials must line up with them
    // row for row.
    const ExportRows rows{lists.questions.rowCount(), rowsOf(lists.questions), rowsOf(lists.answers),
                          rowsOf(lists.initials)};
    if (!writeExport(path, rows, &error)) {
        m_services.dialogs.inform(QStringLiteral("导出失败："),
                                  QStringLiteral("题库没有导出，文件无法写入：") + QDir::toNativeSeparators(path) +
                                      QStringLiteral("\r\n") + error,
                                  MessageIcon::Stop);
        return;
    }
    m_services.dialogs.inform(QStringLiteral("恭喜你："), QStringLiteral("数据库已全部成功导出到您指定的目录中！"));
}

} // namespace yz
